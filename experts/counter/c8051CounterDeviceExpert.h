#pragma once
// tC8051CounterDeviceExpert: the device expert of a counter task on the C8051 products; owns the counter
// attribute groups, the channel experts, the counter timing expert and the stream terminal of an output task.
#include <cstdint>

#include "experts/counter/c8051CounterAttributeManager.h"
#include "experts/counter/c8051CounterChannelExpert.h"
#include "experts/counter/c8051CounterTimingExpert.h"
#include "experts/counter/c8051TimebaseSubExpert.h"
#include "experts/framework/configurationObject.h"
#include "initializers/c8051CounterInitializers.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/iAttributeProvider.h"
#include "nCaddo200/terminal.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "nRilo220/terminalUtilities.h"
#include "runtime/core/broker.h"
#include "runtime/core/safeVector.h"

namespace nHoldex100 {

namespace nC8051CounterDevice {
// Keys to values in 100 buckets; keys compare as the key type does.
template <class K, class V>
class tBucketMap {
 public:
  static constexpr std::size_t kBucketCount = 100;
  V* find(const K& key) noexcept {
    for (tEntry& e : _buckets[bucket(key)])
      if (e.key == key) return &e.value;
    return nullptr;
  }
  // False when an allocation failed.
  bool insert(const K& key, const V& value) noexcept {
    if (V* present = find(key)) return *present = value, true;
    tEntry entry{key, value};
    return !entry.failed() && _buckets[bucket(key)].push_back(static_cast<tEntry&&>(entry));
  }
  void erase(const K& key) noexcept {
    auto& list = _buckets[bucket(key)];
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].key == key) return list.erase(i);
  }

 private:
  struct tEntry {
    K key;
    V value;
    bool failed() const noexcept {
      if constexpr (requires(const K& k) { k.allocationFailed(); }) return key.allocationFailed();
      return false;
    }
  };
  static std::size_t bucket(const K& key) noexcept {
    if constexpr (requires(const K& k) { k.hash(); }) {
      return static_cast<std::size_t>(key.hash() % kBucketCount);
    } else {
      return static_cast<std::size_t>(key % kBucketCount);
    }
  }
  nHolvar100::tSafeVector<tEntry> _buckets[kBucketCount];
};
}  // namespace nC8051CounterDevice

class tC8051CounterDeviceExpert final : public virtual nArbo200::iDeviceExpert,
                                        public virtual nArbo200::iControlProviderExpert,
                                        public virtual nArbo200::iAttributeProvider,
                                        public virtual nCaddo200::iTerminalProviderExpert {
 public:
  HOLVARU_BROKER_CLASS(tC8051CounterDeviceExpert, nArbo200::iDeviceExpert, nArbo200::iControlProviderExpert,
                       nCaddo200::iTerminalProviderExpert);

  tC8051CounterDeviceExpert() noexcept = default;
  tC8051CounterDeviceExpert(const tC8051CounterDeviceExpert&) = delete;
  tC8051CounterDeviceExpert& operator=(const tC8051CounterDeviceExpert&) = delete;
  ~tC8051CounterDeviceExpert() override;

  // iDeviceExpertAccessor
  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& name,
                                                nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  // iDeviceExpert
  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  void setParentExpert(nArbo200::iDeviceExpert* parent, nWenda100::tStatus2& status) override;
  void addChildExpert(nArbo200::iDeviceExpert* child, nWenda100::tStatus2& status) override;
  nArbo200::iChannelExpert* createChannel(const nArbo200::tString& channelName,
                                          const nArbo200::tPhysicalChannelConfigurationItr& where,
                                          nWenda100::tStatus2& status) override;
  void disableChannel(const nArbo200::tString& channelName, nWenda100::tStatus2& status) override;
  void exportDeviceAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  void analyzeChannels(nWenda100::tStatus2& status) override;
  void analyzeTiming(nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;
  // iControlProviderExpert
  void addCommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addStartControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addStopControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  // iAttributeProvider
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& name,
                                        nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  // iTerminalProviderExpert
  void addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                    nWenda100::tStatus2& status) override;

  // Decimal digits at the end of the name, weights 1, 10, ...; 4294967295
  // without one, on a failing status, and (saturating) when it overflows.
  static std::uint32_t parseTrailingCounterIndex(const tCaseInsensitiveBasicString& name, nWenda100::tStatus2& status);

  std::uint32_t runtimePrimitiveID() const noexcept { return _primitiveID; }
  const nCaddo200::tTerminal* outputTerminal() const noexcept { return _terminal; }
  tC8051CounterTimingExpert* timingExpert() const noexcept { return _timing; }
  const nTrell100::tGUID& deviceGUID() const noexcept { return _device; }

 private:
  using tChannelList = nHolvar100::tSafeVector<tC8051CounterChannelExpert*>;
  bool firstChannelIsInput(nWenda100::tStatus2& status);
  void createAttributeManager(nWenda100::tStatus2& status);
  void createTimingExpert(nWenda100::tStatus2& status);
  void raiseWithDevice(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line);
  void raiseDuplicate(nWenda100::tStatus2& status, const nArbo200::tString& channelName,
                      const tCaseInsensitiveBasicString& physical, std::uint32_t line);
  // Out of the channel list and every map; the caller destroys the expert.
  void forget(tC8051CounterChannelExpert* expert, const nArbo200::tString& channelName,
              const tCaseInsensitiveBasicString& physical, std::uint32_t counter);
  // Each channel's application expert in turn; the channel named on a failure.
  template <class F>
  void forEachApplication(nWenda100::tStatus2& status, F&& call);

  nC8051CounterDevice::tBucketMap<tCaseInsensitiveBasicString, tC8051CounterChannelExpert*> _byPhysical;
  nC8051CounterDevice::tBucketMap<tCaseInsensitiveBasicString, tC8051CounterChannelExpert*> _byName;
  nC8051CounterDevice::tBucketMap<tCaseInsensitiveBasicString, tCaseInsensitiveBasicString> _physicalOf;
  nC8051CounterDevice::tBucketMap<std::uint32_t, tC8051CounterChannelExpert*> _byCounter;
  nTrell100::tGUID _device;
  const nHolvar100::tDeviceDescription* _record = nullptr;
  tC8051CounterAttributeManager* _manager = nullptr;
  nArbo200::iDeviceExpert* _parent = nullptr;
  nHolvar100::tSafeVector<nArbo200::iDeviceExpert*> _children;
  nArbo200::iTaskFacade* _facade = nullptr;
  nRilo220::iPrimitiveSettingsManager* _settingsManager = nullptr;
  ItessaObjectEZPtr _configuration;
  tChannelList _channels;
  tC8051CounterTimingExpert* _timing = nullptr;
  tC8051TimebaseSubExpert* _timebase = nullptr;
  nRilo220::iTerminalUtilities* _utilities = nullptr;
  const tC8051CounterInitializerEntry* _initializers = nullptr;
  nCaddo200::tTerminal* _terminal = nullptr;
  nCaddo200::iStreamFlavor* _flavor = nullptr;
  std::uint32_t _primitiveID = 0xFFFFFFFFu;
};

}  // namespace nHoldex100
