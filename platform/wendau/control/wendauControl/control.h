#pragma once
// Test controls of the status library stand-in: the calls of the check facility and the trace lines.
// Never included by the module.

#include <cstdint>
#include <string>
#include <vector>

namespace wendauControl {

struct tCheckCall {
  std::string action;  // "eval", "notify" or "continue"
  std::string kind;
  std::string component;
  std::uint32_t version;
  std::uint32_t line;
  std::string file;
  std::string condition;
};
struct tTraceLine {
  std::string component;
  std::string file;
  std::uint32_t line;
  std::uint32_t type;
  std::string text;
};

void setEvalCheckAnswer(bool answer);  // default true
std::vector<tCheckCall> checkCalls();
std::vector<tTraceLine> traceLines();
void clearRecords();

}  // namespace wendauControl
