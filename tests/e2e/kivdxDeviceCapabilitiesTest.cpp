// The static digital capabilities through the real libholvaru.so, created by
// class name and initialised as the host's digital device library does.
#include <gtest/gtest.h>

#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "ferrouControl/hwConfiguration.h"
#include "halmuControl/taskFacade.h"
#include "pruniguControl/deviceCapabilities.h"
#include "win32/loader.h"

namespace {

constexpr char kClass[] = "nHolvar100::tKivdxDeviceCapabilities";

class KivdxCapabilities : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    // The simulated configuration is shared by the whole process, so objects, devices and counts
    // are reset before each test; the expectations on finalizations and live rely on counts that
    // start at zero.
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
    ferrouControl::resetConfiguration();
    guid.data1 = 0x6006;
    ferrouControl::tSimulatedDevice device;
    device.guid = guid;
    device.name = u"Dev1";
    device.productNumber = 29051;  // record 6
    device.linesInPort[u"port0"] = 8;
    ferrouControl::addSimulatedDevice(device);
    // The object carries the same GUID as the device above, which is how a product number is found
    // for it.
    object = ferrouControl::addConfigurationObject({guid, {}, {}});
  }
  void TearDown() override {
    // These checks come before the clearing below, which would remove the state they look at. They
    // apply to every test in the fixture, so each test has to destroy its capabilities before it
    // ends.
    EXPECT_EQ(ferrouControl::unbalancedReferences(), std::vector<std::string>{});
    EXPECT_EQ(ferrouControl::configurationCounts().live, 0);
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
    EXPECT_TRUE(FreeLibrary(module));
  }
  HMODULE module = nullptr;
  nTrell100::tGUID guid;
  nFerro100::ItessaObject* object = nullptr;
  halmuControl::tFakeTaskFacade facade;
};

// Checks the answers product 29051 gets from its record, then the six queries that report an error
// whatever the record holds.
TEST_F(KivdxCapabilities, RecordSixAnswersFromItsRecordAndRefusesWhatNoDeviceSupports) {
  nWenda100::tStatus2 status;
  nKivax000::iKivdxDeviceCapabilities* caps = pruniguControl::createCapabilities(kClass, facade, object, status);
  ASSERT_NE(caps, nullptr);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(caps->slot18(), 0u);
  EXPECT_EQ(caps->slot8(), 1u);
  EXPECT_EQ(caps->slot23(), 32u);
  EXPECT_EQ(caps->slot24(), 400.0);
  EXPECT_EQ(caps->slot22(), 29051u);
  EXPECT_EQ(caps->slot19(), 1u);
  EXPECT_EQ(caps->getDeviceName(status), u"Dev1");
  EXPECT_EQ(caps->getDeviceGUID(status), guid);
  // Still one after the name and GUID reads: the configuration was opened and finalised once in
  // all.
  EXPECT_EQ(ferrouControl::configurationCounts().finalizations, 1u);

  // Each row holds the line the error must report, the fallback answer and the call. The lambdas
  // capture nothing, so they convert to plain function pointers, and the casts to double let
  // numbers and a container size share one column.
  struct tQuery {
    std::uint32_t line;
    double answer;
    double (*call)(nKivax000::iKivdxDeviceCapabilities&, nWenda100::tStatus2&);
  } queries[] = {
      {217, 0.0, [](auto& c, auto& s) { return static_cast<double>(c.slot12(s)); }},
      {228, 0.0, [](auto& c, auto& s) { return static_cast<double>(c.slot13(s)); }},
      {240, 0.0, [](auto& c, auto& s) { return static_cast<double>(c.slot14(s).size()); }},
      {251, -1.0, [](auto& c, auto& s) { return c.slot15(s); }},
      {262, -1.0, [](auto& c, auto& s) { return c.slot16(s); }},
      {274, -1.0, [](auto& c, auto& s) { return c.slot17(s); }},
  };
  for (const tQuery& q : queries) {
    SCOPED_TRACE(q.line);
    nWenda100::tStatus2 clean;
    // With a clean status, the query gives its fallback and sets -50150.
    EXPECT_EQ(q.call(*caps, clean), q.answer);
    EXPECT_EQ(clean.getCode(), -50150);
    EXPECT_EQ(clean.getLine(), q.line);
    // With an error already present, the fallback is the same, but the code -7 must survive and no
    // detail may be attached to it.
    nWenda100::tStatus2 error(-7);
    EXPECT_EQ(q.call(*caps, error), q.answer);
    EXPECT_EQ(error.getCode(), -7);
    EXPECT_FALSE(error.hasDetail());
  }
  pruniguControl::destroyCapabilities(caps);
}

