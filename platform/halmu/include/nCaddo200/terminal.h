#pragma once
// nCaddo200's stream terminals and stream flavors: what an expert hands the host to feed or drain a runtime
// primitive, and the providers of terminals and output expressions.
#include <cstdint>

#include "nArbo200/iItemAdder.h"
#include "nPavo100/environmentID.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nCaddo200 {

// Direction of a stream, as its flavor says.
inline constexpr std::uint32_t kInputFlavor = 0;
inline constexpr std::uint32_t kOutputFlavor = 1;

class tStreamFlavor {
 public:
  explicit tStreamFlavor(std::uint32_t direction) noexcept : _direction(direction) {}
  std::uint32_t getDirection() const noexcept { return _direction; }

 private:
  std::uint32_t _direction;
};

// Flavors are made and freed here only; every operation does nothing while
// the status is negative (destroy frees regardless).
class tStreamFlavorFactory {
 public:
  static tStreamFlavor* createInputStreamFlavor(nWenda100::tStatus2& status);
  static tStreamFlavor* createOutputStreamFlavor(nWenda100::tStatus2& status);
  static void destroyStreamFlavor(tStreamFlavor* flavor, nWenda100::tStatus2& status);
};

// Where a stream meets a runtime primitive. The flavor is not owned.
class tTerminal {
 public:
  tTerminal() noexcept = default;

  void setPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) noexcept;
  void setStreamFlavor(const tStreamFlavor* flavor, nWenda100::tStatus2& status) noexcept;
  void setEnvironment(const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status) noexcept;
  void setRawDataWidth(std::uint32_t bytes, nWenda100::tStatus2& status) noexcept;

  std::uint32_t getPrimitiveID() const noexcept { return _primitiveID; }
  const tStreamFlavor* getStreamFlavor() const noexcept { return _flavor; }
  const nPavo100::tEnvironmentID& getEnvironment() const noexcept { return _environment; }
  std::uint32_t getRawDataWidth() const noexcept { return _rawDataWidth; }

 private:
  std::uint32_t _primitiveID = 0xFFFFFFFFu;
  const tStreamFlavor* _flavor = nullptr;
  nPavo100::tEnvironmentID _environment;
  std::uint32_t _rawDataWidth = 0;
};

// An expert that hands the host stream terminals.
class iTerminalProviderExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTerminalProviderExpert, nTrell100::tObject);
  // Slot 0: provided is set to 1 when the expert provides terminals.
  virtual void addTerminals(nArbo200::iItemAdder<tTerminal*>& adder, std::uint32_t& provided,
                            nWenda100::tStatus2& status) = 0;
};

// The value-to-raw side of an output stream.
class iOutputExpression {
 public:
  virtual ~iOutputExpression() = default;
};

class iOutputProviderExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iOutputProviderExpert, nTrell100::tObject);
  // Slot 0: the expression (not owned) and whether it is live.
  virtual const iOutputExpression* getScaledOutputExpression(std::uint32_t& live, nWenda100::tStatus2& status) = 0;
};

}  // namespace nCaddo200
