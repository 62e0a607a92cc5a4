#pragma once
// The static digital device library's capabilities interface and base,
// which the module's capability class implements.
#include <cstdint>
#include <string>
#include <vector>

#include "nArbo200/iTaskFacade.h"
#include "nFerro100/configurationObject.h"
#include "nTrell100/guid.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nKivax000 {

// A device as the static digital device library's experts see it. Slots 8
// and 11 to 24 have no names outside the library; they are named by slot.
class iKivdxDeviceCapabilities : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iKivdxDeviceCapabilities, nTrell100::tObject);

  // The configuration object is lent for the call.
  virtual void initialize(nArbo200::iTaskFacade& taskFacade, nFerro100::ItessaObject* configuration,
                          nWenda100::tStatus2& status) = 0;                                                   // 0
  virtual nTrell100::tGUID getDeviceGUID(nWenda100::tStatus2& status) const = 0;                              // 1
  virtual std::vector<std::u16string> getPortCapsList(nWenda100::tStatus2& status) const = 0;                 // 2
  virtual std::vector<std::u16string> getPhysicalChannelWithPortList(nWenda100::tStatus2& status) const = 0;  // 3
  virtual bool findPhysicalChannelWithPortByName(const std::u16string& name,
                                                 nWenda100::tStatus2& status) const = 0;                     // 4
  virtual std::u16string findPortCapsByNumber(std::uint32_t number, nWenda100::tStatus2& status) const = 0;  // 5
  virtual std::u16string getDeviceName(nWenda100::tStatus2& status) const = 0;                               // 6
  virtual std::vector<std::u16string> expandPhysicalChannel(const std::u16string& name,
                                                            nWenda100::tStatus2& status) const = 0;  // 7
  virtual std::uint32_t slot8() const = 0;
  virtual std::uint32_t getIsSimulated(nWenda100::tStatus2& status) const = 0;                                 // 9
  virtual std::uint32_t getDeviceAttribute(std::uint32_t attributeID, nWenda100::tStatus2& status) const = 0;  // 10
  virtual std::uint32_t slot11() const = 0;
  virtual std::uint32_t slot12(nWenda100::tStatus2& status) const = 0;
  virtual std::uint32_t slot13(nWenda100::tStatus2& status) const = 0;
  virtual const std::string& slot14(nWenda100::tStatus2& status) const = 0;
  virtual double slot15(nWenda100::tStatus2& status) const = 0;
  virtual double slot16(nWenda100::tStatus2& status) const = 0;
  virtual double slot17(nWenda100::tStatus2& status) const = 0;
  virtual std::uint32_t slot18() const = 0;
  virtual std::uint32_t slot19() const = 0;
  virtual std::uint32_t slot20() const = 0;
  virtual std::uint32_t slot21() const = 0;
  virtual std::uint32_t slot22() const = 0;
  virtual std::uint32_t slot23() const = 0;
  virtual double slot24() const = 0;
};

// What the library knows of every device: GUID, name, ports and their
// lines, simulation. Device-specific answers come from a derived class.
class tBaseDeviceCapabilities : public iKivdxDeviceCapabilities {
 public:
  // Reads the object's GUID (a null object -50004; a failed read the
  // result, 0x80040309 as -50401) and the device's name and ports.
  void initialize(nArbo200::iTaskFacade& taskFacade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  nTrell100::tGUID getDeviceGUID(nWenda100::tStatus2& status) const override;
  std::vector<std::u16string> getPortCapsList(nWenda100::tStatus2& status) const override;
  std::vector<std::u16string> getPhysicalChannelWithPortList(nWenda100::tStatus2& status) const override;
  bool findPhysicalChannelWithPortByName(const std::u16string& name, nWenda100::tStatus2& status) const override;
  std::u16string findPortCapsByNumber(std::uint32_t number, nWenda100::tStatus2& status) const override;
  std::u16string getDeviceName(nWenda100::tStatus2& status) const override;
  std::vector<std::u16string> expandPhysicalChannel(const std::u16string& name,
                                                    nWenda100::tStatus2& status) const override;
  std::uint32_t getIsSimulated(nWenda100::tStatus2& status) const override;
  std::uint32_t getDeviceAttribute(std::uint32_t attributeID, nWenda100::tStatus2& status) const override;

 private:
  nTrell100::tGUID _guid;
  std::u16string _name;
  std::vector<std::u16string> _ports;
  std::vector<std::u16string> _channels;
};

}  // namespace nKivax000
