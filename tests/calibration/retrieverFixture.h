/*
 * Gathers what a retriever test needs in the order it is used: a description record, a
 * configuration object whose property values and EEPROM bytes the test picks, and a retriever that
 * is initialised with both and then loaded. tableRecord finds the record, and tRecordCopy makes
 * one that can be altered without touching the table. loaded runs the sequence through make;
 * coefficients then asks the loaded retriever for a channel's scaling.
 */
#pragma once
// The calibration data retrievers' test fixture: a configuration object with the EEPROM capability, a
// retriever made by class name, records of the table changed in one field, and channels that answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configurationObjectAudit.h"
#include "experts/framework/calibrationDataRetriever.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/experts.h"
#include "runtime/core/deviceDescription.h"

namespace holvaruTest {

// A miss fails the test through EXPECT_NE, yet the call still returns null, so ask only for
// products the table holds: tRecordCopy dereferences the result at once.
inline const nHolvar100::tDeviceDescription* tableRecord(std::uint32_t product) {
  nWenda100::tStatus2 status;
  const auto* found = nHolvar100::findDeviceDescription(product, status);
  EXPECT_NE(found, nullptr) << product;
  return found;
}

// A record of the table whose calibration, layouts and AI parts are copies a test may change.
struct tRecordCopy {
  // Each pointer is turned to a member once that member holds the copy, so a test's change stays
  // out of the shared table. The pointers lead into this very object: a copied or moved
  // tRecordCopy would still refer to the source's members, so build it where it is used.
  explicit tRecordCopy(std::uint32_t product) : record(*tableRecord(product)) {
    if (record.calibration != nullptr) {
      calibration = *record.calibration;
      record.calibration = &calibration;
      if (calibration.capabilities != nullptr) {
        capabilities = *calibration.capabilities;
        calibration.capabilities = &capabilities;
      }
      if (calibration.aiLayout != nullptr) {
        aiLayout = *calibration.aiLayout;
        calibration.aiLayout = &aiLayout;
      }
    }
    if (record.ai != nullptr) {
      ai = *record.ai;
      if (ai.sampleFormat != nullptr) {
        sampleFormat = *ai.sampleFormat;
        ai.sampleFormat = &sampleFormat;
      }
      // A record with an AI part must also have a converter and an ADC, since both are followed
      // without a null test. Calibration, its two layouts, the sample format and the EEPROM may be
      // null and then stay null.
      converter = *ai.converter;
      adc = *converter.adc;
      converter.adc = &adc;
      ai.converter = &converter;
      record.ai = &ai;
    }
    if (record.eeprom != nullptr) {
      eeprom = *record.eeprom;
      record.eeprom = &eeprom;
    }
  }
  nHolvar100::tDeviceDescription record;
  nHolvar100::tCalibrationDescription calibration{};
  nHolvar100::tAICalibrationDataBlock capabilities{};
  nHolvar100::tAICalibrationLayout aiLayout{};
  nHolvar100::tAIDescription ai{};
  nHolvar100::tAIConverterDescription converter{};
  nHolvar100::tADCDescription adc{};
  nHolvar100::tAISampleFormatBlock sampleFormat{};
  nHolvar100::tEEPROMDescription eeprom{};
};

struct tRetrieverDeleter {
  void operator()(nHoldex100::iCalibrationDataRetriever* r) const { delete r; }
};
using tRetrieverPtr = std::unique_ptr<nHoldex100::iCalibrationDataRetriever, tRetrieverDeleter>;

class tRetrieverTest : public tConfigurationObjectTest {
 protected:
  static constexpr std::uint32_t kReady = 0x58C00023u;
  static constexpr std::uint32_t kSimulated = 0x58C00025u;
  static constexpr std::uint32_t kCapabilityStatus = 0x5AC00024u;

  // A device object answering the three properties, with an EEPROM capability of contents.
  nFerro100::ItessaObject* device(std::uint32_t simulated, const std::vector<std::uint8_t>& contents,
                                  std::uint32_t ready = 1, std::uint32_t capabilityStatus = 0) {
    ferrouControl::tObjectSeed seed;
    seed.guid = deviceGUID;
    seed.u32Properties = {{kReady, ready}, {kSimulated, simulated}, {kCapabilityStatus, capabilityStatus}};
    auto* object = ferrouControl::addConfigurationObject(seed);
    ferrouControl::tEEPROMCapabilitySeed capability;
    capability.contents = contents;
    ferrouControl::setEEPROMCapability(object, capability);
    return object;
  }

  static tRetrieverPtr make(const char* className) {
    nWenda100::tStatus2 status;
    tRetrieverPtr r(nHoldex100::newCalibrationDataRetriever(className, status));
    EXPECT_EQ(status.getCode(), 0) << className;
    EXPECT_NE(r, nullptr) << className;
    return r;
  }

  // Made, initialised and loaded; the status after the load.
  tRetrieverPtr loaded(const char* className, nFerro100::ItessaObject* object,
                       const nHolvar100::tDeviceDescription* record, nWenda100::tStatus2& status) {
    // One status goes through both calls with no check in between, so the test sees an error from
    // either of them and still gets the retriever back. A failed creation shows up separately, as
    // a failed expectation in make.
    tRetrieverPtr r = make(className);
    r->initialize(nHoldex100::ItessaObjectEZPtr(object), record, status);
    r->loadCalibrationData(status);
    return r;
  }

  static std::vector<double> coefficients(nHoldex100::iCalibrationDataRetriever& r,
                                          halmuControl::tAttributeChannelExpert& channel, nWenda100::tStatus2& status) {
    nArbo200::tVector<double> out;
    r.getScalingCoefficients(out, &channel.expert(), status);
    return std::vector<double>(out.begin(), out.end());
  }

  nTrell100::tGUID deviceGUID = guid(7);
};

}  // namespace holvaruTest
