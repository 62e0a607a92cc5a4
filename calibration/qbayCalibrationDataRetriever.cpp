/*
 * Loads a module's calibration EEPROM image and turns a channel's stored coefficients into scaling
 * coefficients or raw hardware words. initialize must come first, because it supplies the GUID,
 * the configuration and the simulated flag that loadCalibrationData works from; the load then
 * fills _image by one of two routes and lays a content map over it. To read an item, a retriever
 * collects the channel's attributes in a context, selects the self-calibration area and lets
 * locate find the bytes. Simulated devices have no image and get coefficients computed from
 * channel attributes. Scaling coefficients are appended to the caller's vector, constant term
 * first.
 */
#include "calibration/qbayCalibrationDataRetriever.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "calibration/calibrationDataRetrieverAttributes.h"
#include "eeprom/plexEEPROMRuntimeManager.h"
#include "eeprom/qbayStatusCodes.h"
#include "nFerro100/hwConfiguration.h"
#include "nPavo120/driverProxy.h"
#include "runtime/core/privateRuntime.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tBaseQBayCalibrationDataRetriever,
                                     "nHoldex100::tBaseQBayCalibrationDataRetriever");
HOLVARU_DEFINE_BROKER_CLASS(tBaseQBay_AICalibrationDataRetriever, "nHoldex100::tBaseQBay_AICalibrationDataRetriever");
HOLVARU_DEFINE_BROKER_CLASS(tQBay_AIHardwareCalibrationDataRetriever,
                            "nHoldex100::tQBay_AIHardwareCalibrationDataRetriever");
HOLVARU_DEFINE_BROKER_CLASS(tQBay_ZCalCalibrationDataRetriever, "nHoldex100::tQBay_ZCalCalibrationDataRetriever");
HOLVARU_DEFINE_BROKER_CLASS(tK405CalibrationDataRetriever, "nHoldex100::tK405CalibrationDataRetriever");
HOLVARU_DEFINE_BROKER_CLASS(tBaseQBay_AOCalibrationDataRetriever, "nHoldex100::tBaseQBay_AOCalibrationDataRetriever");

