#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "nArbo200/tAttribute.h"

// Test controls of the attribute layer: scripted strategies and observers,
// host actions and raw inspection. Never included by the module.
namespace halmuControl {

// A committal strategy that answers result, raises code (component
// "halmu"), and runs action first when one is given (for instance to write
// a coerced value).
class tScriptedCommittalStrategy final : public nArbo200::iAttributeCommittalStrategy {
 public:
  explicit tScriptedCommittalStrategy(std::uint32_t result = 0, std::int32_t code = 0) : _result(result), _code(code) {}
  std::uint32_t commit(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;

  void setResult(std::uint32_t result) noexcept { _result = result; }
  void setCode(std::int32_t code) noexcept { _code = code; }
  void setAction(std::function<void(nArbo200::iAttribute&, nWenda100::tStatus2&)> action) {
    _action = std::move(action);
  }
  std::uint32_t calls() const noexcept { return _calls; }

 private:
  std::uint32_t _result;
  std::int32_t _code;
  std::function<void(nArbo200::iAttribute&, nWenda100::tStatus2&)> _action;
  std::uint32_t _calls = 0;
};

// A retrieval strategy that runs action, then raises code.
class tScriptedRetrievalStrategy final : public nArbo200::iAttributeRetrievalStrategy {
 public:
  explicit tScriptedRetrievalStrategy(std::function<void(nArbo200::iAttribute&, nWenda100::tStatus2&)> action = {},
                                      std::int32_t code = 0)
      : _action(std::move(action)), _code(code) {}
  void retrieve(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;
  void setCode(std::int32_t code) noexcept { _code = code; }
  std::uint32_t calls() const noexcept { return _calls; }

 private:
  std::function<void(nArbo200::iAttribute&, nWenda100::tStatus2&)> _action;
  std::int32_t _code;
  std::uint32_t _calls = 0;
};

// An observer that records the ID and value state of both arguments and
// the class test of the old copy, then raises code.
class tRecordingObserver final : public nArbo200::iAttributeObserver {
 public:
  struct tCall {
    std::uint32_t oldID, newID;
    std::uint32_t oldState, newState;
    bool oldIsSameClass;                  // the copy casts to tAttributeObservable<int32_t>
    std::int32_t oldDesired, newDesired;  // for int32 kinds; 0 otherwise
  };
  explicit tRecordingObserver(std::int32_t code = 0) : _code(code) {}
  void onAttributeChanged(const nArbo200::iAttribute& old, nArbo200::iAttribute& attribute,
                          nWenda100::tStatus2& status) override;
  void setCode(std::int32_t code) noexcept { _code = code; }
  const std::vector<tCall>& calls() const noexcept { return _calls; }

 private:
  std::int32_t _code;
  std::vector<tCall> _calls;
};

// Events of the attribute layer, in order, for tests that must show one.
enum class tAttributeEvent : std::uint32_t { kSet, kCommit, kObserver, kRestore, kRefresh };
struct tAttributeEventRecord {
  tAttributeEvent event;
  std::uint32_t attributeID;
};
// Starts recording (clearing what was recorded); stop with false.
void recordAttributeEvents(bool on);
std::vector<tAttributeEventRecord> attributeEvents();

// Host actions and raw field access.
class tAttributeAccess {
 public:
  // The host's set.
  template <class T, class S>
  static void hostSet(nArbo200::tAttribute<T, S>& attribute, const T& value, nWenda100::tStatus2& status) {
    attribute.setDesiredValue(value, status);
  }
  // Writes desired and coerced and the state past range, lock and
  // strategies, for negative tests of module checks.
  template <class T, class S>
  static void forceDesired(nArbo200::tAttribute<T, S>& attribute, const T& value, std::uint32_t state) {
    attribute._desired = value;
    attribute._coerced = value;
    attribute._valueState = state;
  }
  template <class T, class S>
  static void forceDefault(nArbo200::tAttribute<T, S>& attribute, const T& value) {
    attribute._default = value;
  }
};

}  // namespace halmuControl
