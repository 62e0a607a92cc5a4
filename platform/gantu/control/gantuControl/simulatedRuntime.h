#pragma once
// Test controls of the simulated private runtimes and the supervisors they host by class name (EEPROM,
// TEDS, network connection handler, analog trigger): state machine, scripted failures, the devices' contents.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "nTrell100/guid.h"

// Test controls of the simulated private runtimes. Every runtime call is
// entered in the shared call log (gantuControl/callLog.h) as
// "runtime.<step> ..." or "changeList.<step> ...". Primitives are hosted by
// supervisor class name: an EEPROM supervisor over the byte image below, a
// TEDS supervisor, and a network connection handler that accepts everything.
namespace gantuControl {

// Codes the simulation raises.
inline constexpr std::int32_t kRuntimeWrongState = -52030;
inline constexpr std::int32_t kUnknownPrimitive = -52031;
inline constexpr std::int32_t kPrimitiveNotStarted = -52032;
inline constexpr std::int32_t kNoSession = -52033;
inline constexpr std::int32_t kAddressOutOfRange = -52034;
inline constexpr std::int32_t kUnknownControl = -52035;
inline constexpr std::int32_t kUnknownSupervisorClass = -52036;
inline constexpr std::int32_t kBadArea = -52037;

// Controls every simulated primitive takes; the others need it started.
inline constexpr std::uint32_t kPrimitiveControlStart = 1;
inline constexpr std::uint32_t kPrimitiveControlStop = 4;

// Controls of the EEPROM supervisor. Write at once (264) and commit (269)
// need a write session; buffered writes (265) queue outside one too, and an
// end (263) drops what was not committed.
inline constexpr std::uint32_t kEEPROMControlSelectArea = 255;
inline constexpr std::uint32_t kEEPROMControlGetSelectedArea = 256;
inline constexpr std::uint32_t kEEPROMControlBeginRead = 261;
inline constexpr std::uint32_t kEEPROMControlBeginWrite = 262;
inline constexpr std::uint32_t kEEPROMControlEnd = 263;
inline constexpr std::uint32_t kEEPROMControlWriteNow = 264;
inline constexpr std::uint32_t kEEPROMControlWriteBuffered = 265;
inline constexpr std::uint32_t kEEPROMControlReadValue = 266;
inline constexpr std::uint32_t kEEPROMControlReadFromStart = 267;
inline constexpr std::uint32_t kEEPROMControlReadBlock = 268;
inline constexpr std::uint32_t kEEPROMControlCommit = 269;
inline constexpr std::uint32_t kEEPROMControlStorage9 = 270;
inline constexpr std::uint32_t kEEPROMControlCopyExternalToSelf = 271;
inline constexpr std::uint32_t kEEPROMControlCalibrationItem = 280;
inline constexpr std::uint32_t kEEPROMControlWriteString = 281;
inline constexpr std::uint32_t kEEPROMControlWriteStringNoId = 282;
inline constexpr std::uint32_t kEEPROMControlReadString = 283;
inline constexpr std::uint32_t kEEPROMControlReadString2 = 284;
inline constexpr std::uint32_t kEEPROMControlReadSize = 286;
inline constexpr std::uint32_t kEEPROMControlReadInfoBlock = 287;
// The two areas the EEPROM supervisor selects.
inline constexpr std::uint32_t kSelfCalibrationArea = 14693;
inline constexpr std::uint32_t kExternalCalibrationArea = 14694;

// Controls of the TEDS supervisor; the first in word is the selector.
inline constexpr std::uint32_t kTEDSControlRead = 410;
inline constexpr std::uint32_t kTEDSControlWrite = 411;
inline constexpr std::uint32_t kTEDSControlReadFirst = 412;
inline constexpr std::uint32_t kTEDSControlReadSecond = 413;
inline constexpr std::uint32_t kTEDSControlWriteEight = 414;
inline constexpr std::uint32_t kTEDSControlReadWord = 415;

// The network connection handler takes start and stop only.

// One kind per simulated supervisor, each in a file of its own under src/.
enum class tSupervisorKind { kEEPROM, kTEDS, kNetworkConnectionHandler, kAnalogTrigger };

// Hosts class name as kind. "nHolvar100::tEmbeddedEEPROMSupervisor",
// "nHolvar100::tTEDSSupervisor" and
// "nHolvar100::tNetworkConnectionHandlerSupervisor" are hosted from the start.
void hostSupervisor(const std::string& className, tSupervisorKind kind);

// The analog-trigger supervisor (the PWM reference of a calibrating
// module) is hosted as "gantuControl::tAnalogTriggerSupervisor" and under
// the class names a test hosts with kAnalogTrigger. Each primitive keeps the
// first four fields of every record applied to it (added, then each update),
// read from the record's stream, and whether it runs (controls 1 and 4); it
// takes no other control.
struct tAnalogTriggerFields {
  std::int32_t field1 = 0;
  std::int32_t field2 = 0;
  std::uint32_t field3 = 0;
  std::uint32_t field4 = 0;
  bool operator==(const tAnalogTriggerFields&) const = default;
};
struct tAnalogTriggerPrimitive {
  std::vector<tAnalogTriggerFields> applied;
  bool running = false;
};
// Every analog-trigger primitive made since the last reset, oldest first.
std::vector<tAnalogTriggerPrimitive> analogTriggerPrimitives();

// The simulated device's EEPROM, shared by every runtime.
struct tSimulatedEEPROM {
  std::vector<std::uint8_t> image;
  std::vector<std::uint8_t> infoBlock;
  std::optional<std::uint32_t>
      reportedInfoLength;                     // answer to kEEPROMControlReadInfoBlock in place of infoBlock's size
  std::optional<std::uint32_t> reportedSize;  // answer to kEEPROMControlReadSize in place of image's size
  std::map<std::uint32_t, std::vector<std::uint8_t>> strings;  // field -> stored bytes (WriteString, WriteStringNoId)
  // area -> calibration item -> bytes: CalibrationItem {item, count} answers
  // count bytes of the selected area's item, zeros past what is seeded.
  std::map<std::uint32_t, std::map<std::uint32_t, std::vector<std::uint8_t>>> items;
  std::uint32_t selectedArea = kSelfCalibrationArea;
  std::uint32_t commits = 0;
};
inline constexpr std::uint32_t kStringWithoutField =
    0xFFFFFFFFu;  // key of strings written with kEEPROMControlWriteStringNoId
// The default device's (the simulated driver's default GUID), and a device's
// own, made on first use; the EEPROM primitive serves the device its
// settings name, and a device without its own the default one.
tSimulatedEEPROM& simulatedEEPROM();
tSimulatedEEPROM& simulatedEEPROM(const nTrell100::tGUID& device);

// The simulated TEDS memory per selector.
struct tSimulatedTEDS {
  std::map<std::uint32_t, std::vector<std::uint8_t>>
      memory;  // Read reads at offset (third word), Write writes at offset (second word)
  std::map<std::uint32_t, std::uint64_t> first;   // ReadFirst reads, WriteEight writes
  std::map<std::uint32_t, std::uint64_t> second;  // ReadSecond reads
  std::map<std::uint32_t, std::uint32_t> words;   // ReadWord reads
};
tSimulatedTEDS& simulatedTEDS();

struct tRuntimeControl {
  std::uint32_t primitiveID = 0;
  std::uint32_t code = 0;
  bool hadIn = false;
  std::vector<std::uint8_t> in;
  bool hadOut = false;
  std::size_t outSize = 0;
};
std::vector<tRuntimeControl> runtimeControls();  // every runtime control, in order

// Failures: a step by its log name ("create", "apply", "reserve", "commit",
// "start", "uncommit", "unreserve", "state", "newPrimitiveID", "remove",
// "add", "update", "finish", "changeList.create") fails with code until cleared; a
// runtime control by its code the same way.
void failRuntimeStep(const std::string& step, std::int32_t code);
void failRuntimeControl(std::uint32_t code, std::int32_t status);
void clearRuntimeFailures();

std::int64_t liveRuntimes();
std::int64_t liveChangeLists();

// Back to a blank device, no failures, empty logs (the call log too).
void resetSimulatedRuntime();

}  // namespace gantuControl
