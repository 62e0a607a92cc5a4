#pragma once
// The module's own trace facility and its console destination. Nothing in the module writes to it; it is
// kept so a debugging build can.

#include <cstddef>
#include <cstdint>

#include "win32/kernel.h"

namespace nHolvar100::nOstra000 {

class iTraceDestination {
 public:
  virtual ~iTraceDestination() = default;
  virtual void writeCounted(const char* text, std::size_t count) = 0;
  virtual void write(const char* text) = 0;
  virtual void flush() = 0;
  // Appends the destination's description to buffer (bounded, terminated);
  // returns the size the description needs.
  virtual std::size_t appendDescription(char* buffer, std::size_t size) const = 0;
  virtual bool isAvailable() const = 0;
  virtual void reset() = 0;
  virtual const char* getName() const = 0;
};

// Prints to the debugger output.
class tConsoleTraceDestination final : public iTraceDestination {
 public:
  constexpr tConsoleTraceDestination() noexcept = default;
  void writeCounted(const char* text, std::size_t count) override;
  void write(const char* text) override;
  void flush() override {}
  std::size_t appendDescription(char* buffer, std::size_t size) const override;
  bool isAvailable() const override { return true; }
  void reset() override {}
  const char* getName() const override { return "Qvtrace_printf"; }

  static constexpr std::size_t kBufferSize = 512;
  static constexpr char kDescription[] = " --destination Ostrel";
};

class tTrace {
 public:
  static tTrace& getInstance() noexcept;
  constexpr explicit tTrace(iTraceDestination& destination) noexcept : _destination(&destination) {}
  ~tTrace();
  tTrace(const tTrace&) = delete;
  tTrace& operator=(const tTrace&) = delete;

  iTraceDestination& getDestination() noexcept { return *_destination; }
  // "[" component (right-aligned, 10) "|" file (right-aligned, 32) "|" line
  // (4 digits) "] "; over-long texts keep their last characters.
  static void formatPrefix(char* buffer, std::size_t size, const char* component, const char* file,
                           std::uint32_t line) noexcept;

 private:
  iTraceDestination* _destination;
  CRITICAL_SECTION _lock{};
  bool _lockCreated = false;
};

}  // namespace nHolvar100::nOstra000
