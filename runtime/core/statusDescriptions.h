#pragma once
// Descriptions the module attaches to raised statuses: report tags and items, conflicting attributes,
// discrete and continuous range errors, and the device GUID.

#include <cstdint>
#include <string>
#include <vector>

#include "nPavo110/statusDescriptionDeviceGUID.h"
#include "nTrell100/guid.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"

namespace nHolvar100::nQVGarrow_1_0 {

using tAttributeID = std::uint32_t;

// Report tags the module fills.
inline constexpr std::int32_t kTagChannelName = 0;
inline constexpr std::int32_t kTagDeviceName = 1;
inline constexpr std::int32_t kTagAllowedValues = 19;
inline constexpr std::int32_t kTagConflictingValue = 25;
inline constexpr std::int32_t kTagRejectedValue = 36;
inline constexpr std::int32_t kTagAttributeID = 43;
inline constexpr std::int32_t kTagAttributeValue = 83;
inline constexpr std::int32_t kTagMaximum = 115;
inline constexpr std::int32_t kTagMinimum = 116;
inline constexpr std::int32_t kTagCustomScaleName = 145;
inline constexpr std::int32_t kTagDocumentationKey = 435;

using nWenda100::tStatus2;
using nWenda100::tStatus2Description;

// A GUID's digits without braces: "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", in either case.
std::u16string guidText(const nTrell100::tGUID& guid, bool upperCase);
// A GUID as reports show it: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::u16string guidReportText(const nTrell100::tGUID& guid);

void addEnumReportItem(std::int32_t tag, tAttributeID attribute, std::int32_t value, tStatus2Description& description,
                       tStatus2& status);
void addEnumListReportItem(tAttributeID attribute, const std::vector<std::int32_t>& values,
                           tStatus2Description& description, tStatus2& status);
// A negative value has no enumeration name: it is reported as a plain u32.
void addEnumValueReportItem(tAttributeID attribute, std::int32_t value, tStatus2Description& description,
                            tStatus2& status);
void addStringReportItem(std::int32_t tag, std::u16string value, tStatus2Description& description, tStatus2& status);
void addDoubleReportItem(std::int32_t tag, double value, tStatus2Description& description, tStatus2& status);
void addDoubleListReportItem(const std::vector<double>& values, tStatus2Description& description, tStatus2& status);
void addWideStringListReportItem(const std::vector<std::u16string>& values, tStatus2Description& description,
                                 tStatus2& status);

// Builder of report items; failures inside the platform land in its own
// status, which lives and dies with the description.
class tGenericStatusDescription : public tStatus2Description {
 public:
  tGenericStatusDescription() = default;
  tGenericStatusDescription(const tGenericStatusDescription&) = delete;
  tGenericStatusDescription& operator=(const tGenericStatusDescription&) = delete;
  ~tGenericStatusDescription() override { _ownStatus.releaseDetail(); }

  void addEnumItem(std::int32_t tag, tAttributeID attribute, std::int32_t value);
  void addIntegerItem(std::int32_t tag, std::uint32_t value);
  void addU64Item(std::int32_t tag, std::uint64_t value);
  void addPropertyIDItem(std::int32_t tag, tAttributeID attribute);
  void addEnumAttributeItems(tAttributeID attribute, std::int32_t value);
  void addStringAttributeItems(tAttributeID attribute, const std::u16string& value);
  void addStringItem(std::int32_t tag, const std::u16string& value);
  // Item 1, the device, as the text of its GUID ("{XXXXXXXX-...}").
  void addDeviceItem(const nTrell100::tGUID& deviceGUID);

  const tStatus2& ownStatus() const noexcept { return _ownStatus; }
  tStatus2& ownStatus() noexcept { return _ownStatus; }

 protected:
  tStatus2 _ownStatus;
};

// Two or more attribute settings that cannot be combined: one addAttribute*
// per attribute, then the code is raised with the description.
class tConflictingAttributesStatusDescription : public tStatus2Description {
 public:
  tConflictingAttributesStatusDescription() = default;
  tConflictingAttributesStatusDescription(const tConflictingAttributesStatusDescription&) = delete;
  tConflictingAttributesStatusDescription& operator=(const tConflictingAttributesStatusDescription&) = delete;
  ~tConflictingAttributesStatusDescription() override { _ownStatus.releaseDetail(); }

  void addAttributeEnum(tAttributeID attribute, std::int32_t value);
  void addAttributeU32(tAttributeID attribute, std::uint32_t value);
  void addAttributeF64(tAttributeID attribute, double value);
  void addAttributeU64(tAttributeID attribute, std::uint64_t value);
  void addAttributeString(tAttributeID attribute, const std::u16string& value);

 private:
  tStatus2 _ownStatus;
};

template <class T>
class tDiscreteRangeErrorDescription;

template <>
class tDiscreteRangeErrorDescription<long> : public tGenericStatusDescription {
 public:
  tDiscreteRangeErrorDescription(const long& value, tAttributeID attribute, const std::vector<long>& allowed,
                                 tStatus2& status);
};

template <>
class tDiscreteRangeErrorDescription<double> : public tGenericStatusDescription {
 public:
  tDiscreteRangeErrorDescription(const double& value, tAttributeID attribute, const std::vector<double>& allowed,
                                 tStatus2& status);
};

// The strings are reported as plain wide strings; one whose allocation
// failed is reported empty, with no error of its own.
template <>
class tDiscreteRangeErrorDescription<nZundes100::tCaseInsensitiveBasicString> : public tGenericStatusDescription {
 public:
  using tString = nZundes100::tCaseInsensitiveBasicString;
  tDiscreteRangeErrorDescription(const tString& value, tAttributeID attribute, const tSafeVector<tString>& allowed,
                                 tStatus2& status);
  tDiscreteRangeErrorDescription(const tString& value, tAttributeID attribute, const std::vector<tString>& allowed,
                                 tStatus2& status);

 private:
  void addItems(const tString& value, tAttributeID attribute, const tString* allowed, std::size_t count,
                tStatus2& status);
};

template <class T>
class tContinuousRangeErrorDescription;

template <>
class tContinuousRangeErrorDescription<std::uint64_t> : public tGenericStatusDescription {
 public:
  tContinuousRangeErrorDescription(const std::uint64_t& value, tAttributeID attribute, const std::uint64_t& minimum,
                                   const std::uint64_t& maximum, tStatus2& status);
};

template <>
class tContinuousRangeErrorDescription<double> : public tGenericStatusDescription {
 public:
  tContinuousRangeErrorDescription(const double& value, tAttributeID attribute, const double& minimum,
                                   const double& maximum, tStatus2& status);
};

// Names the device a failure happened on. Safe to build where no caller's
// status can be touched: what the platform reports while building it lands
// in a status of its own, which is discarded.
class tDeviceGUIDStatusDescriptionISRSafe : public nPavo110::tStatus2DescriptionDeviceGUID {
 public:
  explicit tDeviceGUIDStatusDescriptionISRSafe(const nTrell100::tGUID& deviceGUID);
};

}  // namespace nHolvar100::nQVGarrow_1_0