namespace {

using nHoldex100::nRetrieverDetail::readChannelAttribute;
using nHolvar100::raiseStatus;
using nHolvar100::storeStatus;
using nTosk110::tCalibrationContext;
using nWenda100::tStatus2;
namespace keys = nHolvar100::nQBayKeys;
namespace items = nHolvar100::nQBayItems;

constexpr char kSource[] = "qbayCalibrationDataRetriever.cpp";

// 10^n by repeated squaring, inverted for negative n.
double powerOfTen(std::int32_t n) noexcept {
  // For n = 5 (binary 101) the loop multiplies in 10 and then 10^4, giving 10^5. For n = -3 it
  // builds 1000 and returns 1 / 1000.
  double result = 1.0, square = 10.0;
  // Widened before the negation, since the most negative 32-bit value has no positive counterpart
  // in 32 bits.
  const std::int64_t wide = n;
  for (auto k = static_cast<std::uint64_t>(wide < 0 ? -wide : wide); k != 0; k >>= 1) {
    if ((k & 1) != 0) result *= square;
    square *= square;
  }
  return n < 0 ? 1.0 / result : result;
}

// The factors that bring a stored offset and gain to their real size.
struct tMultipliers {
  double offset = 1.0;
  double gain = 1.0;
};
// The sign flag affects the offset alone. Exponents of -9 for the gain and -6 for the offset with
// sign 1 give a gain factor of 1e-9 and an offset factor of -1e-6.
tMultipliers multipliers(std::int32_t gainExponent, std::int32_t offsetExponent, std::uint32_t offsetSign) noexcept {
  tMultipliers m;
  m.offset = powerOfTen(offsetExponent);
  if (offsetSign == 1) m.offset = -m.offset;
  m.gain = powerOfTen(gainExponent);
  return m;
}

const nHolvar100::tADCDescription* adcOf(const nHolvar100::tDeviceDescription* record) noexcept {
  if (record == nullptr || record->ai == nullptr || record->ai->converter == nullptr) return nullptr;
  return record->ai->converter->adc;
}
// Gives 0 when the record has no converter description.
std::uint32_t resolutionOf(const nHolvar100::tDeviceDescription* record) noexcept {
  const auto* adc = adcOf(record);
  return adc != nullptr ? adc->attribute9025Word : 0;
}
// A 14-bit converter delivers codes as a 16-bit one does.
std::uint32_t codeBits(std::uint32_t resolution) noexcept { return resolution == 14 ? 16 : resolution; }
bool aiBipolar(const nHolvar100::tDeviceDescription* record) noexcept {
  return record != nullptr && record->ai != nullptr && record->ai->bipolarFlag != 0;
}

// The divisor of codes that sit in the high bits of their container, by the
// resolution as stored (a 14-bit code is shifted by 2 in a 2-byte container).
double alignmentDivisor(const nHolvar100::tDeviceDescription* record) noexcept {
  if (record == nullptr || record->ai == nullptr) return 1.0;
  const nHolvar100::tAISampleFormatBlock* format = record->ai->sampleFormat;
  if (format == nullptr || format->leftJustifiedFlag == 0) return 1.0;
  // A 24-bit code in a 4-byte container is shifted by 32 - 24 = 8, so the divisor is 256. The
  // 64-bit arithmetic lets a resolution wider than the container come out negative instead of
  // wrapping, and the clamp keeps the exponent within int.
  const std::int64_t shift = 8 * std::int64_t{format->bytesPerSample} - resolutionOf(record);
  return std::ldexp(1.0, static_cast<int>(std::clamp<std::int64_t>(shift, -64, 64)));
}

// If the second push fails, the first value is already in the vector, so the status and not the
// size tells whether the pair is complete.
bool append(nArbo200::tVector<double>& out, double a, double b, tStatus2& status) {
  if (!out.push_back(a) || !out.push_back(b)) {
    storeStatus(status, nHolvar100::kOutOfMemory);
    return false;
  }
  return true;
}

const nHolvar100::tAICalibrationLayout* aiLayout(const nHolvar100::tDeviceDescription* record) noexcept {
  return record != nullptr && record->calibration != nullptr ? record->calibration->aiLayout : nullptr;
}
const nHolvar100::tAOCalibrationLayout* aoLayout(const nHolvar100::tDeviceDescription* record) noexcept {
  return record != nullptr && record->calibration != nullptr ? record->calibration->aoLayout : nullptr;
}

// Width is in bytes, 1 to 4, and the bits above it must be clear. With width 2, 0xFFFE becomes
// 0x7FFE after the xor and -2 after the subtraction, while 0x0005 comes back as 5.
std::int32_t signExtend(std::uint32_t bits, std::uint32_t width) noexcept {
  const std::uint32_t sign = 1u << (8 * width - 1);
  return static_cast<std::int32_t>((bits ^ sign) - sign);
}

}  // namespace

// ------------------------------------------------------------------ base

tBaseQBayCalibrationDataRetriever::~tBaseQBayCalibrationDataRetriever() { delete _contentMap; }

void tBaseQBayCalibrationDataRetriever::initialize(ItessaObjectEZPtr configuration,
                                                   const nHolvar100::tDeviceDescription* device, tStatus2& status) {
  if (status.isFatal()) return;
  _deviceRecord = device;
  _configuration = configuration;
  if (!_configuration) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  // Read into a local first, so the member keeps its old value if the query fails.
  nTrell100::tGUID guid;
  if (storeConfigurationResult(_configuration->GetGUID(&guid), status)) return;
  _deviceGUID = guid;
  std::int32_t code = 0;
  // The simulated flag is asked for only when the ready flag is set and was read without an error.
  // A negative code is a failure; a positive one is a warning that goes on to the status.
  const std::uint32_t ready = getObjectPropertyU32(_configuration, kPropertyCalibrationReady, code);
  if (ready != 0 && code >= 0 && getObjectPropertyU32(_configuration, kPropertySimulated, code) != 0 && code >= 0)
    _simulated = 1;
  if (code != 0) storeStatus(status, code);
  // Raised only while the status holds no error, so a failed property read keeps its own code.
  if (status.isNotFatal() && ready == 0) raiseStatus(status, kCalibrationNotReady, kSource, __LINE__);
}

