#pragma once
// Test controls of the task API: scripted tasks of channels with typed attributes, raw codes per channel or
// a sample source, read outcomes, failures, devices' 223B values, a journal of what the module asked and the count
// of live tasks. Never included by the module.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "nArbo200/iAttribute.h"
#include "nKalta100/task.h"

namespace halmuControl {

// Warning of a read that could not serve all channels at once.
inline constexpr std::int32_t kReadWarningSeveralChannels = 200011;

// How a task answers an interface query.
enum class tQueryAnswer : std::uint8_t { kAnswer, kNone, kForeignObject };

// How reads of created tasks turn out.
struct tReadScript {
  std::int32_t severalChannelsCode = 0;  // raised when more than one channel is read
  std::uint64_t shortBy = 0;             // fewer samples per channel than asked
  bool noReader = false;
  bool noReadTimeout = false;   // the reader has no 4644
  std::int32_t readStatus = 0;  // raised by every read after it read
};

// What a created channel's sample is asked by: its physical channel, its
// attributes 8600, 6165, 6166 and 100 as set, and the sample's index.
struct tSampleQuery {
  std::u16string physicalChannel;
  std::u16string internalChannel;
  double upper = 0.0;
  double lower = 0.0;
  std::int32_t inputMode = 0;
  std::uint64_t index = 0;
};
// Raw reads take the source's value as the code (before the raw codes of
// setRawCodes); an empty source clears it.
void setSampleSource(std::function<double(const tSampleQuery&)> source);

// A user's task, owned by the caller (deleteScriptedTask); its ID is 1, 2, ...
// in order of making, shared with the tasks MAPICreateTask makes.
nKalta100::tTask* newScriptedTask();
void deleteScriptedTask(nKalta100::tTask* task);
std::uint32_t taskID(const nKalta100::tTask& task);

void addChannel(nKalta100::tTask& task, const char16_t* name);
// The task owns the attribute (made with new).
void addChannelAttribute(nKalta100::tTask& task, const char16_t* channel, nArbo200::iAttribute* attribute);
void addF64(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id, double value,
            std::uint32_t state = nArbo200::kValueStateUserSet);
void addI32(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id, std::int32_t value,
            std::uint32_t state = nArbo200::kValueStateUserSet);
void addF64List(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id,
                const std::vector<double>& values);
// The channel's attribute, or null.
nArbo200::iAttribute* channelAttribute(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id);
void setRemoteTarget(nKalta100::tTask& task, const char16_t* target);
void setQueryAnswers(nKalta100::tTask& task, tQueryAnswer channelManager, tQueryAnswer remoteTarget);

// The codes a created task's reader serves for channels of this name.
void setRawCodes(const char16_t* channel, const std::vector<std::uint32_t>& codes);
void setReadScript(const tReadScript& script);
// How the tasks MAPICreateTask makes answer the channel-manager query.
void setCreatedTasksAnswer(tQueryAnswer channelManager);
// The n-th MAPICreateTask from now on (1 = the next) fails with code.
void failCreateTaskAt(std::uint32_t n, std::int32_t code);
// Every call of this kind fails with code from now on (0 clears): "channel",
// "attribute" (channel and timing), "begin", "end", "slot 2" .. "slot 8",
// "read", "get223B".
void failTaskCall(const std::string& call, std::int32_t code);
void setDeviceValue223B(const std::u16string& device, double value);

// "create 2", "copy 1 -> 2", "remove 2 ai1", "timing 2 4935 = 10388",
// "set 2 ai0 6125 = 0", "read channels 2 ai0,ai1", "read timeout 2 1.5",
// "read 2 2 of 2", "destroy 2".
const std::vector<std::string>& taskJournal();
// Tasks made by MAPICreateTask and not destroyed.
std::uint32_t liveCreatedTasks();
// Whether the task's attributes were verified since their last change.
bool attributesVerified(const nKalta100::tTask& task);
// Every channel with its attributes, "name: id=value/state ...", one line each.
std::string describeTask(const nKalta100::tTask& task);
// Journal, scripts, raw codes and failures back to the start; the next task
// made gets nextID.
void resetTasks(std::uint32_t nextID = 1);

}  // namespace halmuControl
