#pragma once
// The digital expert library's immediate-settings builder: one immediate digital record per port of the
// task, made and set up through its factory slots, added to the task's store at the first compile.

#include <cstdint>
#include <string>
#include <vector>

#include "nArbo200/iTaskFacade.h"
#include "nLumar110/immedDigSettings.h"
#include "nLumo100/channelGroup.h"
#include "nLumo100/digDeviceCapabilities.h"
#include "nLumo100/lineTree.h"
#include "nPavo100/controlOperation.h"

namespace nLumo100 {

// Slots: 0 and 1 casts, 2 destructor, 3 initialize, 4 compile, 5
// removeSubdevice, 6 removeAllSettingsFromRuntime, 7 _createNewSettings, 8
// _setupNewSettings, 9 _getUserModeSupervisorName, 10 _setupControlProviderExpert.
class tImmedDigSettingsBuilder : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tImmedDigSettingsBuilder, nTrell100::tObject);

  tImmedDigSettingsBuilder() noexcept = default;
  tImmedDigSettingsBuilder(const tImmedDigSettingsBuilder&) = delete;
  tImmedDigSettingsBuilder& operator=(const tImmedDigSettingsBuilder&) = delete;
  // Takes its records out of the store.
  ~tImmedDigSettingsBuilder() override;

  virtual void initialize(nArbo200::iTaskFacade& taskFacade, tDigDeviceCapabilities* capabilities, tLineTree* lineTree,
                          tChannelGroup* channelGroup, const char* primitiveName, nWenda100::tStatus2& status);
  // Per subdevice with task lines, in tree order: the record made (first
  // compile) and set up, added under {2, 0, ""} or updated.
  virtual void compile(nWenda100::tStatus2& status);
  virtual void removeSubdevice(std::uint32_t subdevice, nWenda100::tStatus2& status);
  virtual void removeAllSettingsFromRuntime(nWenda100::tStatus2& status);

  // Runtime primitive IDs of the records, in tree order.
  std::vector<std::uint32_t> getPrimitiveIDs() const;
  tDigDeviceCapabilities* getDeviceCapabilities() const noexcept { return _capabilities; }
  tChannelGroup* getChannelGroup() const noexcept { return _channelGroup; }
  tLineTree* getLineTree() const noexcept { return _lineTree; }

 protected:
  virtual nLumar110::tImmedDigSettings* _createNewSettings(std::uint32_t subdevice, nWenda100::tStatus2& status);
  // The supervisor class of the port's record; "" lets the library choose.
  virtual std::string _setupNewSettings(nLumar110::tImmedDigSettings& record, tSubdeviceNode& subdevice,
                                        tLineIterator firstLine, const nTrell100::tGUID& device,
                                        const char* identifierName, nWenda100::tStatus2& status);
  virtual std::string _getUserModeSupervisorName();
  virtual void _setupControlProviderExpert(nWenda100::tStatus2& status);

 private:
  struct tPortRecord {
    std::uint32_t subdevice = 0;
    nLumar110::tImmedDigSettings* record = nullptr;
    std::uint32_t primitiveID = 0;
    bool stored = false;
  };
  void release(tPortRecord& port);

  nArbo200::iTaskFacade* _taskFacade = nullptr;
  tDigDeviceCapabilities* _capabilities = nullptr;
  tLineTree* _lineTree = nullptr;
  tChannelGroup* _channelGroup = nullptr;
  std::string _primitiveName;
  std::vector<tPortRecord> _ports;
};

}  // namespace nLumo100