void tBaseQBayCalibrationDataRetriever::loadCalibrationData(tStatus2& status) {
  // A simulated device leaves here with no image and no content map, which is why the retrievers
  // test simulated() before they read any item.
  if (status.isFatal() || _simulated != 0) return;
  if (_deviceRecord == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  if (_deviceRecord->eeprom != nullptr && _deviceRecord->eeprom->runtimeReadFlag != 0)
    loadThroughRuntime(status);
  else
    loadThroughCapability(status);
  // Runs after both routes and does nothing if the load failed.
  buildContentMap(status);
}

bool tBaseQBayCalibrationDataRetriever::resizeImage(std::uint32_t size, tStatus2& status) {
  if (status.isFatal()) return false;
  // An image that already has the right size keeps its bytes; in other cases it is rebuilt from
  // zeros.
  if (_image.size() == size) return true;
  _image.clear();
  // The whole size is reserved up front, so the pushes below need no further memory and their
  // results are not checked.
  if (!_image.reserve(size)) {
    storeStatus(status, nHolvar100::kOutOfMemory);
    return false;
  }
  for (std::uint32_t i = 0; i < size; ++i) _image.push_back(0);
  return true;
}

void tBaseQBayCalibrationDataRetriever::loadThroughRuntime(tStatus2& status) {
  using nHolvar100::withOwnStatus;
  // Declared before the manager, so it is destroyed after it. The manager works through this
  // proxy, up to the closing of its runtime in its destructor.
  nPavo120::tDriverProxy proxy(_deviceGUID);
  // The plain manager: the module storage's open would read the image a second time.
  nHolvar100::tPlexEEPROMRuntimeManager manager;
  manager.attach(&proxy, status);
  manager.openRuntime(status);
  manager.beginRead(status);
  const std::uint32_t size = manager.readSize(status);
  if (status.isNotFatal()) {
    // Cleared first because resizeImage keeps the contents when the size is unchanged. This way a
    // reload starts from zeros and bytes of an earlier load can't survive a failed read.
    _image.clear();
    resizeImage(size, status);
  }
  if (status.isFatal()) return;  // the manager's destruction closes its runtime
  std::int32_t word = 0;
  // The request is two 32-bit words, the start position 0 and the byte count at offset 4. Both
  // blocks and both writes report into word, which is passed to the status before the control
  // call.
  nPavo100::tFixedSizeControlParameterBlock in(8, word);
  nPavo100::tFixedSizeControlParameterBlock out(size, word);
  in.writeU32(0, 0, word);
  in.writeU32(4, size, word);
  nHolvar100::takeBlockStatus(word, status);
  manager.control(nHolvar100::kEEPROMControlReadFromStart, &in, &out, status);
  // Copied only after a successful control call, as the reply block holds nothing usable
  // otherwise.
  if (status.isNotFatal() && size > 0) std::memcpy(_image.data(), out.getBytes(), size);
  // Must come before endSession, while the read session is still open.
  manager.readInfoBlock(_infoBlock, status);
  if (manager.getRuntime() != nullptr) {
    // Ending the session and closing the runtime each get a separate status, so both are attempted
    // even when the read failed, and a failure of the first does not hold back the second.
    withOwnStatus(status, [&manager](tStatus2& own) { manager.endSession(own); });
    withOwnStatus(status, [&manager](tStatus2& own) { manager.closeRuntime(own); });
  }
}

void tBaseQBayCalibrationDataRetriever::loadThroughCapability(tStatus2& status) {
  if (!_configuration) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  std::int32_t code = 0;
  const auto capabilityStatus =
      static_cast<std::int32_t>(getObjectPropertyU32(_configuration, kPropertyCapabilityStatus, code));
  // The property's value is itself a status code. It counts only when the property was read
  // without a code, so the result of reading it comes first.
  if (code == 0 && capabilityStatus != 0) code = capabilityStatus;
  if (code != 0) storeStatus(status, code);
  if (status.isFatal()) return;
  tEZPtr<nFerro100::IHWCapability> capability;
  const bool found = nFerro100::tMHWConfiguration::getCapabilityByCLSID(_configuration.get(), kEEPROMCapabilityClassID,
                                                                        capability.receive(), status);
  if (status.isFatal()) return;
  // A capability that isn't there and one that is reported but comes back null give different
  // codes.
  if (!found) return static_cast<void>(raiseStatus(status, kNoEEPROMCapability, kSource, __LINE__));
  if (!capability) return static_cast<void>(raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__));
  tEZPtr<IUnknown> unknown;
  if (storeConfigurationResult(
          capability->QueryCapabilityInterface(nFerro100::kEEPROMCapabilityInterface, unknown.receive()), status))
    return;
  if (!unknown) return static_cast<void>(raiseStatus(status, kNoEEPROMCapability, kSource, __LINE__));
  // A plain pointer that adds no reference of its own: it stays valid as long as unknown holds the
  // interface, which is to the end of this method.
  auto* eeprom = static_cast<nFerro100::IEEPROMCapability*>(unknown.get());
  // The capability is read twice: a call with no buffer asks for the size, a second one fetches
  // that many bytes.
  std::uint32_t size = 0;
  if (storeConfigurationResult(eeprom->Read(0, nullptr, &size), status)) return;
  // The size is the capability's own answer: no EEPROM of these modules comes near the limit.
  if (size > nHolvar100::kEEPROMReplyLimit)
    return static_cast<void>(raiseStatus(status, kEEPROMReadCountMismatch, kSource, __LINE__));
  // Comes after the limit check, so an absurd size is turned away before memory is reserved for
  // it.
  if (!resizeImage(size, status)) return;
  std::uint32_t read = 0;
  if (storeConfigurationResult(eeprom->Read(size, _image.data(), &read), status)) return;
  // Any other count is reported, since bytes that were not delivered would still be the zeros from
  // resizeImage and could pass for stored data.
  if (read != size) raiseStatus(status, kEEPROMReadCountMismatch, kSource, __LINE__);
}

