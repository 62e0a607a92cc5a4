// Arbitrary doubles (NaN and infinities forced past the attributes' ranges),
// set-or-left flags, source selections, a source name and a list of allowed
// source names as one output channel's request: the channel verification
// and, when it passes, the scaling chain and one block through it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "experts/ao/aoChannelExpert.h"
#include "experts/ao/dummyAOCalibrationDataRetriever.h"
#include "halmuControl/attributes.h"
#include "halmuControl/outputScaling.h"
#include "halmuControl/taskFacade.h"
#include "simulatedTerminals.h"

namespace {

using halmuControl::tAttributeAccess;
using nHoldex100::tAORefactorChannelExpert;

// Cuts values off the front of the input. When fewer bytes are left than T needs, take returns
// zero and consumes nothing, so with 5 bytes left a double reads as 0.0 and a following byte still
// gets real data.
struct tReader {
  const std::uint8_t* data;
  std::size_t size;
  template <class T>
  T take() {
    T value{};
    if (size >= sizeof(T)) {
      std::memcpy(&value, data, sizeof(T));
      data += sizeof(T);
      size -= sizeof(T);
    }
    return value;
  }
};

// The position in this pool is the bit number in the two masks below, so it may hold at most 15
// names before it collides with bit 15.
constexpr const char* kNamePool[] = {"EXTREF", "APFI0", "APFI1", "ao0", "ao1", "ao2", "ao3", "AOGND", "PFI0", ""};
constexpr std::size_t kPoolSize = sizeof(kNamePool) / sizeof(kNamePool[0]);

// An output record of the table, with allowed-name lists and external
// ranges from the input.
struct tFuzzedRecord {
  nHolvar100::tDeviceDescription record;
  nHolvar100::tAODescription ao;
  std::vector<const char*> referenceNames;
  std::vector<const char*> offsetNames;

