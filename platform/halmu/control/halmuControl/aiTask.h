#pragma once
// Test control of the expert layer: an analog-input task driven as the host drives it, its streams read
// and scaled through each channel's expression, and a listing of the store's records. Never included by
// the module.

#include <cstdint>
#include <string>
#include <vector>

#include "halmuControl/taskFacade.h"
#include "nArbo200/channelExperts.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/iTaskFacade.h"
#include "nCaddo200/stream.h"
#include "nFluv100/inputStream.h"
#include "nPavo100/controlOperation.h"
#include "nTrell100/objectStream.h"

namespace halmuControl {

// Code of the runner (ours): no such class, channel, attribute or stream.
inline constexpr std::int32_t kTaskRunnerMisuse = -50150;

// The four phases' controls, as the host collects them from every expert
// that provides them (the device expert first, then the channels in order).
struct tAIControlLists {
  std::vector<nPavo100::tControlOperation> commit, start, stop, uncommit;
};

// One read of a stream: the codes stored, the time sink's answers and the
// block scaled through the channel's expression.
struct tAIStreamRead {
  std::uint32_t stored = 0;
  std::vector<std::uint32_t> codes;
  std::vector<double> scaled;
  bool startTimeSet = false;
  bool intervalSet = false;
  ::tSSTimeAbsolute startTime{};
  ::tSSTimeAbsolute interval{};
};

// A value set by the host: the kind is the attribute's own (u32, i32 and
// enumerations, u64, f64).
struct tAIAttributeValue {
  enum class tKind { kU32, kI32, kU64, kF64 } kind = tKind::kU32;
  std::uint64_t integer = 0;
  double real = 0.0;
  static tAIAttributeValue u32(std::uint32_t v) { return {tKind::kU32, v, 0.0}; }
  static tAIAttributeValue i32(std::int32_t v) {
    return {tKind::kI32, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)), 0.0};
  }
  static tAIAttributeValue u64(std::uint64_t v) { return {tKind::kU64, v, 0.0}; }
  static tAIAttributeValue f64(double v) { return {tKind::kF64, 0, v}; }
};

class tAITask {
 public:
  // Creates the device expert by class name (kTaskRunnerMisuse for a name no
  // class has or a class that is no device expert) and initialises it over
  // the configuration object, which stays the caller's.
  tAITask(const char* expertClass, nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
          nWenda100::tStatus2& status);
  tAITask(const tAITask&) = delete;
  tAITask& operator=(const tAITask&) = delete;
  // Destroys the expert through its class.
  ~tAITask();

  // A channel over physical-channel names; the component GUID is the
  // configuration's device.
  nArbo200::iChannelExpert* createChannel(const std::u16string& channelName,
                                          const std::vector<std::u16string>& physicalChannels,
                                          nWenda100::tStatus2& status);
  void disableChannel(const std::u16string& channelName, nWenda100::tStatus2& status);

  // The host's sets, through the device's, a channel's or the timing
  // expert's attribute lookup.
  void setDeviceAttribute(nArbo200::tAttributeID id, const tAIAttributeValue& value, nWenda100::tStatus2& status);
  void setChannelAttribute(nArbo200::tAttributeID id, const std::u16string& channelName, const tAIAttributeValue& value,
                           nWenda100::tStatus2& status);
  void setTimingAttribute(nArbo200::tAttributeID id, const tAIAttributeValue& value, nWenda100::tStatus2& status);
  nArbo200::iAttribute* channelAttribute(nArbo200::tAttributeID id, const std::u16string& channelName,
                                         nWenda100::tStatus2& status) const;

  // analyzeChannels, then analyzeTiming.
  void analyze(nWenda100::tStatus2& status);
  void compile(nWenda100::tStatus2& status);
  tAIControlLists controls(nWenda100::tStatus2& status);
  // The resource controller's slots 1 and 6.
  void acquire(nWenda100::tStatus2& status);
  void release(nWenda100::tStatus2& status);

  // The stream provider's streams, in the order it hands them out.
  std::vector<nCaddo200::iStreamWithProperties*> streams(nWenda100::tStatus2& status);
  // count samples of stream index (in the order of streams) with the read's
  // time-out in milliseconds. With one stream per channel the block is
  // scaled with the expression of the channel at the same index (none
  // scaled when the read failed or the channel has no expression);
  // *expressionChanged gets its flag. Other tasks scale with scale().
  tAIStreamRead read(std::size_t index, std::uint32_t count, std::uint32_t timeoutMs, nWenda100::tStatus2& status,
                     std::uint32_t* expressionChanged = nullptr);
  // The channel's expression scaled over codes (every data specification of
  // its chain reads them); empty on a failure, which is in the status.
  std::vector<double> scale(const std::u16string& channelName, const std::vector<std::uint32_t>& codes,
                            nWenda100::tStatus2& status, std::uint32_t* expressionChanged = nullptr);

  // The component GUID of the channels made afterwards.
  void setChannelDevice(const nTrell100::tGUID& device) noexcept { _device = device; }
  // The endpoint device identifier of the channels made afterwards (none when
  // empty), as the host names the device a channel ends on.
  void setChannelEndpoint(const std::u16string& endpoint) { _endpoint = endpoint; }

  nArbo200::iDeviceExpert* expert() const noexcept { return _expert; }
  nArbo200::iChannelExpert* channel(const std::u16string& channelName) const;
  const std::vector<std::pair<std::u16string, nArbo200::iChannelExpert*>>& channels() const noexcept {
    return _channels;
  }

 private:
  nArbo200::iDeviceExpert* _expert = nullptr;
  const nTrell100::tClass* _class = nullptr;
  nTrell100::tGUID _device{};
  std::u16string _endpoint;
  std::vector<std::pair<std::u16string, nArbo200::iChannelExpert*>> _channels;
};

// One field of a record's stream: its kind and its value as text ("7",
// "-3", "0.0625", the string itself, a GUID as 8-4-4-16 hex digits).
struct tListedField {
  nTrell100::tStreamKind kind{};
  std::string text;
};

// A stored record as the host's runtime would see it.
struct tListedRecord {
  std::string recordClass;
  std::string supervisor;
  std::uint32_t runtimeIdentifier = 0;  // the record's own runtime primitive ID
  nPavo100::tEnvironmentID environment;
  std::uint32_t primitiveID = 0;     // the store's key
  std::vector<tListedField> fields;  // of the last snapshot
};

std::vector<tListedField> listFields(const std::vector<std::uint8_t>& snapshot);
std::vector<tListedRecord> listStoredRecords(const tFakeTaskFacade& facade);
// "class nHolvar100::tX, supervisor nHolvar100::tY, identifier 3, environment (2, 0, \"\"), ID 3: u32 7, f64 0.5"
std::string formatRecord(const tListedRecord& record);

}  // namespace halmuControl
