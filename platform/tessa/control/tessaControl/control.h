#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "win32/com.h"

// Test controls of the configuration-explorer services stand-in.
namespace tessaControl {

void reset();  // answers and logs back to their defaults (live objects stay counted)

void setInitializeResult(HRESULT result);
std::uint32_t initializeCalls();
std::uint32_t lastInitializeFlags();

// What get-configuration answers: the result code, and whether a
// successful call hands out an object.
void setGetConfigurationResult(HRESULT result);
void setHandOutNoObject(bool none);
// What a registration request (kind 2) answers, apart from the others.
void setRegistrationResult(HRESULT result);
// What the services object answers to a query for the configuration interface.
void setQueryInterfaceResult(HRESULT result);

struct tRequest {
  std::uint32_t size = 0;
  std::uint32_t kind = 0;
  std::uint32_t flags = 0;
  bool hasName = false;
  std::u16string name;
  bool hasProductName = false;
  std::u16string productName;
  bool otherFieldsZero = false;  // every byte outside the fields above is 0
};
std::vector<tRequest> requests();  // get-configuration requests, in order

std::int64_t liveServicesObjects();
std::int32_t servicesReferences();  // references held on all live objects

}  // namespace tessaControl