  // The order of the takes fixes the input layout: 1 byte for the record, two 2-byte masks and two
  // doubles, 21 bytes in all when the input is long enough.
  explicit tFuzzedRecord(tReader& in) {
    const std::size_t records[] = {4, 5, 28, 30, 32};
    record = *nHolvar100::kDeviceDescriptions[records[in.take<std::uint8_t>() % 5]];
    ao = *record.ao;
    // From here the record refers to this object's own ao, and perhaps to its vectors, so it must
    // stay where it was built and outlive the channel that uses it.
    record.ao = &ao;
    const auto referenceBits = in.take<std::uint16_t>();
    const auto offsetBits = in.take<std::uint16_t>();
    for (std::size_t i = 0; i < kPoolSize; ++i) {
      // A mask of 0x0005 selects EXTREF and APFI1.
      if ((referenceBits >> i) & 1u) referenceNames.push_back(kNamePool[i]);
      if ((offsetBits >> i) & 1u) offsetNames.push_back(kNamePool[i]);
    }
    // The null ends the list, and it has to go in before data() is taken below, since a push_back
    // may move the array.
    referenceNames.push_back(nullptr);
    offsetNames.push_back(nullptr);
    // Bit 15 swaps in the built list; without it the record keeps its own. A mask of exactly
    // 0x8000 gives a list with no names.
    if (referenceBits & 0x8000u) ao.referenceSourceNames = referenceNames.data();
    if (offsetBits & 0x8000u) ao.offsetSourceNames = offsetNames.data();
    ao.externalReferenceLow = in.take<double>();
    ao.externalReferenceHigh = in.take<double>();
    // The offset range repeats the reference range, which may be reversed or NaN.
    ao.externalOffsetLow = ao.externalReferenceLow;
    ao.externalOffsetHigh = ao.externalReferenceHigh;
  }
};

// The doubles, flags and sources of the request, past ranges and strategies.
void request(tAORefactorChannelExpert& channel, std::uint16_t flags, const double (&values)[6],
             const std::u16string& name) {
  // This status is dropped on purpose of the test: whether the request is acceptable is left to
  // verifyChannel.
  nWenda100::tStatus2 status;
  nArbo200::tAttribute<double>* doubles[] = {&channel.outputMinimum, &channel.outputMaximum, &channel.referenceValue,
                                             &channel.dacRangeHigh,  &channel.dacRangeLow,   &channel.offsetValue};
  for (std::size_t i = 0; i < 6; ++i) {
    // Bit i forces the i-th attribute of the list, so flags of 0x05 force outputMinimum and
    // referenceValue and leave the other four as they were.
    if ((flags >> i) & 1u) tAttributeAccess::forceDesired(*doubles[i], values[i], 1);
  }
  if (flags & 0x40u) {
    tAttributeAccess::forceDesired(channel.referenceSource, nHoldex100::kSourceExternal, 1);
    channel.referenceSource.setCoercedValue(nHoldex100::kSourceExternal, status);
  }
  if (flags & 0x80u) {
    tAttributeAccess::forceDesired(channel.offsetSource, nHoldex100::kSourceExternal, 1);
    channel.offsetSource.setCoercedValue(nHoldex100::kSourceExternal, status);
  }
  const nArbo200::tString sourceName{std::u16string_view(name)};
  // Both names are forced in every run, even when neither source was made external.
  tAttributeAccess::forceDesired(channel.referenceSourceName, sourceName, 1);
  tAttributeAccess::forceDesired(channel.offsetSourceName, sourceName, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static holvaruTest::tSimulatedTerminals terminals;
  tReader in{data, size};
  tFuzzedRecord fuzzed(in);
  const auto flags = in.take<std::uint16_t>();
  // The remainder keeps the index inside the four names of physical, and the same index goes to
  // the channel as its number.
  const auto channelIndex = in.take<std::uint8_t>() % 4u;
  double values[6];
  for (double& v : values) v = in.take<double>();
  // Whatever the fixed fields left over becomes the source name, less an odd last byte.
  std::u16string name(in.size / 2, u'\0');
  if (!name.empty()) std::memcpy(name.data(), in.data, name.size() * 2);

  halmuControl::tFakeTaskFacade facade;
  nHoldex100::tDummyAOCalibrationDataRetriever retriever;
  nWenda100::tStatus2 status;
  const char16_t* physical[] = {u"ao0", u"ao1", u"ao2", u"ao3"};
  tAORefactorChannelExpert channel(facade, &fuzzed.record, terminals.dev1, nullptr, nullptr,
                                   nArbo200::tString(u"fuzzed"), nArbo200::tString(physical[channelIndex]),
                                   channelIndex, &retriever, terminals.utilities.get(), nArbo200::tString(u"Dev1"),
                                   status);
  // The request has not been applied yet, so construction must succeed for each record the input
  // can pick.
  if (status.isFatal()) __builtin_trap();
  facade.setTaskChannel(u"fuzzed", &channel);
  request(channel, flags, values, name);

  channel.verifyChannel(status);
  if (status.isFatal()) {
    // A refusal leaves the verification to be run again.
    if (channel.outputMaximum.statusWord() != 0) __builtin_trap();
    return 0;
  }
  // A passed verification must have settled these limits, as the low one is used as a sample
  // below.
  if (!channel.outputLimits().low.isSet() || !channel.dacOutputRange().high.isSet()) __builtin_trap();
  channel.buildOutputScaling(1, 0, status);
  // Scaling may still refuse a verified request; that ends the run without a trap.
  if (status.isFatal()) return 0;
  std::uint32_t flag = 0;
  const nCaddo200::iOutputExpression* head = channel.getScaledOutputExpression(flag, status);
  nWenda100::tStatus2 run;
  // Two raw doubles, possibly NaN or infinite, go through the chain beside the verified low limit.
  // The outcome in run is not checked; the block only has to get through.
  halmuControl::pushBlock(*head, {values[0], values[1], channel.outputLimits().low.value}, 2, run);
  return 0;
}
