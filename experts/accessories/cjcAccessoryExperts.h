#pragma once
// The cold-junction accessory experts: each channel names the channel that
// measures the cold junction and the sensor's range initializer.
#include <cstdint>

#include "experts/accessories/accessoryDescription.h"
#include "experts/accessories/childChannels.h"
#include "experts/framework/channelExpert.h"
#include "experts/framework/configurationObject.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/iAttributeRangeInitializer.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nCaddo200/inputProvider.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/broker.h"
#include "runtime/core/safeVector.h"

// Experts of an accessory that carries a cold-junction sensor: each channel
// through it says which device channel measures the cold junction and which
// range initializer describes the sensor, and passes the scaled input of the
// channel below on as its own.
namespace nHoldex100 {

// Value of 12218 without a coefficient block, and with one.
inline constexpr std::int32_t kCJCCoefficientsNone = 15952;
inline constexpr std::int32_t kCJCCoefficientsGiven = 10450;

// Creates a range initializer by class name: an unregistered name gives
// kNullPointer, a class that is no range initializer kWrongObjectClass (and
// the instance is deleted). Delete the result with deleteRangeInitializer.
nArbo200::iAttributeRangeInitializer* createRangeInitializer(const char* className, nWenda100::tStatus2& status);
void deleteRangeInitializer(nArbo200::iAttributeRangeInitializer* initializer, nWenda100::tStatus2& status);

class tCJCAccessoryChannelExpert final : public tChannelExpert,
                                         public virtual nCaddo200::iInputProviderExpert,
                                         public virtual nArbo200::iAttributeProvider {
 public:
  HOLVARU_BROKER_CLASS(tCJCAccessoryChannelExpert, nCaddo200::iInputProviderExpert);

  // Answers no attribute.
  tCJCAccessoryChannelExpert() noexcept;
  tCJCAccessoryChannelExpert(nArbo200::iTaskFacade* taskFacade, ItessaObjectEZPtr configuration,
                             nArbo200::iChannelExpert* parent, const nArbo200::tString& channelName,
                             const nArbo200::tPhysicalChannelConfiguration& physicalChannel,
                             const nHolvar100::tDeviceDescription* device,
                             const nArbo200::tString& coldJunctionChannelName, nWenda100::tStatus2& status) noexcept;
  ~tCJCAccessoryChannelExpert() override;

  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                                 nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                  nWenda100::tStatus2& status) override;
  void analyzeChannel(nWenda100::tStatus2& status);
  void compileChannel(nWenda100::tStatus2& status);

  const nCaddo200::iInputExpression* getScaledInputExpression(std::uint32_t& flag,
                                                              nWenda100::tStatus2& status) override;

  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                        nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

 private:
  void readAccessoryProduct(nWenda100::tStatus2& status);
  void prepareAttributes(nWenda100::tStatus2& status);
  void runChannelInitializer(const tAccessoryChannelEntry& entry, const nArbo200::tString& coldJunctionChannelName,
                             nWenda100::tStatus2& status);

  ItessaObjectEZPtr _configuration;
  const nCaddo200::iInputExpression* _input = nullptr;
  nArbo200::tAttribute<nArbo200::tString> _channel;
  nArbo200::tAttribute<std::int32_t> _source;
  nArbo200::tAttribute<nArbo200::tString> _sensorInitializer;
  nArbo200::tAttribute<std::int32_t> _capability;
  nArbo200::tAttribute<std::int32_t> _coefficientKind;
  nArbo200::tAttribute<nArbo200::tVector<double>> _coefficientsFirst;
  nArbo200::tAttribute<nArbo200::tVector<double>> _coefficientsSecond;
  std::uint32_t _inputFlag = 0;
  std::uint32_t _accessoryProductID = 0;
  const nHolvar100::tDeviceDescription* _device = nullptr;
};

class tCJCAccessoryDeviceExpert : public virtual nArbo200::iDeviceExpert {
 public:
  HOLVARU_BROKER_CLASS(tCJCAccessoryDeviceExpert, nArbo200::iDeviceExpert);

  tCJCAccessoryDeviceExpert() noexcept = default;
  tCJCAccessoryDeviceExpert(const tCJCAccessoryDeviceExpert&) = delete;
  tCJCAccessoryDeviceExpert& operator=(const tCJCAccessoryDeviceExpert&) = delete;
  ~tCJCAccessoryDeviceExpert() override;

  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& name,
                                                nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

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

  const nArbo200::tString& getColdJunctionChannelName() const noexcept { return _coldJunctionChannelName; }

  friend void computeCJCChannelName(tCJCAccessoryDeviceExpert& expert, nArbo200::tString& name,
                                    nWenda100::tStatus2& status);

 private:
  nArbo200::iDeviceExpert* _parent = nullptr;
  nHolvar100::tSafeVector<nArbo200::iDeviceExpert*> _children;
  nHolvar100::tSafeVector<tCJCAccessoryChannelExpert*> _channels;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  ItessaObjectEZPtr _configuration;
  std::uint32_t _accessoryProductID = 0;
  const nHolvar100::tDeviceDescription* _device = nullptr;
  nArbo200::tString _coldJunctionChannelName;
};

// The device channel that measures the accessory's cold junction: "ai" and
// the connector's place in the device's terminal map plus the accessory's
// offset (the offset alone without a terminal map).
void computeCJCChannelName(tCJCAccessoryDeviceExpert& expert, nArbo200::tString& name, nWenda100::tStatus2& status);

}  // namespace nHoldex100