void tBaseQBayCalibrationDataRetriever::buildContentMap(tStatus2& status) {
  if (status.isFatal() || _contentMap != nullptr) return;
  // Constructed with the external area; retrievers switch to the self-calibration area through
  // selectSelfArea before they read.
  _contentMap = new (std::nothrow)
      nHolvar100::tQBayContentMap(nHolvar100::kExternalCalibrationArea, _simulated, _deviceGUID, _deviceRecord);
  if (_contentMap == nullptr) return static_cast<void>(storeStatus(status, nHolvar100::kOutOfMemory));
  // The map gets a pointer to the bytes of _image, so the image must be filled before this point.
  _contentMap->initialize(_image.data(), _image.size(), status);
  if (status.isNotFatal() && _contentMap->layoutReader() != nullptr) _contentMap->layoutReader()->parseLayout(status);
}

// Replaces the contents of block. The bytes come from loadThroughRuntime; loading through the
// capability does not fill them.
void tBaseQBayCalibrationDataRetriever::getInfoBlock(nArbo200::tVector<std::uint8_t>& block, tStatus2& status) {
  if (status.isFatal()) return;
  block.clear();
  if (!block.reserve(_infoBlock.size())) return static_cast<void>(storeStatus(status, nHolvar100::kOutOfMemory));
  for (std::uint8_t byte : _infoBlock) block.push_back(byte);
}

void tBaseQBayCalibrationDataRetriever::captureChannelAttributes(nArbo200::iChannelExpert* channel,
                                                                 tCalibrationContext& context, tStatus2& status) {
  using nRetrieverDetail::findChannelAttribute;
  if (status.isFatal() || channel == nullptr) return;
  // Each attribute is asked for with a status of its own: what the channel lacks stays out.
  auto refreshed = [](auto* attribute, tStatus2& own) {
    if (attribute != nullptr) attribute->refresh(own);
    return attribute != nullptr && own.isNotFatal();
  };
  for (std::uint32_t id :
       {keys::kLowerLimit, keys::kUpperLimit, keys::kOutputLowerLimit, keys::kOutputUpperLimit, std::uint32_t{6194}}) {
    // Declared inside the loop, so an attribute the channel lacks does not spoil the ones asked
    // for after it. The context's setters use the caller's status, because a value that can't be
    // kept is a real failure.
    tStatus2 own;
    auto* attribute = findChannelAttribute<double>(channel, id, own);
    if (refreshed(attribute, own)) context.setF64(id, attribute->coerced(), status);
  }
  {
    tStatus2 own;
    auto* attribute = findChannelAttribute<nArbo200::tString>(channel, keys::kChannelName, own);
    if (refreshed(attribute, own)) context.setWideString(keys::kChannelName, attribute->coerced().c_str(), status);
  }
  for (std::uint32_t id : {keys::kMeasurementType, keys::kBridgeConfiguration, keys::kWiring}) {
    tStatus2 own;
    auto* attribute = findChannelAttribute<std::int32_t>(channel, id, own);
    if (refreshed(attribute, own)) context.setI32(id, attribute->coerced(), status);
  }
}

