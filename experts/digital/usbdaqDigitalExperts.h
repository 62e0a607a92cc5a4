/*
 * Extends the generic digital expert classes so that a drive type can be held for a single line.
 * The device expert is the entry point: its protected create hooks choose the channel expert, line
 * tree and settings builder, and the tree's own hook chooses the line nodes. The channel expert
 * reaches its drive-type attributes through the line infos it creates, while a node holds the
 * compiled result as a plain number. The embedded device expert stands apart from this group and
 * shares only the generic base with it.
 */
#pragma once
// The digital expert library's specialisations for the USB DAQ lines (a drive-type attribute per line, line
// nodes carrying the compiled drive, port records with their active-drive mask) and the embedded modules.

#include <cstdint>
#include <string>

#include "experts/digital/plexDigitalExperts.h"
#include "nArbo200/tAttribute.h"
#include "nLumo100/digDeviceExpert.h"
#include "runtime/core/broker.h"

namespace nZundra100 {
// Declared without enumerators, so the values have no names here and code must cast to and from
// std::int32_t. The fixed underlying type makes every 32-bit value a valid one to hold.
enum class tDigitalDriveType : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

using tDriveTypeAttribute = nArbo200::tAttributeEnum<nZundra100::tDigitalDriveType>;

// Adds one word to the generic node. The base constructors are inherited, and the member
// initializer still runs with them, so a new node starts with activeDrive at 0 whichever
// constructor made it.
class tUSBDAQDigitalLineNode : public nLumo100::tLineNode {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tUSBDAQDigitalLineNode, nLumo100::tLineNode);
  HOLVARU_PLATFORM_ALLOCATED;
  using nLumo100::tLineNode::tLineNode;
  ~tUSBDAQDigitalLineNode() override = default;

  // 1 after compile when the line's coerced drive type is active drive.
  std::uint32_t activeDrive = 0;
};

// Overrides creation and release of nodes together, so the class that picks the node type also
// decides how it is let go. Change the two hooks as a pair.
class tUSBDAQDigitalLineTree : public nLumo100::tLineTree {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  ~tUSBDAQDigitalLineTree() override = default;

 protected:
  // Hands the node back as the base type, so code that wants activeDrive has to cast it to
  // tUSBDAQDigitalLineNode first.
  nLumo100::tLineNode* _createLineNode(void* nodeContext, std::uint32_t line, nLumo100::tSubdeviceNode* subdevice,
                                       nWenda100::tStatus2& status) override;
  void _destroyLineNode(nLumo100::tLineNode* node) override;
};

// Answers attribute queries for a channel whose lines may each have their own drive type. That is
// why it has its own line info class, and vector forms of the queries beside the single-pointer
// ones.
class tUSBDAQDigitalChannelExpert : public nLumo100::tDigChannelExpert {
 public:
  HOLVARU_BROKER_CLASS(tUSBDAQDigitalChannelExpert, nLumo100::tDigChannelExpert);

  // Ties one line to its drive-type attribute. Destroying the info leaves the attribute alive, so
  // releasing an attribute is a separate step from releasing the info that points to it.
  class tUSBDAQDigLineInfo : public tDigLineInfo {
   public:
    TRELL_CLASS_ID();
    TRELL_CAST_CHAIN(tUSBDAQDigLineInfo, tDigLineInfo);
    HOLVARU_PLATFORM_ALLOCATED;
    ~tUSBDAQDigLineInfo() override = default;  // the attribute is the channel expert's
    // Null until an attribute is attached, so a line info can exist before its attribute does.
    tDriveTypeAttribute* driveTypeAttribute = nullptr;
  };

  tUSBDAQDigitalChannelExpert() noexcept = default;
  // A copy would hold the same raw pointers, and two experts would then both count as owner of the
  // same attributes.
  tUSBDAQDigitalChannelExpert(const tUSBDAQDigitalChannelExpert&) = delete;
  tUSBDAQDigitalChannelExpert& operator=(const tUSBDAQDigitalChannelExpert&) = delete;
  // Once this destructor has ended, a virtual _cleanup call from a base destructor no longer
  // reaches the override below. Anything that belongs to this class must be dealt with before
  // then.
  ~tUSBDAQDigitalChannelExpert() override;

