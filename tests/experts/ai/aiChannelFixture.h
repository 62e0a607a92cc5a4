#pragma once
// An AI channel expert built as the digitizer builds one, on a record of the device table under a fake task,
// with typed access to its attributes: what the bridge, excitation, wiring and auto-zero tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "experts/ai/aiChannelExpert.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100Test {

struct tAIChannel {
  using tString = nArbo200::tString;

  explicit tAIChannel(const nHolvar100::tDeviceDescription& device, std::u16string physical = u"ai0",
                      halmuControl::tFakeTaskFacade* task = nullptr, nHoldex100::tAIChannelExpert* first = nullptr,
                      nHoldex100::iCalibrationDataRetriever* retriever = nullptr)
      : facade(task != nullptr ? *task : ownFacade),
        configuration(halmuControl::tPhysicalChannelChain::make(physical)),
        name(u"Dev1/" + physical) {
    channel.reset(new (std::nothrow) nHoldex100::tAIChannelExpert(facade, nullptr, nullptr, first, name, configuration,
                                                                  &device, retriever, 0, &identifier, status));
    if (channel == nullptr) status.setCode(-50352);
    // The task knows the channel by its name, as the range conversions ask.
    facade.setTaskChannel(name.toU16String(), channel.get());
  }

  // The attribute as the host finds it (a stand-in that fails the test when
  // the channel does not offer it).
  template <class T>
  nArbo200::tAttribute<T>& attribute(std::uint32_t id) {
    nWenda100::tStatus2 own;
    auto* found = dynamic_cast<nArbo200::tAttribute<T>*>(channel->getAttribute(id, own));
    if (found != nullptr) return *found;
    ADD_FAILURE() << "attribute " << id << " not offered";
    static nArbo200::tAttribute<T> none(0);
    return none;
  }
  // A user's value, past range and strategies.
  template <class T>
  void set(std::uint32_t id, const T& value) {
    halmuControl::tAttributeAccess::forceDesired(attribute<T>(id), value, nArbo200::kValueStateUserSet);
  }
  std::u16string text(std::uint32_t id) { return attribute<tString>(id).coerced().toU16String(); }
  const nHolvar100::tPhysicalChannelEntry& entry() {
    const nHolvar100::tPhysicalChannelEntry* found =
        channel->terminal().getPhysicalChannelEntry(channel->terminal().physicalChannelName(), status);
    static const nHolvar100::tPhysicalChannelEntry none{};
    return found != nullptr ? *found : none;
  }

  ~tAIChannel() { facade.removeTaskChannel(name.toU16String()); }
  tAIChannel(const tAIChannel&) = delete;
  tAIChannel& operator=(const tAIChannel&) = delete;

  // Chooses the input interval for the limits, as a verification does (what
  // follows the choice, the scaler's range conversion, is not looked at).
  void selectInterval(double low, double high) {
    set<double>(6166, low);
    set<double>(6165, high);
    double gain = 0, offset = 0;
    nHoldex100::tRange limits;
    nWenda100::tStatus2 own;
    channel->computeInputRange(nullptr, &gain, &offset, nullptr, &limits, own);
    EXPECT_NE(channel->interval().selectedInterval(), nullptr) << own.getCode();
  }

  halmuControl::tFakeTaskFacade ownFacade;
  halmuControl::tFakeTaskFacade& facade;
  nArbo200::tString identifier{u"Dev1"};
  nArbo200::tPhysicalChannelConfiguration configuration;
  nArbo200::tString name;
  nWenda100::tStatus2 status;
  std::unique_ptr<nHoldex100::tAIChannelExpert> channel;
};

}  // namespace nHoldex100Test
