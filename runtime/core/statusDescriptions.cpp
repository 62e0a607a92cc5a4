#include "runtime/core/statusDescriptions.h"

namespace nHolvar100::nQVGarrow_1_0 {

using nWenda100::tEnumPropertyReportable;
using nWenda100::tIntrinsicTypeReportable;
using nWenda100::tPropertyIDReportable;

namespace {
// A status that lives for the full expression it is created in.
tStatus2& discardedStatus(tStatus2&& status) { return status; }

std::vector<std::int32_t> toI32(const std::vector<long>& values) {
  std::vector<std::int32_t> out;
  out.reserve(values.size());
  for (long v : values) out.push_back(static_cast<std::int32_t>(v));
  return out;
}
std::u16string plainCopy(const nZundes100::tCaseInsensitiveBasicString& text) {
  return text.allocationFailed() ? std::u16string() : text.toU16String();
}
}  // namespace

void addEnumReportItem(std::int32_t tag, tAttributeID attribute, std::int32_t value, tStatus2Description& description,
                       tStatus2& status) {
  description.addReportItem(tag, tEnumPropertyReportable(attribute, value), status);
}

void addEnumListReportItem(tAttributeID attribute, const std::vector<std::int32_t>& values,
                           tStatus2Description& description, tStatus2& status) {
  description.addReportItem(kTagAllowedValues, tEnumPropertyReportable(attribute, values), status);
}

void addEnumValueReportItem(tAttributeID attribute, std::int32_t value, tStatus2Description& description,
                            tStatus2& status) {
  if (value >= 0) {
    description.addReportItem(kTagAttributeValue, tEnumPropertyReportable(attribute, value), status);
  } else {
    description.addReportItem(kTagAttributeValue,
                              tIntrinsicTypeReportable<std::uint32_t>(static_cast<std::uint32_t>(value)), status);
  }
}

void addStringReportItem(std::int32_t tag, std::u16string value, tStatus2Description& description, tStatus2& status) {
  description.addReportItem(tag, tIntrinsicTypeReportable<std::u16string>(value), status);
}

void addDoubleReportItem(std::int32_t tag, double value, tStatus2Description& description, tStatus2& status) {
  description.addReportItem(tag, tIntrinsicTypeReportable<double>(value), status);
}

void addDoubleListReportItem(const std::vector<double>& values, tStatus2Description& description, tStatus2& status) {
  description.addReportItem(kTagAllowedValues, tIntrinsicTypeReportable<double>(values), status);
}

void addWideStringListReportItem(const std::vector<std::u16string>& values, tStatus2Description& description,
                                 tStatus2& status) {
  description.addReportItem(kTagAllowedValues, tIntrinsicTypeReportable<std::u16string>(values), status);
}

void tGenericStatusDescription::addEnumItem(std::int32_t tag, tAttributeID attribute, std::int32_t value) {
  addEnumReportItem(tag, attribute, value, *this, _ownStatus);
}
void tGenericStatusDescription::addIntegerItem(std::int32_t tag, std::uint32_t value) {
  addReportItem(tag, tIntrinsicTypeReportable<std::uint32_t>(value), _ownStatus);
}
void tGenericStatusDescription::addU64Item(std::int32_t tag, std::uint64_t value) {
  addReportItem(tag, tIntrinsicTypeReportable<std::uint64_t>(value), _ownStatus);
}
void tGenericStatusDescription::addPropertyIDItem(std::int32_t tag, tAttributeID attribute) {
  addReportItem(tag, tPropertyIDReportable(attribute), _ownStatus);
}
void tGenericStatusDescription::addEnumAttributeItems(tAttributeID attribute, std::int32_t value) {
  addPropertyIDItem(kTagAttributeID, attribute);
  addEnumItem(kTagAttributeValue, attribute, value);
}
void tGenericStatusDescription::addStringAttributeItems(tAttributeID attribute, const std::u16string& value) {
  addPropertyIDItem(kTagAttributeID, attribute);
  addStringItem(kTagAttributeValue, value);
}
void tGenericStatusDescription::addStringItem(std::int32_t tag, const std::u16string& value) {
  addStringReportItem(tag, value, *this, _ownStatus);
}

std::u16string guidText(const nTrell100::tGUID& guid, bool upperCase) {
  const char16_t* digits = upperCase ? u"0123456789ABCDEF" : u"0123456789abcdef";
  std::u16string text;
  auto put = [&text, digits](std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) text.push_back(digits[(value >> (4 * i)) & 0xF]);
  };
  put(guid.data1, 8);
  text.push_back(u'-');
  put(guid.data2, 4);
  text.push_back(u'-');
  put(guid.data3, 4);
  text.push_back(u'-');
  for (int i = 0; i < 8; ++i) {
    if (i == 2) text.push_back(u'-');
    put(guid.data4[i], 2);
  }
  return text;
}

// Appended piece by piece: gcc 12's optimiser misreads the concatenation's copies.
std::u16string guidReportText(const nTrell100::tGUID& guid) {
  std::u16string text(1, u'{');
  text += guidText(guid, true);
  text.push_back(u'}');
  return text;
}

