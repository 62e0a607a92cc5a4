/*
 * Lets an accessory sit between a device and its user without altering a signal: attribute, export
 * and channel calls go on to the parent expert, and just four wiring attributes are answered here.
 * createChannel first has the parent build its channel, then wraps that in a
 * tConnectionChannelExpert which the device expert deletes at the end. A channel fills its wiring
 * attributes lazily, at the first query for one of them, by reading the parent's texts and
 * translating them through the accessory record. That works only after initialize and
 * setParentExpert have supplied the configuration, the parent and the device description.
 */
#include "experts/accessories/connectionExperts.h"

#include <string>
#include <string_view>

#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "runtime/core/codePage.h"
#include "runtime/core/numberParsing.h"
#include "runtime/core/status.h"
#include "runtime/core/textFormatting.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tConnectionDeviceExpert, "nHoldex100::tConnectionDeviceExpert");

namespace {

using nArbo200::tString;
using nHolvar100::kOutOfMemory;
using nHolvar100::storeStatus;
using nWenda100::tStatus2;

// The length below leaves out the terminating zero and must change together with this text.
constexpr char16_t kGroundPrefix[] = u"AIGND/";
constexpr std::size_t kGroundPrefixLength = 6;

// The size test comes first so that the comparison never reads past the end of a short value:
// "AIGND" has five characters and is refused, "AIGND/3" passes.
bool startsWithGround(const tString& value) noexcept {
  return value.size() >= kGroundPrefixLength && nZundes100::tLocaleConsideringWideStringComparitor::compare(
                                                    value.c_str(), value.c_str() + kGroundPrefixLength, kGroundPrefix,
                                                    kGroundPrefix + kGroundPrefixLength) == 0;
}

// Zero is also what a failed conversion returns, so a caller has to look at the status to tell it
// from a real 0.
std::int32_t parseWide(const tString& text, tStatus2& status) {
  std::string narrow;
  nHolvar100::toNarrowString(text, narrow, status);
  return status.isFatal() ? 0 : nHolvar100::nQVGarrow_1_0::parseSigned(narrow.c_str());
}

// Replaces the coerced value only when it differs (case counts).
void replaceCoerced(nArbo200::tAttribute<tString>& attribute, std::u16string_view value, tStatus2& status) {
  // This compares the characters exactly, and an equal value leaves the attribute untouched, which
  // makes a repeated fill harmless.
  if (status.isFatal() || attribute.coerced().view() == value) return;
  const tString copy(value);
  // The copy is checked before it is stored, so running out of memory leaves the previous coerced
  // value in place.
  if (copy.allocationFailed()) return (void)storeStatus(status, kOutOfMemory);
  attribute.setCoercedValue(copy, status);
}

// The widened text of a numbered name, or false when the table has none.
bool lookUpNumberedName(const tNumberedNameTable& table, const tString& number, std::u16string& text,
                        tStatus2& status) {
  // A negative number wraps in the cast, -1 becoming 4294967295, and is then looked up like any
  // other. False covers both a missing entry and a failed conversion; the status separates the
  // two.
  const std::int32_t n = parseWide(number, status);
  const tNumberedName* found = status.isFatal() ? nullptr : findNumberedName(table, static_cast<std::uint32_t>(n));
  if (found == nullptr) return false;
  nHolvar100::nQVGarrow_1_0::toWideString(found->name, text, status);
  return status.isNotFatal();
}

}  // namespace

// The four wiring attributes in their order.
struct tConnectionChannelExpert::tWiringAttributes {
  HOLVARU_PLATFORM_ALLOCATED;
  tText terminal{kAttrAccessoryTerminal};
  tText ground{kAttrAccessoryGroundTerminal};
  tText secondTerminal{kAttrAccessorySecondTerminal};
  tText name{kAttrAccessoryName};

  // The pointers lead into this object, so they stay valid just as long as the channel expert that
  // owns it.
  tText* find(nArbo200::tAttributeID id) noexcept {
    switch (id) {
      case kAttrAccessoryTerminal:
        return &terminal;
      case kAttrAccessoryGroundTerminal:
        return &ground;
      case kAttrAccessorySecondTerminal:
        return &secondTerminal;
      case kAttrAccessoryName:
        return &name;
      default:
        return nullptr;
    }
  }
};

