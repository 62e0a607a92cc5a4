// Arbitrary configuration answers through the accessory code. The first byte
// picks the road: even bytes run a connection channel's wiring fill with the
// rest as the parent's ground terminal (after a two-byte product ID), odd
// bytes run the child-accessory mapper over a configuration the rest
// describes (device product, accessories, connectors, list elements, faults).
// Whatever comes, nothing reads past a table and every reference taken is
// given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "experts/accessories/childAccessoriesPhysicalChannelMapper.h"
#include "experts/accessories/connectionExperts.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "ferrouControl/hwConfiguration.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/deviceDescription.h"

namespace {

using nArbo200::tString;
using nWenda100::tStatus2;

// Passed by value, so each road continues from the byte after the one that chose it. Reading past
// the end gives zeros, which makes an input of any length a complete one.
struct tBytes {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t next() noexcept {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::uint16_t next16() noexcept { return static_cast<std::uint16_t>(next() | (next() << 8)); }
};

// The device expert below: one fake channel holding the four wiring attributes.
class tParent final : public virtual nArbo200::iDeviceExpert, public virtual nHoldex100::iCapsProvider {
 public:
  // The ID is a single static object because queryExpertInterface recognises a class by the
  // address of its ID, not by its text.
  TRELL_CLASS_ID() {
    static const nTrell100::tClassID id{"fuzzParent"};
    return id;
  }
  TRELL_CAST_CHAIN(tParent, nArbo200::iDeviceExpert, nHoldex100::iCapsProvider);
  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, tStatus2&) override {
    // Only the capabilities interface is offered; any other request gets null.
    return &wanted == &nHoldex100::iCapsProvider::classID() ? static_cast<nHoldex100::iCapsProvider*>(this) : nullptr;
  }
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID, const tString&, tStatus2&) override {
    return nullptr;
  }
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID, tStatus2&) override { return nullptr; }
  void initialize(nArbo200::iTaskFacade&, nFerro100::ItessaObject*, tStatus2&) override {}
  void setParentExpert(nArbo200::iDeviceExpert*, tStatus2&) override {}
  void addChildExpert(nArbo200::iDeviceExpert*, tStatus2&) override {}
  nArbo200::iChannelExpert* createChannel(const tString&, const nArbo200::tPhysicalChannelConfigurationItr&,
                                          tStatus2&) override {
    // Whatever name is asked for, the same member is handed out, so the attributes added to it
    // beforehand are there for the caller. It belongs to the parent and must not be deleted.
    return &channel;
  }
  void disableChannel(const tString&, tStatus2&) override {}
  void exportDeviceAttributes(nTrell100::iObjectWriter&, tStatus2&) override {}
  void analyzeChannels(tStatus2&) override {}
  void analyzeTiming(tStatus2&) override {}
  void compile(tStatus2&) override {}
  const nHolvar100::tDeviceDescription* getCaps() override { return device; }

  const nHolvar100::tDeviceDescription* device = nullptr;
  halmuControl::tFakeChannelExpert channel;
};

// Identifiers differ only in data1, so each kind of object needs its own number range: 1 for the
// device, 0x100 up for accessories, 0x200 up for their connections and 0x1000 up for list
// elements.
nTrell100::tGUID guid(std::uint32_t n) {
  nTrell100::tGUID g;
  g.data1 = n;
  g.data4[7] = 0x5A;
  return g;
}

// The count is tested before the objects are cleared, since clearing first would remove what is
// being counted. Aborting is what makes the fuzzer keep the input.
void checkBalanced() {
  if (!ferrouControl::unbalancedReferences().empty()) std::abort();
  ferrouControl::clearConfigurationObjects();
}

// The product number on the configuration object is arbitrary, while the parent's device is a real
// table entry picked by the modulo, so the two need not agree.
void runWiring(tBytes in) {
  const std::uint32_t product = in.next16();
  tParent parent;
  parent.device = nHolvar100::kDeviceDescriptions[in.next() % nHolvar100::kDeviceDescriptionCount];
  // Seven-bit characters are kept, so control characters and embedded NULs can turn up inside the
  // terminal name.
  std::u16string ground;
  while (in.size > 0) ground.push_back(static_cast<char16_t>(in.next() & 0x7F));
  nArbo200::tAttribute<tString> attributes[4] = {
      nArbo200::tAttribute<tString>(8650), nArbo200::tAttribute<tString>(8654), nArbo200::tAttribute<tString>(8655),
      nArbo200::tAttribute<tString>(8853)};
  tStatus2 status;
  for (auto& a : attributes) {
    // Only attribute 8655 carries the text from the input; the other three get a fixed one.
    a.setDefaultValue(tString(a.getID() == 8655 ? ground : std::u16string(u"x")), status);
    parent.channel.addAttribute(a);
  }
  halmuControl::tFakeTaskFacade facade;
  halmuControl::tPhysicalChannelChain chain;
  chain.add(halmuControl::tPhysicalChannelChain::make(u"ai0")).add(halmuControl::tPhysicalChannelChain::make(u"ai0"));
  {
    // The expert lives in this inner block so that it is destroyed, and has returned its
    // references, before checkBalanced counts them.
    auto* object = ferrouControl::addConfigurationObject({guid(1), {{0x58C00010u, product}}, {}});
    nHoldex100::tConnectionDeviceExpert expert;
    expert.initialize(facade, object, status);
    expert.setParentExpert(&parent, status);
    nArbo200::iChannelExpert* channel = expert.createChannel(tString(u"ai0"), chain.top(), status);
    // The answer is not examined: the aim is to run the fill with this text, and an error is an
    // acceptable outcome. Status is shared with the steps before, so an earlier failure reaches
    // this call too.
    if (channel != nullptr) channel->queryChannelAttributePtr(8655, status);
  }
  checkBalanced();
}

