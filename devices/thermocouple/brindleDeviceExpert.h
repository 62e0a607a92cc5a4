/*
 * Declares the object that represents one thermocouple device to the task framework. Four
 * interfaces meet in it, and operations that can fail take a status argument for the outcome. The
 * digitizer sub-expert makes channel experts and keeps its own list of them, while this class
 * holds separate lists of streams and channel experts reached by index. Hardware use goes through
 * openSharedDevice and releaseSharedDevice, which forward to a single shared-device member, so an
 * open has to be paired with a release. The facade, digitizer and device description start as
 * null.
 */
#pragma once
// tBrindleDeviceExpert, the thermocouple device's expert in a task: where the
// device is, its seven attributes, its channels and streams, and the one
// open device they share.
#include <cstdint>
#include <string>

#include "devices/thermocouple/brindleDigitizerSubExpert.h"
#include "devices/thermocouple/brindleInputStream.h"
#include "devices/thermocouple/brindleSharedDevice.h"
#include "devices/thermocouple/brindleTimingExpert.h"
#include "experts/framework/capsProvider.h"
#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tAttribute.h"
#include "nCaddo200/stream.h"
#include "nWenda100/status.h"
#include "nZundra100/aiTiming.h"
#include "runtime/core/broker.h"
#include "runtime/core/safeVector.h"

