#pragma once
// The digital expert library's device capabilities base: the device's GUID
// and name, for the module's capability classes.
#include <string>

#include "nArbo200/iTaskFacade.h"
#include "nTrell100/guid.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nFerro100 {
class ItessaObject;
}

namespace nLumo100 {

// What the digital expert library knows of a device: its GUID and name.
class tDigDeviceCapabilities : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tDigDeviceCapabilities, nTrell100::tObject);

  // Takes the device's name from the hardware configuration; an unknown
  // device fails with -50401.
  virtual void initialize(nArbo200::iTaskFacade& taskFacade, const nTrell100::tGUID& device,
                          nWenda100::tStatus2& status);
  // The same for the configuration object's device (its GUID, slot 3); a
  // null object or a failing read gives -50004.
  virtual void initialize(nFerro100::ItessaObject* configuration, nWenda100::tStatus2& status);

  const nTrell100::tGUID& getGUID() const noexcept { return _guid; }
  const std::u16string& getName() const noexcept { return _name; }

 private:
  nTrell100::tGUID _guid;
  std::u16string _name;
};

}  // namespace nLumo100
