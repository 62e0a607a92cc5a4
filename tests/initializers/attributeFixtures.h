#pragma once
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/tAttribute.h"
#include "nTrell100/object.h"

// Attributes of the kinds the initializers write, and a provider that hands
// them out by ID and remembers what it was asked.
namespace nInitializerFixtures {

using nArbo200::iAttribute;
using nArbo200::tAttribute;
using nArbo200::tString;
using nArbo200::tVector;

inline std::unique_ptr<iAttribute> makeAttribute(const std::string& type, std::uint32_t id) {
  if (type == "i32") return std::unique_ptr<iAttribute>(new tAttribute<std::int32_t>(id));
  if (type == "observable") return std::unique_ptr<iAttribute>(new nArbo200::tAttributeObservable<std::int32_t>(id));
  if (type == "u64") return std::unique_ptr<iAttribute>(new tAttribute<std::uint64_t>(id));
  if (type == "f64") return std::unique_ptr<iAttribute>(new tAttribute<double>(id));
  if (type == "string") return std::unique_ptr<iAttribute>(new tAttribute<tString>(id));
  if (type == "stringlist") return std::unique_ptr<iAttribute>(new tAttribute<tVector<tString>>(id));
  return std::unique_ptr<iAttribute>(new tAttribute<std::uint32_t>(id));
}

class tRecordingProvider final : public nArbo200::iAttributeProvider {
 public:
  iAttribute& add(const std::string& type, std::uint32_t id) {
    _owned.push_back(makeAttribute(type, id));
    _byID[id] = _owned.back().get();
    return *_owned.back();
  }
  iAttribute& at(std::uint32_t id) const { return *_byID.at(id); }
  template <class A>
  A& get(std::uint32_t id) {
    A* typed = nTrell100::cast<A>(&at(id));
    if (typed == nullptr) std::abort();  // a fixture of the wrong kind
    return *typed;
  }
  iAttribute* find(std::uint32_t id) const {
    auto it = _byID.find(id);
    return it == _byID.end() ? nullptr : it->second;
  }
  iAttribute* getAttributePtr(nArbo200::tAttributeID id, const tString&, nWenda100::tStatus2& status) override {
    return getAttributePtr(id, status);
  }
  iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2&) override {
    asked.push_back(id);
    return find(id);
  }
  std::vector<std::uint32_t> asked;

 private:
  std::vector<std::unique_ptr<iAttribute>> _owned;
  std::map<std::uint32_t, iAttribute*> _byID;
};

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

}  // namespace nInitializerFixtures
