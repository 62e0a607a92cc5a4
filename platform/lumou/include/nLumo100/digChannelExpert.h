#pragma once
// The digital expert library's channel expert: the lines of one channel (line information objects over the
// line tree's nodes), its direction, name and tristate attribute, and the lookup of lines by channel name.

#include <cstdint>
#include <vector>

#include "nArbo200/channelExperts.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nLumo100/channelGroup.h"
#include "nLumo100/digDeviceCapabilities.h"
#include "nLumo100/lineTree.h"

namespace nArbo200 {
class iDeviceExpert;
class iTaskFacade;
}  // namespace nArbo200

namespace nLumo100 {

// The tristate attribute every digital channel holds.
inline constexpr nArbo200::tAttributeID kTristateAttributeID = 4412;

class tDigChannelExpert : public virtual nTrell100::tObject,
                          public nArbo200::iChannelExpert,
                          public nArbo200::iChannelExpertMultiAttributeAccessor {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tDigChannelExpert, nArbo200::iChannelExpertMultiAttributeAccessor);

  // One line of the channel.
  class tDigLineInfo : public virtual nTrell100::tObject {
   public:
    TRELL_CLASS_ID();
    TRELL_CAST_CHAIN(tDigLineInfo, nTrell100::tObject);
    tDigLineInfo() noexcept = default;
    tDigLineInfo(const tDigLineInfo&) = delete;
    tDigLineInfo& operator=(const tDigLineInfo&) = delete;
    ~tDigLineInfo() override = default;
    tLineNode* node = nullptr;
  };
  // Platform-allocated, so a failed allocation shows in the lists the module makes.
  using tLineInfoList = nArbo200::tVector<tDigLineInfo*>;

  tDigChannelExpert() noexcept;
  tDigChannelExpert(const tDigChannelExpert&) = delete;
  tDigChannelExpert& operator=(const tDigChannelExpert&) = delete;
  ~tDigChannelExpert() override;

  // nArbo200::iChannelExpert
  void setChildChannelExpert(nArbo200::iChannelExpert* child, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                                 nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterfaceChainToParent(const nTrell100::tClassID& wanted,
                                                               nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterfaceChainToChild(const nTrell100::tClassID& wanted,
                                                              nWenda100::tStatus2& status) override;
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

  // nArbo200::iChannelExpertMultiAttributeAccessor
  void queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                nWenda100::tStatus2& status) override;
  void queryChannelAttributePtr(nArbo200::tAttributeID id, nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                nWenda100::tStatus2& status) override;
  void expandChannelContext(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                            nArbo200::tVector<nArbo200::tString>& channelNames, nWenda100::tStatus2& status) override;
  void expandEmptyChannelContext(nArbo200::tAttributeID id, nArbo200::tVector<nArbo200::tString>& channelNames,
                                 nWenda100::tStatus2& status) override;

  // The lines are added (addLine) before initialize.
  virtual void initialize(nArbo200::iTaskFacade& taskFacade, tDigDeviceCapabilities* capabilities,
                          nArbo200::iChannelExpert* parent, tLineTree* lineTree, const nArbo200::tString& channelName,
                          const nArbo200::tPhysicalChannelConfiguration& configuration,
                          nArbo200::iDeviceExpert* deviceExpert, iTristateHelper* tristateHelper,
                          nWenda100::tStatus2& status);
  virtual void compile(nWenda100::tStatus2& status);
  virtual void setCoercedAndMarkVerified(nWenda100::tStatus2& status);
  virtual void setInputPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status);
  virtual void setOutputPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status);
  virtual void removeNodesFromLineTree(nWenda100::tStatus2& status);

  // A line made by _createDigLineInfo over the tree's node.
  void addLine(tLineNode* node, nWenda100::tStatus2& status);
  void setChannelType(std::uint32_t type) noexcept { _channelType = type; }
  std::uint32_t getChannelType(nWenda100::tStatus2& status) const;
  const nArbo200::tString& getChannelName() const noexcept { return _channelName; }
  const tLineInfoList& getLineInfos() const noexcept { return _lineInfos; }
  nArbo200::tAttribute<std::uint32_t>& tristateAttribute() noexcept { return _tristate; }
  // The per-line mode word; the library sets it, tests through the control.
  std::uint32_t getPerLineModeWord() const noexcept { return _perLineMode; }
  void setPerLineModeWord(std::uint32_t word) noexcept { _perLineMode = word; }

 protected:
  virtual void* _createTristateCommittal(nWenda100::tStatus2& status);
  virtual tDigLineInfo* _createDigLineInfo(nWenda100::tStatus2& status);
  virtual void _destroyDigLineInfo(tDigLineInfo* info);
  virtual void _cleanup();
  virtual void _setDIMemMapEnableDefaultAndRange(void* attribute, nWenda100::tStatus2& status);
  virtual void _setDOMemMapEnableDefaultAndRange(void* attribute, nWenda100::tStatus2& status);
  virtual void _setTristateDefaultAndRange(nArbo200::tAttribute<std::uint32_t>* tristate, nWenda100::tStatus2& status);

  // The lines a channel name covers: the channel's own name (all lines), or
  // line names with or without the device. A name it cannot resolve is
  // reported in lookupStatus.
  void _getLineInfoByContext(const nArbo200::tString& name, tLineInfoList& lines,
                             nWenda100::tStatus2& lookupStatus) const;

  nArbo200::iTaskFacade* _taskFacade = nullptr;
  tDigDeviceCapabilities* _capabilities = nullptr;
  tLineTree* _lineTree = nullptr;

 private:
  tLineInfoList _lineInfos;
  std::uint32_t _channelType = kChannelTypeInput;
  std::uint32_t _perLineMode = 0;
  nArbo200::tString _channelName;
  nArbo200::tAttribute<std::uint32_t> _tristate;
};

}  // namespace nLumo100
