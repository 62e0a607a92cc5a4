#pragma once
// A map of an expert class's real attribute hash whose attributes take the
// kinds a transcribed body writes, for the body tests.
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "attributeFixtures.h"
#include "expectations.h"
#include "experts/framework/generated/attributeHashes.h"
#include "experts/framework/plexAttributeMap.h"

namespace nHoldex100::nStepChecks {

using nArbo200::iAttribute;
using nInitializerExpectations::tJson;
using nWenda100::tStatus2;

inline const iAttributeHash* hashOf(const std::string& expertClass) {
  for (const auto& entry : kAttributeHashCatalog) {
    std::stringstream names(entry.expertClassNames);
    std::string name;
    while (std::getline(names, name, ',')) {
      if (name.erase(0, name.find_first_not_of(' ')) == expertClass) return entry.hash;
    }
  }
  return nullptr;
}

// A map of an expert class's real hash; each attribute has the kind its
// step writes, the others are u32.
struct tExpertMap {
  tExpertMap(const iAttributeHash& hash, const std::map<std::uint32_t, const tJson*>& steps) {
    map.initialize(nullptr, hash, status);
    for (const std::uint32_t* id = hash.begin(); id != hash.end(); ++id) {
      auto it = steps.find(*id);
      attributes.push_back(
          nInitializerFixtures::makeAttribute(it != steps.end() ? (*it->second)["type"].text : "u32", *id));
      map.addAttribute(*attributes.back(), status);
    }
  }
  std::vector<std::unique_ptr<iAttribute>> attributes;
  tPlexAttributeMap map;
  tStatus2 status;
};

}  // namespace nHoldex100::nStepChecks