  // Overloads declared here hide base overloads of the same name for calls made through this
  // class. A form added to the base must be declared here too if such calls are to find it.
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                                 nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  void initialize(nArbo200::iTaskFacade& taskFacade, nLumo100::tDigDeviceCapabilities* capabilities,
                  nArbo200::iChannelExpert* parent, nLumo100::tLineTree* lineTree, const nArbo200::tString& channelName,
                  const nArbo200::tPhysicalChannelConfiguration& configuration, nArbo200::iDeviceExpert* deviceExpert,
                  nLumo100::iTristateHelper* tristateHelper, nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;
  void setCoercedAndMarkVerified(nWenda100::tStatus2& status) override;

  // The vector forms exist because one context can name several lines, each with its own
  // attribute, which a single returned pointer cannot express.
  void queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                nWenda100::tStatus2& status) override;
  void queryChannelAttributePtr(nArbo200::tAttributeID id, nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                nWenda100::tStatus2& status) override;
  void expandChannelContext(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                            nArbo200::tVector<nArbo200::tString>& channelNames, nWenda100::tStatus2& status) override;
  void expandEmptyChannelContext(nArbo200::tAttributeID id, nArbo200::tVector<nArbo200::tString>& channelNames,
                                 nWenda100::tStatus2& status) override;

 protected:
  // Returns the base type, although the drive-type pointer lives in the derived
  // tUSBDAQDigLineInfo. Keep it matched with _destroyDigLineInfo.
  tDigLineInfo* _createDigLineInfo(nWenda100::tStatus2& status) override;
  void _destroyDigLineInfo(tDigLineInfo* info) override;
  void _cleanup() override;

 private:
  // The per-line answers of the multi-attribute queries.
  bool answersPerLine(nArbo200::tAttributeID id, nWenda100::tStatus2& status) const;
  bool isOutputDriveType(nArbo200::tAttributeID id, nWenda100::tStatus2& status) const;
  void appendLineName(const tDigLineInfo& line, nArbo200::tVector<nArbo200::tString>& names, std::uint32_t listLine,
                      std::uint32_t stringLine, nWenda100::tStatus2& status) const;
  // Needs only the line info, neither the expert nor a status, so it has no way to report an
  // error.
  static tDriveTypeAttribute* driveType(const tDigLineInfo* line) noexcept;
  // The lines a context names; false with status clear where the context is
  // this channel's own name but names no line, so the caller falls back.
  bool linesOfContext(const nArbo200::tString& channelName, tLineInfoList& lines, std::uint32_t listLine,
                      nWenda100::tStatus2& status);
};

// Splits a settings record into two steps: one hook makes it, the other fills it through a base
// reference. Fields that only a derived record has need a cast in the second step.
class tUSBDAQImmedDigSettingsBuilder : public nLumo100::tImmedDigSettingsBuilder {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  ~tUSBDAQImmedDigSettingsBuilder() override = default;

 protected:
  nLumar110::tImmedDigSettings* _createNewSettings(std::uint32_t subdevice, nWenda100::tStatus2& status) override;
  std::string _setupNewSettings(nLumar110::tImmedDigSettings& record, nLumo100::tSubdeviceNode& subdevice,
                                nLumo100::tLineIterator firstLine, const nTrell100::tGUID& device,
                                const char* identifierName, nWenda100::tStatus2& status) override;
};

class tUSBDAQDigitalDeviceExpert : public nLumo100::tDigDeviceExpert {
 public:
  HOLVARU_BROKER_CLASS(tUSBDAQDigitalDeviceExpert, nLumo100::tDigDeviceExpert);

 protected:
  nLumo100::tImmedDigSettingsBuilder* _createImmedSettingsBuilder(nWenda100::tStatus2& status) override;
  void _destroyImmedSettingsBuilder(nLumo100::tImmedDigSettingsBuilder* builder) override;
  // Has no destroy partner in this class, unlike the settings builder and the line tree.
  nLumo100::tDigChannelExpert* _createChannelExpert(nWenda100::tStatus2& status) override;
  nLumo100::tLineTree* _createLineTree(nWenda100::tStatus2& status) override;
  void _destroyLineTree(nLumo100::tLineTree* tree) override;
};

// Derives from the generic device expert and not from tUSBDAQDigitalDeviceExpert, so none of the
// USB create hooks apply to it.
class tEmbeddedDigDeviceExpert : public nLumo100::tDigDeviceExpert {
 public:
  HOLVARU_BROKER_CLASS(tEmbeddedDigDeviceExpert, nLumo100::tDigDeviceExpert);

  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;
  // Refers to the member itself: the reference is valid only while this expert lives, and it shows
  // later changes to the part.
  const tDigitalNetworkPart& networkPart() const noexcept { return _part; }

 private:
  tDigitalNetworkPart _part;
};

}  // namespace nHoldex100
