#pragma once
// Test controls of the task API stand-in: the ordered task log, live tasks, the sample source a task's
// reader reads, short reads, read statuses, failing calls, the devices' get223B values.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace halmuControl {

// Entries: "task 1 create host=localhost", "task 1 channel Dev1/_ai 10322 10100 0",
// "task 1 begin", "task 1 channel f64 6165 10", "task 1 timing u64 4880 1000",
// "task 1 end", "task 1 slot 2", "task 1 read f64 4644", "task 1 set read f64 4644 10",
// "task 1 read i16 1000", "task 1 destroy".
std::vector<std::string> taskLog();
std::int64_t liveTasks();

// What a channel's sample is: by its physical channel and its attributes
// (8600, 6165, 6166, 100 as set; 0 unset), and the sample's index.
struct tSampleQuery {
  std::u16string physicalChannel;
  std::u16string attribute8600;
  double upper = 0.0;          // 6165
  double lower = 0.0;          // 6166
  std::int32_t inputMode = 0;  // 100
  std::uint32_t index = 0;
};
// Raw reads take the value as the code, scaled reads as volts; without a
// source every sample is 0.
void setSampleSource(std::function<double(const tSampleQuery&)> source);
// Reads give count samples per channel fewer than asked (0: none fewer).
void shortenReads(std::uint32_t count);
// Reads end with this status after reading (0: none).
void setReadStatus(std::int32_t code);
// New tasks have no reader.
void omitReader(bool omit);
// A call by its log word ("create", "channel", "begin", "end", "attribute",
// "slot 6", "read", "destroy", "get223B") fails with code (0 clears).
void failTaskCall(const std::string& call, std::int32_t code);
void setDeviceValue223B(const std::u16string& device, double value);
// No tasks logged, no failures, no source.
void resetTaskAPI();

}  // namespace halmuControl