// The context names one item: the channel's attributes say which channel setup is meant, and the
// coefficient id says which of its values. An offset and a gain therefore need a context each.
void tBaseQBayCalibrationDataRetriever::coefficientContext(nArbo200::iChannelExpert* channel, std::int32_t coefficient,
                                                           tCalibrationContext& context, tStatus2& status) {
  captureChannelAttributes(channel, context, status);
  context.setI32(keys::kCoefficient, coefficient, status);
}

void tBaseQBayCalibrationDataRetriever::selectSelfArea() noexcept {
  // The selection stays in the map until it is changed, so one call covers the reads that follow
  // it. Without a map nothing happens here, and locate reports the error.
  if (_contentMap != nullptr) _contentMap->contentSelector = nHolvar100::kSelfCalibrationArea;
}

// Returns a pointer into _image, valid until the image is resized or reloaded, or null with the
// reason in the status.
const std::uint8_t* tBaseQBayCalibrationDataRetriever::locate(const tCalibrationContext& context, std::uint32_t type,
                                                              tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (_image.size() == 0 || _contentMap == nullptr) {
    raiseStatus(status, nHolvar100::kEEPROMImageInvalid, kSource, __LINE__);
    return nullptr;
  }
  const nHolvar100::tQBayLocation at = _contentMap->locateCoefficient(context, status);
  if (status.isFatal()) return nullptr;
  const std::uint32_t width = nHolvar100::itemTypeWidth(type, status);
  if (status.isFatal()) return nullptr;
  // The stored length must match the width of the type the layout asks for. A 4-byte item read as
  // a 2-byte type would give a plausible but wrong number.
  if (at.length != width) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return nullptr;
  }
  // Stored positions are outside input: the item must lie inside the image.
  if (std::uint64_t{at.offset} + width > _image.size()) {
    // In a 4096-byte image, a 4-byte item at offset 4094 would end at 4098 and is refused. The sum
    // is formed in 64 bits, so a huge stored offset can't wrap around and pass.
    raiseStatus(status, nHolvar100::kEEPROMImageInvalid, kSource, __LINE__);
    return nullptr;
  }
  return _image.data() + at.offset;
}

