#pragma once
// The digital expert library's device expert: capabilities, line tree, channel group, tristate helper and
// immediate-settings builder made through its factory slots; channels over the device's channel information.

#include <cstdint>
#include <vector>

#include "nArbo200/deviceExperts.h"
#include "nLumo100/channelGroup.h"
#include "nLumo100/digChannelExpert.h"
#include "nLumo100/digDeviceCapabilities.h"
#include "nLumo100/immedDigSettingsBuilder.h"
#include "nLumo100/lineTree.h"

namespace nLumo100 {

// Factory slots: 0 and 1 capabilities, 2 and 3 builder, 4 stream builder, 5
// channel expert, 6 control provider, 7 and 8 line tree, 9 and 10 channel
// group, 11 _primitiveName, 12 tristate helper.
class tDigDeviceExpert : public virtual nArbo200::iDeviceExpert, public virtual nArbo200::iControlProviderExpert {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tDigDeviceExpert, nArbo200::iDeviceExpert, nArbo200::iControlProviderExpert);

  tDigDeviceExpert() noexcept = default;
  tDigDeviceExpert(const tDigDeviceExpert&) = delete;
  tDigDeviceExpert& operator=(const tDigDeviceExpert&) = delete;
  // Destroys its channels, then the builder (which takes its records out of
  // the store) and the rest.
  ~tDigDeviceExpert() override;

  // nArbo200::iDeviceExpertAccessor
  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& name,
                                                nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

  // nArbo200::iDeviceExpert
  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  void setParentExpert(nArbo200::iDeviceExpert* parent, nWenda100::tStatus2& status) override;
  void addChildExpert(nArbo200::iDeviceExpert* child, nWenda100::tStatus2& status) override;
  // Each name of the configuration is a line or a port (its lines) of the
  // device's channel information, with or without the device name.
  nArbo200::iChannelExpert* createChannel(const nArbo200::tString& channelName,
                                          const nArbo200::tPhysicalChannelConfigurationItr& where,
                                          nWenda100::tStatus2& status) override;
  void disableChannel(const nArbo200::tString& channelName, nWenda100::tStatus2& status) override;
  void exportDeviceAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  void analyzeChannels(nWenda100::tStatus2& status) override;
  void analyzeTiming(nWenda100::tStatus2& status) override;
  // The channels, then the builder.
  void compile(nWenda100::tStatus2& status) override;

  // nArbo200::iControlProviderExpert: {record ID, 1} at commit, {ID, 4} at uncommit.
  void addCommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addStartControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addStopControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;

  // The direction of the task's channels, before the first createChannel.
  void setChannelType(std::uint32_t type) noexcept;
  // What the host calls on every channel after the user's sets.
  void setCoercedAndMarkVerified(nWenda100::tStatus2& status);

  tDigDeviceCapabilities* getDeviceCapabilities() const noexcept { return _capabilities; }
  tLineTree* getLineTree() const noexcept { return _lineTree; }
  tChannelGroup* getChannelGroup() const noexcept { return _channelGroup; }
  tImmedDigSettingsBuilder* getImmedSettingsBuilder() const noexcept { return _builder; }
  nArbo200::iTaskFacade* getTaskFacade() const noexcept { return _facade; }

 protected:
  virtual tDigDeviceCapabilities* _createDeviceCapabilities(nWenda100::tStatus2& status);
  virtual void _destroyDeviceCapabilities(tDigDeviceCapabilities* capabilities);
  virtual tImmedDigSettingsBuilder* _createImmedSettingsBuilder(nWenda100::tStatus2& status);
  virtual void _destroyImmedSettingsBuilder(tImmedDigSettingsBuilder* builder);
  virtual void* _createStreamBuilder(nWenda100::tStatus2& status);
  virtual tDigChannelExpert* _createChannelExpert(nWenda100::tStatus2& status);
  virtual void* _createControlProviderExpert(nWenda100::tStatus2& status);
  virtual tLineTree* _createLineTree(nWenda100::tStatus2& status);
  virtual void _destroyLineTree(tLineTree* tree);
  virtual tChannelGroup* _createChannelGroup(nWenda100::tStatus2& status);
  virtual void _destroyChannelGroup(tChannelGroup* group);
  virtual const char* _primitiveName();
  virtual iTristateHelper* _createTristateHelper(nWenda100::tStatus2& status);

 private:
  bool addLines(tDigChannelExpert& channel, const nArbo200::tString& name, nWenda100::tStatus2& status);

  nArbo200::iTaskFacade* _facade = nullptr;
  nTrell100::tGUID _device;
  tDigDeviceCapabilities* _capabilities = nullptr;
  tLineTree* _lineTree = nullptr;
  tChannelGroup* _channelGroup = nullptr;
  iTristateHelper* _tristateHelper = nullptr;
  tImmedDigSettingsBuilder* _builder = nullptr;
  std::vector<tDigChannelExpert*> _channels;
};

}  // namespace nLumo100
