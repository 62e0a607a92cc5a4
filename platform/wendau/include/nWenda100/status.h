#pragma once
// tStatus2, the outcome of an operation (negative error, positive warning, 0 success) with where it was
// raised; every operation takes one last.

#include <cstdint>

namespace nWenda100 {

class tStatus2Description;

// Outcome of an operation: negative codes are errors, positive warnings, 0
// success. An optional detail records where the code was raised.
class tStatus2 {
 public:
  tStatus2() noexcept = default;
  explicit tStatus2(std::int32_t code) noexcept : _code(code) {}
  ~tStatus2();
  tStatus2(const tStatus2& other);
  tStatus2& operator=(const tStatus2& other);

  std::int32_t getCode() const noexcept { return _code; }
  bool isFatal() const noexcept { return _code < 0; }
  bool isNotFatal() const noexcept { return _code >= 0; }
  bool isWarning() const noexcept { return _code > 0; }
  // The code as a status word, for operations that take one.
  std::int32_t& statusWord() noexcept { return _code; }

  // Sets the code with its origin unconditionally (callers apply the merge
  // rule). The description, if any, is copied.
  void _allocateImplementationObject(std::int32_t code, const char* component, const char* file, std::uint32_t line,
                                     const tStatus2Description* description) noexcept;
  // Sets the code without detail.
  void setCode(std::int32_t code) noexcept;
  // Drops the detail object; the code stays.
  void releaseDetail() noexcept;
  void clear() noexcept;

  bool hasDetail() const noexcept { return _detail != nullptr; }
  const char* getComponent() const noexcept;  // "" without detail
  const char* getFile() const noexcept;       // "" without detail
  std::uint32_t getLine() const noexcept;     // 0 without detail
  const tStatus2Description* getDescription() const noexcept;

 private:
  struct tDetail;
  std::int32_t _code = 0;
  tDetail* _detail = nullptr;
};

}  // namespace nWenda100