namespace {
// Builds the value from the most significant byte down: 12 34 56 in hex becomes 0x123456. Width
// must be at most 4, or the leading bytes are shifted out.
std::uint32_t bigEndian(const std::uint8_t* bytes, std::uint32_t width) noexcept {
  std::uint32_t value = 0;
  for (std::uint32_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  return value;
}
// The bits are copied rather than converted: 0x3F800000 gives 1.0.
float floatOf(std::uint32_t bits) noexcept {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
}  // namespace

double tBaseQBayCalibrationDataRetriever::readCalibrationItem(const tCalibrationContext& context, double multiplier,
                                                              std::uint32_t type, tStatus2& status) {
  const std::uint8_t* bytes = locate(context, type, status);
  if (bytes == nullptr) return 0.0;
  // These widths have to agree with itemTypeWidth, against which locate has checked the stored
  // length.
  const std::uint32_t width = type == 2 || type == 5 ? 2 : type == 3 || type == 6 ? 3 : 4;
  const std::uint32_t bits = bigEndian(bytes, width);
  double value = 0.0;
  // Type 1 is a float, 2 to 4 are signed integers of 2, 3 and 4 bytes, and the rest are unsigned.
  // The bytes FF 38 are -200 as type 2 and 65336 as type 5; with a multiplier of 1e-6 the first
  // gives -0.0002.
  switch (type) {
    case 1:
      value = floatOf(bits);
      break;
    case 2:
    case 3:
    case 4:
      value = signExtend(bits, width);
      break;
    default:
      value = bits;
      break;
  }
  return value * multiplier;
}

// Finds the item as readCalibrationItem does but applies no multiplier, and returns the value as a
// 32-bit word.
std::uint32_t tBaseQBayCalibrationDataRetriever::readRawCalibrationItem(const tCalibrationContext& context,
                                                                        std::uint32_t type, tStatus2& status) {
  const std::uint8_t* bytes = locate(context, type, status);
  if (bytes == nullptr) return 0;
  const std::uint32_t width = type == 2 || type == 5 ? 2 : type == 3 || type == 6 ? 3 : 4;
  const std::uint32_t bits = bigEndian(bytes, width);
  if (type == 1) {
    // Toward zero into 64 bits, then the low word; a float beyond 64 bits has no value there.
    const double value = floatOf(bits);
    // The bound is 2^63. Converting a float of that size, an infinity or a NaN to a 64-bit integer
    // is undefined, so these give 0. A value of -1.5 passes, is cut to -1 and returns 0xFFFFFFFF.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2233720368547758e18) return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
  }
  // Type 4 needs no extension because it already fills the word; types 5 and 6 keep zeros in the
  // upper bits.
  if (type == 2 || type == 3) return static_cast<std::uint32_t>(signExtend(bits, width));
  return bits;
}

void tBaseQBayCalibrationDataRetriever::appendNominalCoefficients(nArbo200::tVector<double>& coefficients,
                                                                  nArbo200::iChannelExpert* channel, tStatus2& status) {
  double lower = 0.0, upper = 0.0;
  if (!readChannelAttribute(channel, keys::kLowerLimit, lower, status, kSource, __LINE__) ||
      !readChannelAttribute(channel, keys::kUpperLimit, upper, status, kSource, __LINE__))
    return;
  const std::uint32_t bits = codeBits(resolutionOf(_deviceRecord));
  // Spreads the channel's limits over all codes. For -10 V to 10 V and 16 bits the gain is 20 /
  // 65535, about 0.000305 V a code, and the bipolar offset below is -32768 times that, about -10
  // V.
  double gain = (upper - lower) / (std::ldexp(1.0, static_cast<int>(bits)) - 1.0);
  double offset = 0.0;
  if (aiBipolar(_deviceRecord) && lower < 0.0 && _simulated == 0)
    offset = -std::ldexp(1.0, static_cast<int>(bits) - 1) * gain;
  // Done after the offset, which is worked out with the gain per unshifted code. Dividing earlier
  // would shrink the offset as well.
  gain /= alignmentDivisor(_deviceRecord);
  append(coefficients, offset, gain, status);
}

// -------------------------------------------------------------- retrievers

void tBaseQBay_AICalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                                  nArbo200::iChannelExpert* channel, tStatus2& status) {
  if (status.isFatal()) return;
  // Has to come before the layout and the item reads, since a simulated device has no image to
  // read from.
  if (simulated() != 0) return appendNominalCoefficients(coefficients, channel, status);
  const auto* layout = aiLayout(deviceRecord());
  if (layout == nullptr) return static_cast<void>(raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__));
  const tMultipliers m = multipliers(layout->gainExponent, layout->offsetExponent, layout->offsetSign);
  tCalibrationContext offsetContext, gainContext;
  coefficientContext(channel, items::kOffset, offsetContext, status);
  coefficientContext(channel, items::kGain, gainContext, status);
  selectSelfArea();
  double offset = readCalibrationItem(offsetContext, m.offset, layout->offsetType, status);
  double gain = readCalibrationItem(gainContext, m.gain, layout->gainType, status);
  // One check covers both reads: a failed read gives 0.0, and that must not reach the caller as a
  // coefficient.
  if (status.isFatal()) return;
  const std::uint32_t bits = codeBits(resolutionOf(deviceRecord()));
  // Moves the zero point by half the code range. With 16 bits, a gain of 0.0003 and an offset of
  // 0.001, the new offset is 0.001 - 9.8304 = -9.8294, so code 32768 gives 0.001 again. It needs
  // the gain before the alignment division.
  if (aiBipolar(deviceRecord())) offset -= std::ldexp(1.0, static_cast<int>(bits) - 1) * gain;
  gain /= alignmentDivisor(deviceRecord());
  append(coefficients, offset, gain, status);
}

void tQBay_AIHardwareCalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                                      nArbo200::iChannelExpert* channel,
                                                                      tStatus2& status) {
  if (status.isFatal()) return;
  // Scaling uses the nominal line here; the stored offset and gain leave as raw words through
  // getHardwareCoefficients.
  appendNominalCoefficients(coefficients, channel, status);
}