void runMapper(tBytes in) {
  // Simulated devices and configuration outlive one run, so they are cleared first; otherwise the
  // result would depend on earlier inputs.
  ferrouControl::clearSimulatedDevices();
  ferrouControl::resetConfiguration();
  ferrouControl::tSimulatedDevice device;
  device.guid = guid(1);
  device.productNumber =
      nHolvar100::kDeviceDescriptions[in.next() % nHolvar100::kDeviceDescriptionCount]->productNumber;
  // One bit for each fault: 1 storage missing, 2 storage answers null, 4 skewed list counts, 8 a
  // failing connection slot, 16 a failing storage slot. A value of 0x14 thus combines skewed
  // counts with the storage slot failure.
  const std::uint8_t flags = in.next();
  // The remainder keeps the sign, so the skew runs from -2 to 2; byte 0xFF is -1 and stays -1.
  device.connectionListSkew = static_cast<std::int8_t>(in.next()) % 3;
  const std::uint32_t accessories = in.next() % 4;
  for (std::uint32_t i = 0; i < accessories; ++i) {
    ferrouControl::tSimulatedDevice accessory;
    accessory.guid = guid(0x100 + i);
    accessory.productNumber = in.next16();
    ferrouControl::addSimulatedDevice(accessory);
    auto* connection = ferrouControl::addConfigurationObject({guid(0x200 + i), {{0x58C00021u, in.next() % 3}}, {}});
    std::vector<nFerro100::ItessaObject*> elements;
    // Counting down to 1 gives each element its own number. Up to four accessories with three
    // elements each fit the step of 16: accessory 2, element 3 becomes 0x1023.
    for (std::uint32_t e = in.next() % 4; e > 0; --e) {
      // Bit 0 adds the connection element identifier, bit 1 sets the property to 2 instead of 0,
      // bit 2 lists a null in place of the object, and bit 3 asks for a slot failure. A value of 3
      // lists an object with both the identifier and the property.
      const std::uint8_t answer = in.next();
      ferrouControl::tObjectSeed seed{guid(0x1000 + 16 * i + e), {{0x58C00015u, answer & 2u}}, {}};
      if (answer & 1) seed.identifiers.push_back(nHoldex100::kConnectionElementIdentifier);
      elements.push_back((answer & 4) ? nullptr : ferrouControl::addConfigurationObject(seed));
      if (answer & 8) ferrouControl::failObjectSlot(elements.back(), 5, static_cast<HRESULT>(0x80040309u), 1);
    }
    ferrouControl::setObjectListProperty(connection, 0xEEC00020u, elements);
    // The skew byte is taken only when its flag is set, so one flag also shifts the meaning of the
    // bytes that follow. The skew itself runs from -3 to 3.
    if (flags & 4) ferrouControl::skewListCount(connection, 0xEEC00020u, static_cast<std::int8_t>(in.next()) % 4);
    if (flags & 8) ferrouControl::failObjectSlot(connection, 35, static_cast<HRESULT>(0x80004005u), 1 + in.next() % 2);
    device.accessories.push_back({accessory.guid, guid(0x200 + i)});
  }
  ferrouControl::addSimulatedDevice(device);
  ferrouControl::setStorageMissing((flags & 1) != 0);
  ferrouControl::setStorageAnswersNull((flags & 2) != 0);
  if (flags & 16) ferrouControl::failStorageSlot(22, static_cast<HRESULT>(0x80040309u), 1);

  tStatus2 status;
  // Status is not tested afterwards, so the mapper also runs with the outcome of a failed start.
  nFerro100::tMHWConfiguration* configuration = nFerro100::tMHWConfiguration::initialize(u"", 0, status);
  nFerro100::tPhysicalChannelMapping channel;
  channel.objectID = device.guid;
  std::u16string name;
  while (in.size > 0 && name.size() < 24) name.push_back(static_cast<char16_t>(in.next() & 0x7F));
  channel.physicalChannelNames.push_back(tString(name));
  {
    // Mapper and result end with this block, before the configuration is finalized and references
    // are counted. The result must hold an entry even when status is fatal.
    nHoldex100::tChildAccessoriesPhysicalChannelMapper mapper;
    nFerro100::tPhysicalChannelMappingList result;
    mapper.mapPhysicalChannels(configuration, channel, result, status);
    if (result.size() == 0) std::abort();  // the input's copy is always there
  }
  // A fresh status keeps an error from the mapping from holding back the clean-up.
  tStatus2 finalStatus;
  nFerro100::tMHWConfiguration::finalize(configuration, finalStatus);
  checkBalanced();
}

}  // namespace

// An empty input reads as zeros and takes the wiring road with product 0, the first table device
// and an empty ground terminal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tBytes in{data, size};
  if ((in.next() & 1) == 0) {
    runWiring(in);
  } else {
    runMapper(in);
  }
  return 0;
}