// The wiring attributes are not allocated here but at the first query, so a channel that nobody
// asks about its accessory never pays for them.
tConnectionChannelExpert::tConnectionChannelExpert(nArbo200::iTaskFacade* taskFacade, nArbo200::iChannelExpert* parent,
                                                   const tString& channelName, std::uint32_t accessoryProductID,
                                                   const nHolvar100::tDeviceDescription* device,
                                                   tStatus2& status) noexcept
    : tChannelExpert(channelName, taskFacade, parent, status),
      _device(device),
      _accessoryProductID(accessoryProductID) {}

// This has to stay in the source file: the header only declares tWiringAttributes, and deleting an
// incomplete type would not run its destructor.
tConnectionChannelExpert::~tConnectionChannelExpert() { delete _wiring; }

// A query that names a channel goes straight to the parent, even for the four accessory
// attributes; only the overload without a name looks into _wiring.
nArbo200::iAttribute* tConnectionChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                         const tString& channelName, tStatus2& status) {
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  if (status.isFatal() || parent == nullptr) return nullptr;
  return parent->queryChannelAttributePtr(id, channelName, status);
}

nArbo200::iAttribute* tConnectionChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  switch (id) {
    case kAttrAccessoryName:
    case kAttrAccessoryTerminal:
    case kAttrAccessoryGroundTerminal:
    case kAttrAccessorySecondTerminal:
      // The flag stays 0 until a fill has succeeded completely, so after an unknown accessory or
      // an error the next query tries again.
      if (_attributesReady == 0) ensureWiringAttributes(status);
      // When the accessory is unknown but no error occurred, the attribute is still returned and
      // holds its empty default.
      return status.isFatal() || _wiring == nullptr ? nullptr : _wiring->find(id);
    default:
      break;
  }
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  return parent == nullptr ? nullptr : parent->queryChannelAttributePtr(id, status);
}

void tConnectionChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isNotFatal() && getParentChannelExpert() != nullptr)
    getParentChannelExpert()->exportChannelAttributes(writer, status);
}

// Null with an untouched status says that this expert itself offers no interface, which is not an
// error.
nTrell100::tObject* tConnectionChannelExpert::queryChannelExpertInterface(const nTrell100::tClassID&, tStatus2&) {
  return nullptr;
}

// Fetches one of the parent's attributes as text, refreshed so that its coerced value can be read
// at once. Null always comes with a fatal status or one stored here, and an error the parent
// reported is kept rather than overwritten by kWrongObjectClass.
tConnectionChannelExpert::tText* tConnectionChannelExpert::parentText(nArbo200::tAttributeID id, tStatus2& status) {
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  nArbo200::iAttribute* answer = parent != nullptr ? parent->queryChannelAttributePtr(id, status) : nullptr;
  if (status.isFatal()) return nullptr;
  tText* text = nTrell100::cast<tText>(answer);
  if (text == nullptr) {
    storeStatus(status, nHolvar100::kWrongObjectClass);
    return nullptr;
  }
  text->refresh(status);
  return status.isFatal() ? nullptr : text;
}

void tConnectionChannelExpert::ensureWiringAttributes(tStatus2& status) {
  if (status.isFatal()) return;
  // Allocated once and kept over later attempts, so pointers handed out earlier by a query remain
  // valid when a fill is repeated.
  if (_wiring == nullptr) {
    _wiring = new (std::nothrow) tWiringAttributes();
    if (_wiring == nullptr) return (void)storeStatus(status, kOutOfMemory);
    // Each attribute gets its owner and an empty default before any early return below, because a
    // query may hand it out even if the fill stops there.
    for (tText* a : {&_wiring->terminal, &_wiring->ground, &_wiring->secondTerminal, &_wiring->name}) {
      a->setOwner(getTaskFacade());
      a->setDefaultValue(tString(), status);
    }
  }
  _accessory = findAccessory(_accessoryProductID, _device, status);
  // Returning without an error leaves _attributesReady at 0, so the accessory is looked up again
  // at the next query.
  if (_accessory == nullptr || _accessory->connection == 0 || status.isFatal()) return;

  // A name the parent already reports wins, so with stacked accessories the one nearest the device
  // is named; the record's own name is used only when the parent's is empty.
  if (tText* parentName = parentText(kAttrAccessoryName, status)) {
    const tString& value = parentName->coerced();
    if (value.compare(u"") != 0) {
      _wiring->name.setDefaultValue(value, status);
    } else {
      const tString name(_accessory->name);
      if (name.allocationFailed()) storeStatus(status, kOutOfMemory);
      _wiring->name.setDefaultValue(name, status);
    }
  }
  fillTerminals(status);
  fillGroundTerminal(status);
  // Set last, so that a failure in any of the steps above causes the whole fill to run again.
  if (status.isNotFatal()) _attributesReady = 1;
}