void tQBay_AIHardwareCalibrationDataRetriever::getHardwareCoefficients(nArbo200::iChannelExpert* channel,
                                                                       nArbo200::tVector<std::uint32_t>& words,
                                                                       tStatus2& status) {
  if (status.isFatal()) return;
  // Cleared at the start, so a return before the words are added leaves an empty vector and not
  // those of an earlier channel.
  words.clear();
  auto add = [&](std::uint32_t a, std::uint32_t b) {
    if (!words.push_back(a) || !words.push_back(b)) storeStatus(status, nHolvar100::kOutOfMemory);
  };
  // A simulated device gets a pair of zeros, so the caller still finds an offset word and a gain
  // word.
  if (simulated() != 0) return add(0, 0);
  const auto* layout = aiLayout(deviceRecord());
  if (layout == nullptr) return static_cast<void>(raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__));
  if (layout->kind == 1) {
    nArbo200::tString name;
    if (!readChannelAttribute(channel, keys::kChannelName, name, status, kSource, __LINE__)) return;
    // With layout kind 1, a channel whose name contains this text gets no words, and the status
    // stays without an error.
    if (name.find(nArbo200::tString(u"/_cjtemp")) != nArbo200::tString::npos) return;
  }
  std::uint32_t unused = 0;
  // The value is not used, but the read has to succeed: a channel where it fails ends here without
  // words.
  if (!readChannelAttribute(channel, 10748, unused, status, kSource, __LINE__)) return;
  tCalibrationContext offsetContext, gainContext;
  coefficientContext(channel, items::kOffset, offsetContext, status);
  coefficientContext(channel, items::kGain, gainContext, status);
  selectSelfArea();
  const std::uint32_t offset = readRawCalibrationItem(offsetContext, layout->offsetType, status);
  const std::uint32_t gain = readRawCalibrationItem(gainContext, layout->gainType, status);
  // The pair is added only when both reads succeeded, offset first.
  if (status.isNotFatal()) add(offset, gain);
}

void tQBay_ZCalCalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                                nArbo200::iChannelExpert* channel, tStatus2& status) {
  if (status.isFatal()) return;
  if (simulated() != 0) return appendNominalCoefficients(coefficients, channel, status);
  nArbo200::tString name;
  std::int32_t measurement = 0;
  if (!readChannelAttribute(channel, keys::kChannelName, name, status, kSource, __LINE__) ||
      !readChannelAttribute(channel, keys::kMeasurementType, measurement, status, kSource, __LINE__))
    return;
  const auto* layout = aiLayout(deviceRecord());
  if (layout == nullptr) return static_cast<void>(raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__));
  const tMultipliers m = multipliers(layout->gainExponent, layout->offsetExponent, layout->offsetSign);
  tCalibrationContext base;
  // The attributes are captured once and copied for each of the four terms, which differ only in
  // their coefficient id.
  captureChannelAttributes(channel, base, status);
  base.setI32(keys::kPolynomial, 14681, status);
  double a[4] = {};
  for (std::uint32_t k = 0; k < 4; ++k) {
    tCalibrationContext term(base);
    // A copy constructor can't return a status, so a copy that ran out of memory has to be asked
    // for it.
    if (term.allocationFailed()) storeStatus(status, nHolvar100::kOutOfMemory);
    // The ids count down from the offset's: k = 0 is the constant term, and k = 1 to 3 are the
    // next three ids below it, for the first to third power.
    term.setI32(keys::kCoefficient, static_cast<std::int32_t>(items::kOffset - k), status);
    selectSelfArea();
    a[k] = readCalibrationItem(term, 1.0, layout->zcalType, status);
  }
  // Fresh contexts without the polynomial attribute, so these two reads ask for the plain offset
  // and gain and not for polynomial terms.
  tCalibrationContext offsetContext, gainContext;
  coefficientContext(channel, items::kOffset, offsetContext, status);
  coefficientContext(channel, items::kGain, gainContext, status);
  const double offset = readCalibrationItem(offsetContext, m.offset, layout->offsetType, status);
  const double gain = readCalibrationItem(gainContext, m.gain, layout->gainType, status);
  if (status.isFatal()) return;
  // Puts the polynomial inside the linear correction: gain x (a0 + a1 x + a2 x^2 + a3 x^3) +
  // offset. The offset therefore goes into the constant term alone. With a0 = 0.5, a1 = 3, gain 2
  // and offset 0.1, the first two results are 1.1 and 6.
  if (!coefficients.push_back(a[0] * gain + offset) || !coefficients.push_back(a[1] * gain) ||
      !coefficients.push_back(a[2] * gain) || !coefficients.push_back(a[3] * gain))
    storeStatus(status, nHolvar100::kOutOfMemory);
}

