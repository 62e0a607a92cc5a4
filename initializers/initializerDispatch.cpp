/*
 * Runs a product's attribute initializer for one role, analog input or output by device, timing or
 * channel. The six public functions differ only in the table member and the line number they hand
 * to runRole, which finds the row by product number, reads that member and calls it. Errors travel
 * in the status, and a fatal one on entry means that nothing is looked up or run.
 */
#include "initializers/initializerDispatch.h"

#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {

// The source lines the host's readers know these errors by.
constexpr const char kSource[] = "initializerFor";
// A product without a row and a row without the wanted role raise the same code; the line tells
// them apart, 319 for the former and one number per role for the latter.
constexpr std::uint32_t kLineNoRow = 319;
constexpr std::uint32_t kLineAIChannel = 350;
constexpr std::uint32_t kLineAIDevice = 384;
constexpr std::uint32_t kLineAITiming = 418;
constexpr std::uint32_t kLineAOChannel = 465;
constexpr std::uint32_t kLineAODevice = 499;
constexpr std::uint32_t kLineAOTiming = 533;

// The role is a pointer to member, so one body serves all six: initializeAOTimingAttributes passes
// aoTiming and 533, and a null aoTiming is reported with that line.
void runRole(const nHolvar100::tDeviceDescription& device, tInitializer tDeviceInitializerEntry::*role,
             std::uint32_t line, nArbo200::iAttributeProvider& provider, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  const tDeviceInitializerEntry* row = findDeviceInitializerEntry(device, status);
  // The lookup has already raised its error here, so nothing is added to it.
  if (row == nullptr || status.isFatal()) return;
  const tInitializer initializer = row->*role;
  if (initializer == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kDeviceNotInDescriptionTable, kSource, line);
    return;
  }
  initializer(provider, status);
}

}  // namespace

const tDeviceInitializerEntry* findDeviceInitializerEntry(const nHolvar100::tDeviceDescription& device,
                                                          nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // A linear search in which the first row with the product number wins.
  for (const tDeviceInitializerEntry& row : kDeviceInitializerTable) {
    if (row.productNumber == device.productNumber) return &row;
  }
  nHolvar100::raiseStatus(status, nHolvar100::kDeviceNotInDescriptionTable, kSource, kLineNoRow);
  return nullptr;
}

void initializeAIDeviceAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                  nWenda100::tStatus2& status) {
  runRole(device, &tDeviceInitializerEntry::aiDevice, kLineAIDevice, provider, status);
}

void initializeAITimingAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                  nWenda100::tStatus2& status) {
  runRole(device, &tDeviceInitializerEntry::aiTiming, kLineAITiming, provider, status);
}

void initializeAIChannelAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                   nWenda100::tStatus2& status) {
  runRole(device, &tDeviceInitializerEntry::aiChannel, kLineAIChannel, provider, status);
}

void initializeAODeviceAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                  nWenda100::tStatus2& status) {
  runRole(device, &tDeviceInitializerEntry::aoDevice, kLineAODevice, provider, status);
}

void initializeAOTimingAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                  nWenda100::tStatus2& status) {
  runRole(device, &tDeviceInitializerEntry::aoTiming, kLineAOTiming, provider, status);
}

void initializeAOChannelAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                   nWenda100::tStatus2& status) {
  runRole(device, &tDeviceInitializerEntry::aoChannel, kLineAOChannel, provider, status);
}

}  // namespace nHoldex100
