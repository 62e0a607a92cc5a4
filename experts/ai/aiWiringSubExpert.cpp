/*
 * Resolves an AI channel's inputs and excitation leads to connector terminal texts and publishes
 * them as string attributes. initialize must run first, since it stores the device, the channel's
 * attribute map and the terminal map that the other methods read. setUp then picks one of two
 * paths by connector name: the K413 path builds channel-prefixed texts, the general path first
 * derives four terminal-map keys and then looks up their terminals. Both paths pass their texts
 * through write, which skips unchanged values. getAttributePtr hands the attributes out and hides
 * those that the device does not offer.
 */
#include "experts/ai/aiWiringSubExpert.h"

#include <cstring>

#include "eeprom/qbayContentMap.h"
#include "experts/ai/aiChannelRecord.h"
#include "experts/ai/aiTerminalSubExpert.h"
#include "experts/framework/generated/attributeHashes.h"
#include "runtime/core/intervalConstraints.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/textFormatting.h"

namespace nHoldex100 {

namespace {

using nHolvar100::nQVGarrow_1_0::formatWide;
using nWenda100::tStatus2;

// 63 characters and the terminator.
constexpr std::size_t kTextCapacity = 64;
// All bits set marks an absent input. It is a valid argument to offsetKey and entryFor, which pass
// it on or answer with null.
constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;
// A negative-input key with this value is reported as AIGND rather than through its own terminal
// number.
constexpr std::uint32_t kGroundReference = 257;
constexpr std::uint32_t kK408ADCKind = 6;
constexpr std::uint32_t kExternalExcitationADCKind = 4;
constexpr std::int32_t kQuarterBridge = 10270;
constexpr std::int32_t kVoltageExcitation = 10322;
constexpr std::int32_t kExternalExcitation = 10167;
constexpr std::uint32_t kStrainGageMeasurement = 3;
constexpr char kK413Connector[] = "QV-K413";

// Null when no row has the index; generalKeys then clears all four keys instead of keeping
// unrelated ones.
const tWiringKeyOffsets* keyOffsetsOf(std::int32_t calibrationIndex) noexcept {
  for (const tWiringKeyOffsets& row : kWiringKeyOffsets)
    if (row.calibrationIndex == calibrationIndex) return &row;
  return nullptr;
}

template <std::size_t N>
const char16_t* wiringNameOf(const tWiringName (&table)[N], std::int32_t value) noexcept {
  // An unknown value gives an empty text rather than null, so the result can go straight to write.
  for (const tWiringName& row : table)
    if (row.value == value) return row.name;
  return u"";
}

// A channel without an input (all bits set) has no further terminals: its
// offsets must not wrap onto another channel's keys.
std::uint32_t offsetKey(std::uint32_t p, std::uint32_t offset) noexcept {
  // Without the test, 0xFFFFFFFF + 400 would wrap to 399 and could name another channel's
  // terminal. A real input 5 with offset 400 gives key 405.
  return p == kNoKey || offset == kNoWiringOffset ? kNoKey : p + offset;
}

void formatNumber(char16_t (&buffer)[kTextCapacity], std::uint32_t number) noexcept {
  // The buffer's size is part of the parameter type, so an array of another length does not
  // compile and the capacity passed here always matches.
  formatWide(buffer, kTextCapacity, u"%d", static_cast<int>(number));
}

}  // namespace

// Working texts of one general setup. All start empty, so a terminal that is not found is
// published as an empty text and replaces one left by an earlier setup.
struct tAIWiringSubExpert::tTexts {
  char16_t inputPositive[kTextCapacity] = {};
  char16_t inputNegative[kTextCapacity] = {};
  char16_t voltagePositive[kTextCapacity] = {};
  char16_t voltageNegative[kTextCapacity] = {};
  char16_t currentPositive[kTextCapacity] = {};
  char16_t currentNegative[kTextCapacity] = {};
  char16_t completion[kTextCapacity] = {};
};

// The numbers are the attribute IDs under which the texts are requested; getAttributePtr tests
// 8677, 10676 and 10677 by value, so those must stay in step with it.
tAIWiringSubExpert::tAIWiringSubExpert() noexcept
    : _bridgeWiringName(8649),
      _inputPositive(8654),
      _inputNegative(8655),
      _terminalName(8853),
      _completionBlock(8650),
      _voltageExcitationPositive(8659),
      _externalExcitationPositive(10676),
      _voltageExcitationNegative(8660),
      _externalExcitationNegative(10677),
      _completionTerminal(8677),
      _currentExcitationPositive(8657),
      _currentExcitationNegative(8658) {}

tAIWiringSubExpert::~tAIWiringSubExpert() = default;

void tAIWiringSubExpert::initialize(tPlexAttributeMap& channelMap, nArbo200::iTaskFacade* taskFacade,
                                    const nHolvar100::tDeviceDescription* device, tStatus2& status) {
  if (status.isFatal()) return;
  _device = device;
  // Only the address is kept, and channelEnum dereferences it without a test. The channel map has
  // to outlive this object's use of it, and initialize has to come before setUp.
  _channelMap = &channelMap;
  // A device without a channel description or terminal map is accepted: lookups then return null.
  _terminalMap = device != nullptr && device->channels != nullptr ? device->channels->terminalMap : nullptr;
  // One hash shared by all instances and built on the first call that gets this far.
  static const tAIWiringSubExpertAttributeHash hash;
  _map.initialize(taskFacade, hash, status);
  tWideAttribute* const attributes[] = {&_bridgeWiringName,
                                        &_inputPositive,
                                        &_inputNegative,
                                        &_terminalName,
                                        &_completionBlock,
                                        &_voltageExcitationPositive,
                                        &_externalExcitationPositive,
                                        &_voltageExcitationNegative,
                                        &_externalExcitationNegative,
                                        &_completionTerminal,
                                        &_currentExcitationPositive,
                                        &_currentExcitationNegative};
  // Stops at the first failure, so storage is verified for each attribute before it enters the
  // map.
  for (tWideAttribute* attribute : attributes) {
    if (status.isFatal()) return;
    attribute->verifyAllocation(status);
    _map.addAttribute(*attribute, status);
  }
  // Defaults are set in a second pass, after every attribute has been added to the map; each
  // starts as an empty text.
  for (tWideAttribute* attribute : attributes)
    if (!status.isFatal()) attribute->setDefaultValue(tString(), status);
}

const char* tAIWiringSubExpert::connectorName() const noexcept {
  const char* name = _device != nullptr && _device->channels != nullptr ? _device->channels->connectorType : nullptr;
  // Never null, because the callers hand the result directly to strcmp and strstr.
  return name != nullptr ? name : "";
}

void tAIWiringSubExpert::setUp(std::uint32_t p, std::uint32_t n, std::uint32_t t, std::uint32_t b,
                               const nHolvar100::tPhysicalInterval* r, std::uint32_t c, tStatus2& status) {
  if (status.isFatal()) return;
  // The K413 path ignores t, b, r and c; it works from the two inputs and the channel's own
  // attributes.
  if (std::strcmp(connectorName(), kK413Connector) == 0)
    setUpK413Wiring(p, n, status);
  else
    setUpGeneralWiring(p, n, t, b, r, c, status);
  // Set only after a complete setup. An attempt that fails does not raise the flag, but it also
  // does not lower one raised earlier.
  if (!status.isFatal()) _setUp = 1;
}

const nHolvar100::tTerminalMapEntry* tAIWiringSubExpert::entryFor(std::uint32_t key) const noexcept {
  // The no-key test comes before the cast, which would turn the marker into -1 and search for it.
  if (_terminalMap == nullptr || key == kNoKey) return nullptr;
  return nHolvar100::findTerminalMapEntry(*_terminalMap, static_cast<std::int32_t>(key));
}

// Reads an integer attribute of the channel. A missing attribute or one of another type returns 0
// with found false, so callers for which 0 is ambiguous must look at found. refresh chooses the
// coerced value, which can report an error, over the desired value.
std::int32_t tAIWiringSubExpert::channelEnum(nArbo200::tAttributeID id, bool refresh, bool& found, tStatus2& status) {
  auto* attribute = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(_channelMap->getAttributePtr(id, status));
  found = attribute != nullptr;
  if (attribute == nullptr) return 0;
  return refresh ? attribute->getCoercedValue(status) : attribute->getDesiredValue();
}

void tAIWiringSubExpert::write(tWideAttribute& attribute, const char16_t* text, tStatus2& status) {
  // An equal text is not set again. The fatal test lets callers list many writes in a row, of
  // which those after a failure do nothing.
  if (status.isFatal() || attribute.coerced() == text) return;
  const tString copy(text);
  // The copy reports a failed allocation through its own flag, so it is checked before the
  // attribute takes the text.
  if (copy.allocationFailed()) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  attribute.setCoercedValue(copy, status);
}

void tAIWiringSubExpert::setUpGeneralWiring(std::uint32_t p, std::uint32_t n, std::uint32_t t, std::uint32_t b,
                                            const nHolvar100::tPhysicalInterval* r, std::uint32_t c, tStatus2& status) {
  if (status.isFatal()) return;
  const char16_t* name = u"";
  tTexts texts;
  if (_terminalMap != nullptr) {
    // Default keys: the inputs as given and the excitation pair 400 and 404 above the positive
    // input. Input 2 gives excitation keys 402 and 406. generalKeys may replace all four.
    std::uint32_t keys[4] = {p, n, offsetKey(p, 400), offsetKey(p, 404)};
    generalKeys(p, t, b, r, c, keys, name, status);
    if (status.isFatal()) return;
    generalTerminals(keys, texts, status);
  }
  // Runs even without a terminal map, which clears these texts. The terminal name is not in this
  // list because generalTerminals writes it while it has the map entry at hand.
  write(_bridgeWiringName, name, status);
  write(_inputPositive, texts.inputPositive, status);
  write(_inputNegative, texts.inputNegative, status);
  write(_voltageExcitationPositive, texts.voltagePositive, status);
  write(_voltageExcitationNegative, texts.voltageNegative, status);
  write(_currentExcitationPositive, texts.currentPositive, status);
  write(_currentExcitationNegative, texts.currentNegative, status);
  write(_completionTerminal, texts.completion, status);
}

// The converter that calibrates each wiring separately names its keys and
// its arrangement after the channel's calibration index.
void tAIWiringSubExpert::generalKeys(std::uint32_t p, std::uint32_t t, std::uint32_t b,
                                     const nHolvar100::tPhysicalInterval* r, std::uint32_t c, std::uint32_t (&keys)[4],
                                     const char16_t*& name, tStatus2& status) {
  // For every other ADC kind the default keys and the empty arrangement name stand.
  if (nAIChannelRecord::adcKindOf(_device) != kK408ADCKind) return;
  if (c == kChannelCategoryColdJunction) {
    // A cold-junction channel gets no keys at all, so none of its terminals resolve and the texts
    // stay empty.
    for (std::uint32_t& key : keys) key = kNoKey;
    return;
  }
  bool found = false;
  const std::int32_t wires = channelEnum(6273, false, found, status);
  // Without attribute 6273 the wire count is unknown, so the default keys are kept rather than
  // cleared.
  if (!found || status.isFatal()) return;
  const std::int32_t index =
      nHolsek100::tQBayK408Enums::getCalibrationIndex(b, r, static_cast<std::uint32_t>(wires), t, status);
  const tWiringKeyOffsets* row = status.isFatal() ? nullptr : keyOffsetsOf(index);
  // Keys are relative to the positive input: p = 3 with a row offset of 8 gives key 11. A missing
  // row, or an offset marked as none, leaves no key.
  for (std::size_t k = 0; k < 4; ++k) keys[k] = row != nullptr ? offsetKey(p, row->offsets[k]) : kNoKey;
  if (status.isFatal()) return;
  // Strain gages take their name from attribute 2434, the listed bridge types from 135; other
  // measurement types keep the empty name.
  if (t == kStrainGageMeasurement) {
    name = wiringNameOf(kStrainGageWiringNames, channelEnum(2434, false, found, status));
    return;
  }
  for (const std::uint32_t type : kBridgeWiringMeasurementTypes)
    if (t == type) name = wiringNameOf(kBridgeWiringNames, channelEnum(135, false, found, status));
}

void tAIWiringSubExpert::generalTerminals(const std::uint32_t (&keys)[4], tTexts& texts, tStatus2& status) {
  const nHolvar100::tTerminalMapEntry* positive = entryFor(keys[0]);
  const nHolvar100::tTerminalMapEntry* negative = entryFor(keys[1]);
  // The positive input decides the terminal name; the negative one supplies it only when the
  // positive has no entry.
  if (positive != nullptr) {
    formatNumber(texts.inputPositive, positive->terminalNumber);
    // Tested before the map entry, so ground wins even if key 257 is also in the map. Keys 3 and
    // 257 give "AIGND/3", built from the input key and not from its terminal number.
    if (keys[1] == kGroundReference)
      formatWide(texts.inputNegative, kTextCapacity, u"AIGND/%d", static_cast<int>(keys[0]));
    else if (negative != nullptr)
      formatNumber(texts.inputNegative, negative->terminalNumber);
    write(_terminalName, positive->name != nullptr ? positive->name : u"", status);
  } else if (negative != nullptr) {
    formatNumber(texts.inputNegative, negative->terminalNumber);
    write(_terminalName, negative->name != nullptr ? negative->name : u"", status);
  }
  bool found = false;
  // found is set inside the call and read after it, an order that && guarantees. A missing
  // attribute counts as current excitation.
  const bool voltage = channelEnum(6134, false, found, status) == kVoltageExcitation && found;
  // The references let one pair of lookups fill either the voltage or the current texts; the other
  // pair stays empty and is published that way.
  char16_t(&first)[kTextCapacity] = voltage ? texts.voltagePositive : texts.currentPositive;
  char16_t(&second)[kTextCapacity] = voltage ? texts.voltageNegative : texts.currentNegative;
  if (const auto* entry = entryFor(keys[2]); entry != nullptr) formatNumber(first, entry->terminalNumber);
  if (const auto* entry = entryFor(keys[3]); entry != nullptr) formatNumber(second, entry->terminalNumber);
}

void tAIWiringSubExpert::setUpK413Wiring(std::uint32_t p, std::uint32_t n, tStatus2& status) {
  if (status.isFatal()) return;
  char16_t a[kTextCapacity] = {};
  char16_t bText[kTextCapacity] = {};
  char16_t cText[kTextCapacity] = {};
  char16_t d[kTextCapacity] = {};
  char16_t e[kTextCapacity] = {};
  const int channel = static_cast<int>(p);
  // Without a map entry for p the five texts below stay empty and clear what was published before.
  if (const nHolvar100::tTerminalMapEntry* entry = entryFor(p); entry != nullptr) {
    bool found = false;
    if (channelEnum(135, true, found, status) == kQuarterBridge && found) {
      // Quarter-bridge terminals have fixed names built from the channel alone: channel 2 gives
      // CH2/IN+, CH2/QTR and CH2/EX+. Negative input and negative excitation remain empty.
      formatWide(a, kTextCapacity, u"CH%d/IN+", channel);
      formatWide(e, kTextCapacity, u"CH%d/QTR", channel);
      formatWide(cText, kTextCapacity, u"CH%d/EX+", channel);
      write(_completionBlock, u"QV-K413_qtr", status);
    } else {
      formatWide(a, kTextCapacity, u"CH%d/%d", channel, static_cast<int>(entry->terminalNumber));
      const std::uint32_t keys[3] = {n, offsetKey(p, 400), offsetKey(p, 404)};
      char16_t* const targets[3] = {bText, cText, d};
      // keys and targets run in parallel: negative input, positive excitation, negative
      // excitation. Each lookup may fail on its own and then leaves its text empty.
      for (std::size_t k = 0; k < 3; ++k)
        if (const auto* other = entryFor(keys[k]); other != nullptr)
          formatWide(targets[k], kTextCapacity, u"CH%d/%d", channel, static_cast<int>(other->terminalNumber));
      // Clears the block name that an earlier quarter-bridge setup may have left.
      write(_completionBlock, u"", status);
    }
    write(_terminalName, entry->name != nullptr ? entry->name : u"", status);
  }
  write(_inputPositive, a, status);
  write(_inputNegative, bText, status);
  write(_voltageExcitationPositive, cText, status);
  write(_voltageExcitationNegative, d, status);
  write(_completionTerminal, e, status);
  bool found = false;
  // Independent of the terminal map: the EX+ and EX- texts follow the excitation source alone, and
  // are cleared when it is not external.
  const bool external = channelEnum(6132, true, found, status) == kExternalExcitation && found;
  write(_externalExcitationPositive, external ? u"EX+" : u"", status);
  write(_externalExcitationNegative, external ? u"EX-" : u"", status);
}

nArbo200::iAttribute* tAIWiringSubExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // Offered only if the device describes a bridge input whose completion flag is 0. The null
  // answer leaves status unchanged, so a caller sees absence and not an error.
  if (id == 8677) {
    const nHolvar100::tAIFrontEndDescription* frontEnd = nAIChannelRecord::frontEndOf(_device);
    if (frontEnd == nullptr || frontEnd->bridgeInput == nullptr ||
        frontEnd->bridgeInput->quarterBridgeCompletionFlag != 0)
      return nullptr;
  }
  if (id == 10676 || id == 10677) {
    const char* connector = connectorName();
    // Offered for the K413 connector, or for ADC kind 4 when the connector name contains
    // 37PinDSub; strstr accepts any text around that part.
    const bool offered = std::strcmp(connector, kK413Connector) == 0 ||
                         (nAIChannelRecord::adcKindOf(_device) == kExternalExcitationADCKind &&
                          std::strstr(connector, "37PinDSub") != nullptr);
    if (!offered) return nullptr;
  }
  return _map.getAttributePtr(id, status);
}

}  // namespace nHoldex100