void tK405CalibrationDataRetriever::captureChannelAttributes(nArbo200::iChannelExpert* channel,
                                                             tCalibrationContext& context, tStatus2& status) {
  // The common attributes go in first; the timing mode is added to them. A channel without it, or
  // one where it can't be refreshed, keeps the common set and raises no error.
  tBaseQBayCalibrationDataRetriever::captureChannelAttributes(channel, context, status);
  if (status.isFatal() || channel == nullptr) return;
  tStatus2 own;
  auto* timing = nRetrieverDetail::findChannelAttribute<std::int32_t>(channel, keys::kTimingMode, own);
  if (timing == nullptr) return;
  timing->refresh(own);
  if (own.isNotFatal()) context.setI32(keys::kTimingMode, timing->coerced(), status);
}

void tK405CalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                           nArbo200::iChannelExpert* channel, tStatus2& status) {
  if (status.isFatal()) return;
  // The vector may already hold coefficients of other channels. If it has two, this channel's
  // offset is at index 2, and that is the entry to correct.
  const std::size_t first = coefficients.size();
  appendNominalCoefficients(coefficients, channel, status);
  // The size check makes sure that something was appended before the entry is touched. With mode 0
  // the offset that was set has no effect.
  if (status.isNotFatal() && _offsetMode != 0 && coefficients.size() > first) coefficients[first] -= _offset;
}

// Like setOffset, ignored while the status holds an error, so the earlier setting stays.
void tK405CalibrationDataRetriever::setOffsetMode(std::uint32_t mode, tStatus2& status) {
  if (status.isNotFatal()) _offsetMode = mode;
}
void tK405CalibrationDataRetriever::setOffset(double offset, tStatus2& status) {
  if (status.isNotFatal()) _offset = offset;
}

void tBaseQBay_AOCalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                                  nArbo200::iChannelExpert* channel, tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription* ao = deviceRecord() != nullptr ? deviceRecord()->ao : nullptr;
  if (simulated() != 0) {
    double range = 0.0;
    if (!readChannelAttribute(channel, std::uint32_t{6194}, range, status, kSource, __LINE__)) return;
    // The attribute gives one side of a bipolar range. For 10 V and 16 bits the span is 20 V,
    // which makes 65536 / 20 = 3276.8 codes a volt.
    if (ao != nullptr && ao->bipolarFlag != 0) range *= 2.0;
    const int bits = ao != nullptr ? static_cast<int>(ao->resolutionBits) : 0;
    append(coefficients, 0.0, std::ldexp(1.0, bits) / range, status);
    return;
  }
  const auto* layout = aoLayout(deviceRecord());
  if (layout == nullptr) return static_cast<void>(raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__));
  const tMultipliers m = multipliers(layout->gainExponent, layout->offsetExponent, layout->offsetSign);
  tCalibrationContext offsetContext, gainContext;
  coefficientContext(channel, items::kOffset, offsetContext, status);
  coefficientContext(channel, items::kGain, gainContext, status);
  selectSelfArea();
  const double offset = readCalibrationItem(offsetContext, m.offset, layout->offsetType, status);
  // The gain is not read after a failed offset read; the 0.0 used in its place leads into the
  // branch below.
  double gain = status.isNotFatal() ? readCalibrationItem(gainContext, m.gain, layout->gainType, status) : 0.0;
  if (status.isFatal() || gain == 0.0) {
    // The warning is raised only on a status with no code, so an earlier error or warning is not
    // replaced. The gain of 1.0 keeps the divisions below defined, and a pair is appended even
    // after a failed read.
    if (status.getCode() == 0) raiseStatus(status, kZeroGainWarning, kSource, __LINE__);
    gain = 1.0;
  }
  // Output runs from value to code, so the stored line is inverted: code = value / gain - offset /
  // gain. An offset of 0.02 and a gain of 0.0004 give -50 and 2500.
  append(coefficients, -offset / gain, 1.0 / gain, status);
}

}  // namespace nHoldex100