// The seeded object, with its n-th GUID read failing (the library's base
// reads it first, the module second).
class tSecondGUIDReadFails final : public nFerro100::ItessaObject {
 public:
  // The wrapped object is borrowed and must outlive the wrapper.
  tSecondGUIDReadFails(nFerro100::ItessaObject* inner, int failing, HRESULT result)
      : _inner(inner), _failing(failing), _result(result) {}
  // Hands out the inner object's interface, so GUID reads made through that result are not counted
  // here.
  HRESULT QueryInterface(const IID& iid, void** object) noexcept override {
    return _inner->QueryInterface(iid, object);
  }
  // References are counted on the inner object, so the balance check in TearDown sees them. The
  // wrapper itself lives on the stack and is never freed by a count.
  DWORD AddRef() noexcept override { return _inner->AddRef(); }
  DWORD Release() noexcept override { return _inner->Release(); }
  HRESULT GetGUID(nTrell100::tGUID* guid) noexcept override {
    // Counts from 1 and fails exactly one read. With _failing at 2, the first read passes, the
    // second returns _result without writing the GUID, and later ones pass again. With 0 there is
    // never a match, so every read is forwarded.
    return ++_reads == _failing ? _result : _inner->GetGUID(guid);
  }
  HRESULT QueryIdentifier(std::uint32_t kind, const nTrell100::tGUID* id, std::uint32_t* answer) noexcept override {
    return _inner->QueryIdentifier(kind, id, answer);
  }
  HRESULT GetPropertyU32(std::uint32_t property, std::uint32_t* value) noexcept override {
    return _inner->GetPropertyU32(property, value);
  }
  HRESULT GetPropertyObject(std::uint32_t property, ItessaObject** object) noexcept override {
    return _inner->GetPropertyObject(property, object);
  }
  HRESULT GetPropertyObjectList(std::uint32_t property, std::uint32_t capacity, ItessaObject** objects,
                                std::uint32_t* count) noexcept override {
    return _inner->GetPropertyObjectList(property, capacity, objects, count);
  }
  HRESULT GetStorage(nFerro100::ItessaStorage** storage) noexcept override { return _inner->GetStorage(storage); }

 private:
  nFerro100::ItessaObject* _inner;
  int _failing;
  HRESULT _result;
  int _reads = 0;
};

TEST_F(KivdxCapabilities, FailedReadsAreReportedAndAnOpenedConfigurationIsStillFinalised) {
  // The result 0x80040309 is translated to -50401, while 0x80004005 comes through unchanged as a
  // signed number, -2147467259. A finalisation is expected only in the row where the configuration
  // had been opened before the failure, which is the module's own GUID read.
  struct tCase {
    const char* what;
    std::uint32_t storageFault;  // 0: none
    int failingGUIDRead;         // 0: none
    HRESULT result;
    std::int32_t code;
    std::uint32_t finalizations;
  } cases[] = {
      {"storage, call failed", 1, 0, static_cast<HRESULT>(0x80040309u), -50401, 0},
      {"storage, other", 1, 0, static_cast<HRESULT>(0x80004005u), static_cast<std::int32_t>(0x80004005u), 0},
      {"the module's GUID read", 0, 2, static_cast<HRESULT>(0x80040309u), -50401, 1},
      {"the base's GUID read", 0, 1, static_cast<HRESULT>(0x80040309u), -50401, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the counts back to zero, so each row is judged on its own finalisations.
    ferrouControl::resetConfiguration();
    if (c.storageFault != 0) ferrouControl::failObjectSlot(object, ferrouControl::kSlotStorage, c.result, 1);
    // Declared before the capabilities are created and destroyed after them, so it stays valid for
    // their whole life.
    tSecondGUIDReadFails wrapped(object, c.failingGUIDRead, c.result);
    nWenda100::tStatus2 status;
    nKivax000::iKivdxDeviceCapabilities* caps = pruniguControl::createCapabilities(kClass, facade, &wrapped, status);
    // A failed read still yields an object. Its product number stays 0, and it has to be destroyed
    // like any other.
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(caps->slot22(), 0u);
    EXPECT_EQ(ferrouControl::configurationCounts().finalizations, c.finalizations);
    EXPECT_EQ(ferrouControl::configurationCounts().live, 0);
    pruniguControl::destroyCapabilities(caps);
  }
}

TEST_F(KivdxCapabilities, ProductNumberFailureFinalisesAndMergesAndAnUnknownProductIsReported) {
  // A device the configuration does not know: the product number fails.
  ferrouControl::clearSimulatedDevices();
  // The devices are gone but the seeded object remains, so its GUID can still be read and the
  // failure comes later, at the product number.
  ferrouControl::resetConfiguration();
  nWenda100::tStatus2 status;
  nKivax000::iKivdxDeviceCapabilities* caps = pruniguControl::createCapabilities(kClass, facade, object, status);
  ASSERT_NE(caps, nullptr);
  EXPECT_EQ(status.getCode(), -50401);
  EXPECT_EQ(ferrouControl::configurationCounts().finalizations, 1u);
  pruniguControl::destroyCapabilities(caps);

  ferrouControl::tSimulatedDevice unknown;
  // The same GUID as the seeded object, so the lookup now succeeds and gives a product number that
  // has no record.
  unknown.guid = guid;
  unknown.name = u"Dev1";
  unknown.productNumber = 1234;
  ferrouControl::addSimulatedDevice(unknown);
  nWenda100::tStatus2 lookup;
  caps = pruniguControl::createCapabilities(kClass, facade, object, lookup);
  EXPECT_EQ(lookup.getCode(), -223747);
  // The product number is kept although no record matches it. Slot 23, which was 32 with record 6,
  // is now 0, while slot 8 still answers 1.
  EXPECT_EQ(caps->slot22(), 1234u);
  EXPECT_EQ(caps->slot23(), 0u);
  EXPECT_EQ(caps->slot8(), 1u);
  pruniguControl::destroyCapabilities(caps);

  nWenda100::tStatus2 error(-3);
  caps = pruniguControl::createCapabilities(kClass, facade, object, error);
  // An error on entry is left untouched and no object is made, so there is nothing to destroy.
  EXPECT_EQ(caps, nullptr);
  EXPECT_EQ(error.getCode(), -3);
}

}  // namespace
