#pragma once
// The host's task API: a task with its reader and steps, task and channel creation and destruction, the
// colon syntax, a device's 223B value, and the generic routines that set and get a task's channel, timing and
// read attributes. All do nothing on an error status.

#include <cstdint>

#include "nArbo200/iAttribute.h"
#include "nArbo200/tAttributeID.h"
#include "nFluv100/inputScalingStrategy.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nKalta100 {

using nArbo200::tAttributeID;
using nArbo200::tString;
using nArbo200::tVector;

// Codes of the task API.
inline constexpr std::int32_t kTaskNotCreated = -200092;
inline constexpr std::int32_t kAttributeNotSupported = -200452;
inline constexpr std::int32_t kAttributeValueConflict = -200659;

// Attributes of the read side.
inline constexpr tAttributeID kReadChannels = 6179;
inline constexpr tAttributeID kReadTimeout = 4644;

class iTaskRegistrar;

// A task's reader.
class tReader {
 public:
  virtual ~tReader() = default;
  virtual void slot1() noexcept {}
  virtual void slot2() noexcept {}
  virtual void slot3() noexcept {}
  virtual void slot4() noexcept {}
  virtual void slot5() noexcept {}
  virtual void slot6() noexcept {}
  // Slot 7: count samples of every read channel through strategy; read
  // receives how many per channel arrived.
  virtual void read(std::uint32_t mode, std::uint64_t count, nFluv100::iInputScalingStrategy& strategy,
                    std::uint64_t& read, std::uint64_t reserved, nWenda100::tStatus2& status) = 0;
  // Raw codes of every read channel, interleaved by sample (sample s of
  // channel c at s x channels + c); read receives how many per channel.
  virtual void readRaw(std::uint64_t count, std::int16_t* buffer, std::uint64_t& read, nWenda100::tStatus2& status) = 0;
  virtual void readRaw(std::uint64_t count, std::int32_t* buffer, std::uint64_t& read, nWenda100::tStatus2& status) = 0;
  // Scaled values in volts, interleaved the same way.
  virtual void readScaled(std::uint64_t count, double* buffer, std::uint64_t& read, nWenda100::tStatus2& status) = 0;
};

class tTask : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tTask, nTrell100::tObject);
  virtual void slot0() noexcept {}
  // Slot 1: the object answering the interface, to be cast with its token;
  // null when the task has none.
  virtual nTrell100::tObject* queryInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) = 0;
  // Null when the task has no reader.
  virtual tReader* getReader() noexcept = 0;
  // Slots 2 and 4 to 8: the host's steps around an acquisition, what each does is the host's.
  virtual void step2(nWenda100::tStatus2& status) = 0;
  virtual void step4(nWenda100::tStatus2& status) = 0;
  virtual void step5(nWenda100::tStatus2& status) = 0;
  virtual void step6(nWenda100::tStatus2& status) = 0;
  virtual void step7(nWenda100::tStatus2& status) = 0;
  virtual void step8(nWenda100::tStatus2& status) = 0;

 protected:
  tTask() = default;
};

// The host's names for these.
// NOLINTBEGIN(readability-identifier-naming)
struct tConstCache {
  static const tString emptyStrW;
  // The task-wide list of the timing setters.
  static const tVector<tString> emptyListW;
};

void MAPICreateTask(tTask** task, const tString& name, const tString& first, const tString& second,
                    iTaskRegistrar* registrar, const tString& remoteTarget, nWenda100::tStatus2& status);
void MAPIDestroyTask(tTask* task, iTaskRegistrar* registrar, nWenda100::tStatus2& status);
// A channel of the task on each physical channel the name expands to.
void MAPICreateChannel(tTask* task, const tString& name, const tString& physicalChannel, std::int32_t measurement,
                       std::int32_t type, std::int32_t grouping, const tString& text, nWenda100::tStatus2& status);
// Appends the names the text expands to: "Dev1/ai0:3" gives "Dev1/ai0" to
// "Dev1/ai3", a name without a range itself; a range that is not two
// numbers gives -50150, memory running out -50352.
void parseColonSyntaxStringToVectorW(const tString& names, tVector<tString>& out, nWenda100::tStatus2& status);
// The device's value 223B as the host holds it.
double get223B(const tString& device, nWenda100::tStatus2& status);
// NOLINTEND(readability-identifier-naming)

// Attributes set between the two are applied together.
void beginAttributeTransaction(tTask& task, nWenda100::tStatus2& status);
void endAttributeTransaction(tTask& task, nWenda100::tStatus2& status);

// Verifies the task's attributes.
void verifyAttributes(tTask& task, nWenda100::tStatus2& status);
// The attribute object of the first listed channel that has it; -89000 and
// null when none has.
nArbo200::iAttribute* getChannelAttributePtr(tTask& task, tVector<tString> channels, tAttributeID id,
                                             nWenda100::tStatus2& status);

// Sets one f64 attribute on the listed channels in one transaction (all or
// none); a changed value marks the task's attributes not verified.
void setChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, double value,
                         nWenda100::tStatus2& status);
void setChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, std::int32_t value,
                         nWenda100::tStatus2& status);
void setChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, const tString& value,
                         nWenda100::tStatus2& status);
// Timing attributes, on the task-wide list.
void setTimingAttribute(tTask& task, const tVector<tString>& list, tAttributeID id, std::int32_t value,
                        nWenda100::tStatus2& status);
void setTimingAttribute(tTask& task, const tVector<tString>& list, tAttributeID id, std::uint32_t value,
                        nWenda100::tStatus2& status);
void setTimingAttribute(tTask& task, const tVector<tString>& list, tAttributeID id, double value,
                        nWenda100::tStatus2& status);
void setTimingAttribute(tTask& task, const tVector<tString>& list, tAttributeID id, std::uint64_t value,
                        nWenda100::tStatus2& status);
// Verify first, then the one value every listed channel holds; values that
// differ give -200659 with the attribute as report item 43.
void getChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, tVector<double>& value,
                         nWenda100::tStatus2& status);
void getChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, double& value,
                         nWenda100::tStatus2& status);
void getChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, std::int32_t& value,
                         nWenda100::tStatus2& status);
// The channels to read; changed (and the attributes unverified) only when
// it differs.
void setReadChannels(tTask& task, const tVector<tString>& channels, nWenda100::tStatus2& status);
// Seconds; set only when it differs from the last timeout set on the task.
void setReadTimeout(tTask& task, double seconds, nWenda100::tStatus2& status);

}  // namespace nKalta100