void tGenericStatusDescription::addDeviceItem(const nTrell100::tGUID& deviceGUID) {
  addStringReportItem(kTagDeviceName, guidReportText(deviceGUID), *this, _ownStatus);
}

void tConflictingAttributesStatusDescription::addAttributeEnum(tAttributeID attribute, std::int32_t value) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), _ownStatus);
  addReportItem(kTagConflictingValue, tEnumPropertyReportable(attribute, value), _ownStatus);
}
void tConflictingAttributesStatusDescription::addAttributeU32(tAttributeID attribute, std::uint32_t value) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), _ownStatus);
  addReportItem(kTagConflictingValue, tIntrinsicTypeReportable<std::uint32_t>(value), _ownStatus);
}
void tConflictingAttributesStatusDescription::addAttributeF64(tAttributeID attribute, double value) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), _ownStatus);
  addReportItem(kTagConflictingValue, tIntrinsicTypeReportable<double>(value), _ownStatus);
}
void tConflictingAttributesStatusDescription::addAttributeU64(tAttributeID attribute, std::uint64_t value) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), _ownStatus);
  addReportItem(kTagConflictingValue, tIntrinsicTypeReportable<std::uint64_t>(value), _ownStatus);
}
void tConflictingAttributesStatusDescription::addAttributeString(tAttributeID attribute, const std::u16string& value) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), _ownStatus);
  addReportItem(kTagConflictingValue, tIntrinsicTypeReportable<std::u16string>(value), _ownStatus);
}

tDiscreteRangeErrorDescription<long>::tDiscreteRangeErrorDescription(const long& value, tAttributeID attribute,
                                                                     const std::vector<long>& allowed,
                                                                     tStatus2& status) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), status);
  addEnumReportItem(kTagRejectedValue, attribute, static_cast<std::int32_t>(value), *this, status);
  addEnumListReportItem(attribute, toI32(allowed), *this, status);
}

tDiscreteRangeErrorDescription<double>::tDiscreteRangeErrorDescription(const double& value, tAttributeID attribute,
                                                                       const std::vector<double>& allowed,
                                                                       tStatus2& status) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), status);
  addDoubleReportItem(kTagRejectedValue, value, *this, status);
  addDoubleListReportItem(allowed, *this, status);
}

tDiscreteRangeErrorDescription<nZundes100::tCaseInsensitiveBasicString>::tDiscreteRangeErrorDescription(
    const tString& value, tAttributeID attribute, const tSafeVector<tString>& allowed, tStatus2& status) {
  addItems(value, attribute, allowed.data(), allowed.size(), status);
}

tDiscreteRangeErrorDescription<nZundes100::tCaseInsensitiveBasicString>::tDiscreteRangeErrorDescription(
    const tString& value, tAttributeID attribute, const std::vector<tString>& allowed, tStatus2& status) {
  addItems(value, attribute, allowed.data(), allowed.size(), status);
}

void tDiscreteRangeErrorDescription<nZundes100::tCaseInsensitiveBasicString>::addItems(
    const tString& value, tAttributeID attribute, const tString* allowed, std::size_t count, tStatus2& status) {
  std::vector<std::u16string> plain;
  plain.reserve(count);
  for (std::size_t i = 0; i < count; ++i) plain.push_back(plainCopy(allowed[i]));
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), status);
  addStringReportItem(kTagRejectedValue, plainCopy(value), *this, status);
  addWideStringListReportItem(plain, *this, status);
}

tContinuousRangeErrorDescription<std::uint64_t>::tContinuousRangeErrorDescription(const std::uint64_t& value,
                                                                                  tAttributeID attribute,
                                                                                  const std::uint64_t& minimum,
                                                                                  const std::uint64_t& maximum,
                                                                                  tStatus2& status) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), status);
  addReportItem(kTagRejectedValue, tIntrinsicTypeReportable<std::uint64_t>(value), status);
  addReportItem(kTagMaximum, tIntrinsicTypeReportable<std::uint64_t>(maximum), status);
  addReportItem(kTagMinimum, tIntrinsicTypeReportable<std::uint64_t>(minimum), status);
}

tContinuousRangeErrorDescription<double>::tContinuousRangeErrorDescription(const double& value, tAttributeID attribute,
                                                                           const double& minimum, const double& maximum,
                                                                           tStatus2& status) {
  addReportItem(kTagAttributeID, tPropertyIDReportable(attribute), status);
  addDoubleReportItem(kTagRejectedValue, value, *this, status);
  addDoubleReportItem(kTagMaximum, maximum, *this, status);
  addDoubleReportItem(kTagMinimum, minimum, *this, status);
}

tDeviceGUIDStatusDescriptionISRSafe::tDeviceGUIDStatusDescriptionISRSafe(const nTrell100::tGUID& deviceGUID)
    : nPavo110::tStatus2DescriptionDeviceGUID(nTrell100::tGUID(deviceGUID), discardedStatus(tStatus2())) {}

}  // namespace nHolvar100::nQVGarrow_1_0