void tConnectionChannelExpert::fillTerminals(tStatus2& status) {
  // Both texts are fetched before either is written, so a failure in one leaves both attributes as
  // they were.
  tText* terminal = parentText(kAttrAccessoryTerminal, status);
  tText* second = parentText(kAttrAccessorySecondTerminal, status);
  if (terminal == nullptr || second == nullptr || status.isFatal()) return;
  // Without a name table the parent's terminal is copied as it is. With one, its text is read as a
  // number and replaced by the name listed for it; a number the table lacks leaves the attribute
  // unchanged. The second terminal is never translated.
  if (_accessory->numberedNames == nullptr) {
    replaceCoerced(_wiring->terminal, terminal->coerced().view(), status);
  } else if (std::u16string text; lookUpNumberedName(*_accessory->numberedNames, terminal->coerced(), text, status)) {
    replaceCoerced(_wiring->terminal, text, status);
  }
  replaceCoerced(_wiring->secondTerminal, second->coerced().view(), status);
}

// Chooses between three sources: a text such as "AIGND/3" is an index into the accessory's pins,
// any other text is a number for the name table, and without such a table it is copied.
void tConnectionChannelExpert::fillGroundTerminal(tStatus2& status) {
  tText* parentGround = parentText(kAttrAccessoryGroundTerminal, status);
  if (parentGround == nullptr || status.isFatal()) return;
  const tString& value = parentGround->coerced();
  if (startsWithGround(value)) {
    // Only the part behind the prefix is parsed: "AIGND/3" leaves "3", so n is 3 and pins[3] is
    // reported.
    const std::int32_t n = parseWide(tString(value.view().substr(kGroundPrefixLength)), status);
    // A position outside the pin array (or a record without one) keeps the
    // device's terminal as it is.
    if (_accessory->pins == nullptr || n < 0 || static_cast<std::uint32_t>(n) >= _accessory->pinArrayLength)
      return replaceCoerced(_wiring->ground, value.view(), status);
    const std::int32_t pin = _accessory->pins[n];
    // Twelve characters hold the longest case, "-2147483648" with eleven, plus the terminating
    // zero.
    char digits[12];
    char* text = digits;
    if (pin < 0) *text++ = '-';
    // The magnitude is formed in unsigned arithmetic because negating the smallest 32-bit value
    // would overflow. For -5 the cast gives 4294967291, and 0 minus that wraps to 5.
    nHolvar100::nQVGarrow_1_0::formatUnsignedDecimal(
        text, pin < 0 ? 0u - static_cast<std::uint32_t>(pin) : static_cast<std::uint32_t>(pin));
    std::u16string wide;
    nHolvar100::nQVGarrow_1_0::toWideString(digits, wide, status);
    return replaceCoerced(_wiring->ground, wide, status);
  }
  if (_accessory->numberedNames == nullptr) return replaceCoerced(_wiring->ground, value.view(), status);
  if (std::u16string text; lookUpNumberedName(*_accessory->numberedNames, value, text, status))
    replaceCoerced(_wiring->ground, text, status);
}

// ------------------------------------------------------------------ device expert

void disableParentChannel(nArbo200::iDeviceExpert* parent, const tString& channelName, tStatus2& status) {
  if (parent == nullptr) return;
  // The parent gets a fresh status so that the channel is disabled there even if the caller's
  // status is already fatal; the outcome is merged afterwards.
  tStatus2 own;
  parent->disableChannel(channelName, own);
  nHolvar100::mergeStatus(status, own);
}

