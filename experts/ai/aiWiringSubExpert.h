#pragma once
// tAIWiringSubExpert: how an AI channel is wired to its device's connector (input, excitation and
// completion terminals, the wiring arrangement's name), set up once from the channel's configuration.

#include <cstddef>
#include <cstdint>

#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

// Key offsets of one calibration index: positive input, negative input,
// excitation positive, excitation negative.
inline constexpr std::uint32_t kNoWiringOffset = 0xFFFFFFFFu;
struct tWiringKeyOffsets {
  std::int32_t calibrationIndex;
  std::uint32_t offsets[4];
};
inline constexpr std::size_t kWiringKeyOffsetCount = 19;
extern const tWiringKeyOffsets kWiringKeyOffsets[kWiringKeyOffsetCount];

struct tWiringName {
  std::int32_t value;
  const char16_t* name;
};
inline constexpr std::size_t kStrainGageWiringNameCount = 6;
inline constexpr std::size_t kBridgeWiringNameCount = 3;
inline constexpr std::size_t kBridgeWiringMeasurementTypeCount = 5;
// By the strain-gage bridge type (2434), for measurement-type index 3.
extern const tWiringName kStrainGageWiringNames[kStrainGageWiringNameCount];
// By the bridge configuration (135), for the measurement-type indices below.
extern const tWiringName kBridgeWiringNames[kBridgeWiringNameCount];
extern const std::uint32_t kBridgeWiringMeasurementTypes[kBridgeWiringMeasurementTypeCount];

class tAIWiringSubExpert {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  using tString = nArbo200::tString;
  using tWideAttribute = nArbo200::tAttribute<tString>;

  tAIWiringSubExpert() noexcept;
  tAIWiringSubExpert(const tAIWiringSubExpert&) = delete;
  tAIWiringSubExpert& operator=(const tAIWiringSubExpert&) = delete;
  virtual ~tAIWiringSubExpert();

  void initialize(tPlexAttributeMap& channelMap, nArbo200::iTaskFacade* taskFacade,
                  const nHolvar100::tDeviceDescription* device, nWenda100::tStatus2& status);
  // p, n: the channel's inputs; t: measurement-type index; b: bridge code;
  // r: the selected interval or null; c: channel category.
  void setUp(std::uint32_t p, std::uint32_t n, std::uint32_t t, std::uint32_t b, const nHolvar100::tPhysicalInterval* r,
             std::uint32_t c, nWenda100::tStatus2& status);
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status);

  std::uint32_t isSetUp() const noexcept { return _setUp; }

 private:
  struct tTexts;
  void setUpGeneralWiring(std::uint32_t p, std::uint32_t n, std::uint32_t t, std::uint32_t b,
                          const nHolvar100::tPhysicalInterval* r, std::uint32_t c, nWenda100::tStatus2& status);
  void generalKeys(std::uint32_t p, std::uint32_t t, std::uint32_t b, const nHolvar100::tPhysicalInterval* r,
                   std::uint32_t c, std::uint32_t (&keys)[4], const char16_t*& name, nWenda100::tStatus2& status);
  void generalTerminals(const std::uint32_t (&keys)[4], tTexts& texts, nWenda100::tStatus2& status);
  void setUpK413Wiring(std::uint32_t p, std::uint32_t n, nWenda100::tStatus2& status);
  const nHolvar100::tTerminalMapEntry* entryFor(std::uint32_t key) const noexcept;
  std::int32_t channelEnum(nArbo200::tAttributeID id, bool refresh, bool& found, nWenda100::tStatus2& status);
  void write(tWideAttribute& attribute, const char16_t* text, nWenda100::tStatus2& status);
  const char* connectorName() const noexcept;

  const nHolvar100::tDeviceDescription* _device = nullptr;
  tPlexAttributeMap* _channelMap = nullptr;
  tPlexAttributeMap _map;
  tWideAttribute _bridgeWiringName;
  tWideAttribute _inputPositive;
  tWideAttribute _inputNegative;
  tWideAttribute _terminalName;
  tWideAttribute _completionBlock;
  const nHolvar100::tTerminalMap* _terminalMap = nullptr;
  tWideAttribute _voltageExcitationPositive;
  tWideAttribute _externalExcitationPositive;
  tWideAttribute _voltageExcitationNegative;
  tWideAttribute _externalExcitationNegative;
  tWideAttribute _completionTerminal;
  tWideAttribute _currentExcitationPositive;
  tWideAttribute _currentExcitationNegative;
  std::uint32_t _setUp = 0;
};

}  // namespace nHoldex100
