#pragma once
// Test controls of a calibration step's run context: it answers a channel manager serving one owner
// channel's attributes (slot 3) and an attribute state facade (slot 0), each of which can be switched off, and
// records every call. Never included by the module.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nArbo200/iAttribute.h"
#include "nVento100/channelManager.h"
#include "nVento100/runContext.h"

namespace halmuControl {

class tFakeRunContext final : public virtual nVento100::iCalibrationRunContext,
                              public virtual nVento100::iChannelManager,
                              public virtual nVento100::iAttributeStateFacade {
 public:
  TRELL_CLASS_ID();
  void* ___KeshDynamicCast(const nTrell100::tClassID& id) noexcept override;
  using nTrell100::tObject::___KeshDynamicCast;

  tFakeRunContext();
  ~tFakeRunContext() override;
  tFakeRunContext(const tFakeRunContext&) = delete;
  tFakeRunContext& operator=(const tFakeRunContext&) = delete;

  // iCalibrationRunContext
  nTrell100::tObject* queryInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  // iChannelManager: only slot 3 serves; the others answer nothing.
  void getChannelNames(nArbo200::tVector<nArbo200::tString>& names, nWenda100::tStatus2& status) override;
  void getOwnerChannelAttributes(nArbo200::tAttributeID id, nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                 nWenda100::tStatus2& status) override;
  void getChannelAttributes(const nArbo200::tVector<nArbo200::tString>& channels, nArbo200::tAttributeID id,
                            nArbo200::tVector<nArbo200::iAttribute*>& attributes, nWenda100::tStatus2& status) override;
  void getChannelsWithAttribute(nArbo200::tAttributeID id, nArbo200::tVector<nArbo200::tString>& channels,
                                nWenda100::tStatus2& status) override;
  void copyChannelsTo(nVento100::iChannelManager* target, nWenda100::tStatus2& status) override;
  void removeChannel(const nArbo200::tString& name, nWenda100::tStatus2& status) override;
  // iAttributeStateFacade
  void updateAttributeStates(nWenda100::tStatus2& status) override;

  // --- scripting ---
  // The owner channel's attributes; the context owns them.
  void addOwnerAttribute(nArbo200::iAttribute* attribute);
  // An i32 attribute of the owner channel, added on first use.
  void setOwnerI32(nArbo200::tAttributeID id, std::int32_t value);
  // Whether slot 1 answers each interface.
  void answerChannelManager(bool answer) { _answerChannelManager = answer; }
  void answerAttributeStateFacade(bool answer) { _answerStateFacade = answer; }
  // Raised by every updateAttributeStates from now on (0: none).
  void failAttributeStates(std::int32_t code) { _stateFailure = code; }

  // "query nVento100::iChannelManager", "attributes 10745: 1",
  // "update states", in call order.
  const std::vector<std::string>& calls() const { return _calls; }

 private:
  std::vector<std::unique_ptr<nArbo200::iAttribute>> _attributes;
  bool _answerChannelManager = true;
  bool _answerStateFacade = true;
  std::int32_t _stateFailure = 0;
  std::vector<std::string> _calls;
};

}  // namespace halmuControl