// Only the channels are deleted here; the parent and the children are plain references to experts
// owned elsewhere.
tConnectionDeviceExpert::~tConnectionDeviceExpert() {
  for (tConnectionChannelExpert* channel : _channels) delete channel;
}

nTrell100::tObject* tConnectionDeviceExpert::queryExpertInterface(const nTrell100::tClassID& wanted, tStatus2&) {
  // Class IDs are compared by address, so only the one object that iCapsProvider::classID()
  // returns matches.
  if (&wanted != &iCapsProvider::classID()) return nullptr;
  return static_cast<iCapsProvider*>(this);
}

nArbo200::iAttribute* tConnectionDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, const tString&,
                                                                       tStatus2& status) {
  // The host's name is not passed on: the parent answers for the device.
  return queryDeviceAttributePtr(id, status);
}

nArbo200::iAttribute* tConnectionDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal() || _parent == nullptr) return nullptr;
  return _parent->queryDeviceAttributePtr(id, status);
}

// Only stores its arguments; the product number is read from the configuration later, whenever a
// channel is created.
void tConnectionDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                                         tStatus2&) {
  _taskFacade = &facade;
  _configuration = ItessaObjectEZPtr(configuration);
}

void tConnectionDeviceExpert::setParentExpert(nArbo200::iDeviceExpert* parent, tStatus2& status) {
  if (status.isFatal()) return;
  if (parent == nullptr) return (void)storeStatus(status, nHolvar100::kNullPointer);
  _parent = parent;
  // The device description comes through the parent's iCapsProvider. As this class offers the same
  // interface, a further accessory on top of it receives the same description.
  auto* caps = nTrell100::cast<iCapsProvider>(parent->queryExpertInterface(iCapsProvider::classID(), status));
  if (status.isFatal()) return;
  if (caps == nullptr) return (void)storeStatus(status, nHolvar100::kWrongObjectClass);
  _device = caps->getCaps();
}

void tConnectionDeviceExpert::addChildExpert(nArbo200::iDeviceExpert* child, tStatus2& status) {
  if (status.isFatal()) return;
  if (!_children.push_back(child)) storeStatus(status, kOutOfMemory);
}

nArbo200::iChannelExpert* tConnectionDeviceExpert::createChannel(
    const tString& channelName, const nArbo200::tPhysicalChannelConfigurationItr& where, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (_parent == nullptr) return storeStatus(status, nHolvar100::kNullPointer), nullptr;
  // The parent's channel must exist first because the new expert wraps it. The iterator moves on
  // to the parent's entry, so each level of a stack sees its own part of the physical
  // configuration.
  nArbo200::iChannelExpert* parentChannel =
      _parent->createChannel(channelName, where.getParentPhysicalChannelConfigurationItr(status), status);
  if (status.isFatal()) return nullptr;
  if (parentChannel == nullptr) return storeStatus(status, nHolvar100::kNullPointer), nullptr;

  const std::uint32_t product = getObjectPropertyU32(_configuration, kPropertyProductNumber, status.statusWord());
  auto* channel =
      new (std::nothrow) tConnectionChannelExpert(_taskFacade, parentChannel, channelName, product, _device, status);
  // The allocation result is not tested here: a null channel is passed on to adoptChildChannel
  // together with the status.
  return adoptChildChannel(_parent, parentChannel, channel, _channels, channelName, status);
}

void tConnectionDeviceExpert::disableChannel(const tString& channelName, tStatus2& status) {
  disableChildChannel(_parent, _channels, channelName, status);
}

void tConnectionDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (_parent != nullptr) _parent->exportDeviceAttributes(writer, status);
}

// These three phases do nothing for a pass-through accessory, and they are not forwarded to the
// parent or the children.
void tConnectionDeviceExpert::analyzeChannels(tStatus2&) {}
void tConnectionDeviceExpert::analyzeTiming(tStatus2&) {}
void tConnectionDeviceExpert::compile(tStatus2&) {}

}  // namespace nHoldex100