namespace nZundra100 {
// The enum has a fixed underlying type and no enumerators, so it can hold any 32-bit value by
// cast, yet it does not mix with plain integers or with tWaitMode.
enum class tOverwriteMode : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

// Because the bases are virtual, static_cast cannot go from one of these interfaces back down to
// this class; that takes dynamic_cast or an interface query.
class tBrindleDeviceExpert : public virtual nArbo200::iDeviceExpert,
                             public virtual nArbo200::iResourceController,
                             public virtual iCapsProvider,
                             public virtual nCaddo200::iStreamProvider {
 public:
  HOLVARU_BROKER_CLASS(tBrindleDeviceExpert, nArbo200::iDeviceExpert, nArbo200::iResourceController, iCapsProvider,
                       nCaddo200::iStreamProvider);
  using tString = nArbo200::tString;

  // Takes no status and may not throw, so work that can fail belongs in initialize.
  tBrindleDeviceExpert() noexcept;
  ~tBrindleDeviceExpert() override;
  // A copy would hold the same raw stream, channel and digitizer pointers as its source, with no
  // rule for which of the two deletes them.
  tBrindleDeviceExpert(const tBrindleDeviceExpert&) = delete;
  tBrindleDeviceExpert& operator=(const tBrindleDeviceExpert&) = delete;

  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, const tString& name,
                                                nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  void setParentExpert(nArbo200::iDeviceExpert* parent, nWenda100::tStatus2& status) override;
  void addChildExpert(nArbo200::iDeviceExpert* child, nWenda100::tStatus2& status) override;
  nArbo200::iChannelExpert* createChannel(const tString& channelName,
                                          const nArbo200::tPhysicalChannelConfigurationItr& where,
                                          nWenda100::tStatus2& status) override;
  void disableChannel(const tString& channelName, nWenda100::tStatus2& status) override;
  void exportDeviceAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  void analyzeChannels(nWenda100::tStatus2& status) override;
  void analyzeTiming(nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;

  void acquireDevice(nWenda100::tStatus2& status) override;
  void releaseDevice(nWenda100::tStatus2& status) override;

  // Hands out the stored pointer without a status, so a caller has to test for null itself.
  const nHolvar100::tDeviceDescription* getCaps() override { return _device; }

  void enumerateStreams(nCaddo200::iStreamAdder& adder, std::uint32_t& provided, nWenda100::tStatus2& status) override;

  // One use of the device the streams and the channels' scaling share.
  nHolvar100::tPlexBrindleDevice* openSharedDevice(nWenda100::tStatus2& status) { return _shared.open(status); }
  // Has no status and cannot throw, which lets clean-up paths call it while another error is being
  // reported.
  void releaseSharedDevice() noexcept { _shared.release(); }

  std::size_t streamCount() const noexcept { return _streams.size(); }
  // The index must be below streamCount(), and the pointer is lent: it ends with the stream.
  tBrindleStreamWithProperties* stream(std::size_t i) const noexcept { return _streams[i]; }
  // Experts made by the digitizer are deleted by the digitizer, so an entry here must not be used
  // after removeChannelExpert has run for that channel.
  tBrindleAIChannelExpert* channelExpert(std::size_t i) const noexcept { return _channelExperts[i]; }
  const tBrindleDigitizerSubExpert* digitizer() const noexcept { return _digitizer; }
  const tBrindleSharedDevice& sharedDevice() const noexcept { return _shared; }
  const std::u16string& devicePath() const noexcept { return _devicePath; }
  std::uint32_t simulated() const noexcept { return _simulated; }
  const nTrell100::tGUID& deviceIdentifier() const noexcept { return _deviceIdentifier; }

 private:
  friend struct tBrindleDeviceExpertTestAccess;

  void readStorage(ItessaObjectEZPtr& configuration, nWenda100::tStatus2& status);
  void registerAttributes(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status);
  void makeTimingExpert(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status);
  // A kind handed on to the input stream has to be 0 or 1, because its read refuses other values
  // with kInvalidArgument.
  tBrindleStreamWithProperties* makeStream(std::uint32_t kind, nWenda100::tStatus2& status);
  // Destroying a stream also returns its identifier to the task facade, so the facade must still
  // be alive at that point.
  void deleteStream(tBrindleStreamWithProperties* stream) noexcept;
  // Takes a half-made channel out again: parent link, list entry, stream, expert.
  void undoChannel(tBrindleAIChannelExpert* expert, nArbo200::iChannelExpert* parentChannel,
                   tBrindleStreamWithProperties* stream) noexcept;
  void compileChannels(nWenda100::tStatus2& status);

  nArbo200::tAttribute<std::uint64_t> _bufferSize;
  nArbo200::tAttribute<std::uint64_t> _onboardBufferSize;
  nArbo200::tAttributeEnum<nZundra100::tOverwriteMode> _overwriteMode;
  nArbo200::tAttributeEnum<nZundra100::tWaitMode> _waitMode;
  nArbo200::tAttribute<double> _sleepTime;
  nArbo200::tAttribute<std::uint32_t> _u32Setting;
  nArbo200::tAttribute<std::uint32_t> _secondU32Setting;

  nArbo200::iTaskFacade* _taskFacade = nullptr;
  // push_back on this vector type reports lack of memory by returning false, so its result has to
  // be checked.
  nHolvar100::tSafeVector<tBrindleStreamWithProperties*> _streams;
  nHolvar100::tSafeVector<tBrindleAIChannelExpert*> _channelExperts;
  tBrindleTimingExpert* _timingExpert = nullptr;
  const nTrell100::tClass* _timingClass = nullptr;
  const nHolvar100::tDeviceDescription* _device = nullptr;
  nTrell100::tGUID _deviceIdentifier{};
  // Held by value while others keep its address, as the digitizer does; they must be finished with
  // it before this expert is destroyed.
  tBrindleSharedDevice _shared;
  std::u16string _devicePath;
  tBrindleDigitizerSubExpert* _digitizer = nullptr;
  nArbo200::iDeviceExpert* _parentExpert = nullptr;
  std::uint32_t _simulated = 0;
  tPlexAttributeMap _attributes;
  // The timing expert's class; tests name another.
  const char* _timingClassName = "nHoldex100::tBrindleTimingExpert";
};

// For tests: the class name the timing expert is made by.
struct tBrindleDeviceExpertTestAccess {
  // Stores the pointer and not the characters, so the name must outlive its use, and it has an
  // effect only if set before the timing expert is made.
  static void setTimingClassName(tBrindleDeviceExpert& expert, const char* name) noexcept {
    expert._timingClassName = name;
  }
};

}  // namespace nHoldex100
