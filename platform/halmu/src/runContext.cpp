// The fake run context of calibration steps.
#include "halmuControl/runContext.h"

#include "arbo200Status.h"
#include "nArbo200/tAttribute.h"

namespace halmuControl {

namespace {

constexpr char kComponent[] = "halmu";
constexpr char kSource[] = "tFakeRunContext";
constexpr std::uint32_t kLineStates = 10;

}  // namespace

// The address of the static is the identity. The cast and the query below compare pointers, not
// the text, so each call must hand out the same object.
const nTrell100::tClassID& tFakeRunContext::classID() noexcept {
  static const nTrell100::tClassID id{"halmuControl::tFakeRunContext"};
  return id;
}

// Ids are compared by address, and the object is converted to the matching base before the pointer
// turns into void, because the bases can sit at different offsets. The receiver must turn the
// result back into exactly the type whose id it passed. An id not listed here gives null.
void* tFakeRunContext::___KeshDynamicCast(const nTrell100::tClassID& id) noexcept {
  if (&id == &classID()) return this;
  if (&id == &nVento100::iCalibrationRunContext::classID())
    return static_cast<nVento100::iCalibrationRunContext*>(this);
  if (&id == &nVento100::iChannelManager::classID()) return static_cast<nVento100::iChannelManager*>(this);
  if (&id == &nVento100::iAttributeStateFacade::classID()) return static_cast<nVento100::iAttributeStateFacade*>(this);
  if (&id == &nTrell100::tObject::classID()) return static_cast<nTrell100::tObject*>(this);
  return nullptr;
}

tFakeRunContext::tFakeRunContext() = default;
tFakeRunContext::~tFakeRunContext() = default;

// Journals the query before deciding, so refused queries show up in _calls too. It answers for the
// channel manager and the state facade while the matching flag is set; otherwise it returns null
// and leaves status as it was.
nTrell100::tObject* tFakeRunContext::queryInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  _calls.push_back(std::string("query ") + wanted.name);
  // Plain branches: gcc's sanitizer build misreads a conditional over these virtual-base casts.
  nTrell100::tObject* answer = nullptr;
  if (&wanted == &nVento100::iChannelManager::classID() && _answerChannelManager) {
    nVento100::iChannelManager* manager = this;
    answer = manager;
  }
  if (&wanted == &nVento100::iAttributeStateFacade::classID() && _answerStateFacade) {
    nVento100::iAttributeStateFacade* facade = this;
    answer = facade;
  }
  return answer;
}

void tFakeRunContext::getChannelNames(nArbo200::tVector<nArbo200::tString>&, nWenda100::tStatus2&) {}

// Appends to attributes without clearing it, and the pointers stay owned by this context. The
// journal entry counts the matches of this call alone: two attributes with id 7 give "attributes
// 7: 2".
void tFakeRunContext::getOwnerChannelAttributes(nArbo200::tAttributeID id,
                                                nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  std::size_t found = 0;
  for (const auto& attribute : _attributes)
    if (attribute->getID() == id) {
      attributes.push_back(attribute.get());
      ++found;
    }
  _calls.push_back("attributes " + std::to_string(id) + ": " + std::to_string(found));
}

void tFakeRunContext::getChannelAttributes(const nArbo200::tVector<nArbo200::tString>&, nArbo200::tAttributeID,
                                           nArbo200::tVector<nArbo200::iAttribute*>&, nWenda100::tStatus2&) {}
void tFakeRunContext::getChannelsWithAttribute(nArbo200::tAttributeID, nArbo200::tVector<nArbo200::tString>&,
                                               nWenda100::tStatus2&) {}
void tFakeRunContext::copyChannelsTo(nVento100::iChannelManager*, nWenda100::tStatus2&) {}
void tFakeRunContext::removeChannel(const nArbo200::tString&, nWenda100::tStatus2&) {}

// The call is journaled before the scripted failure is raised, so a failing update is recorded as
// well. The code is not used up: while _stateFailure is nonzero, the next update fails too.
void tFakeRunContext::updateAttributeStates(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _calls.emplace_back("update states");
  if (_stateFailure != 0) nArbo200::nDetail::raise(status, _stateFailure, kComponent, kSource, kLineStates);
}

// The list takes over the pointer, so the caller must not delete it.
void tFakeRunContext::addOwnerAttribute(nArbo200::iAttribute* attribute) { _attributes.emplace_back(attribute); }

// Rewrites the default of the first 32-bit integer attribute with this id and adds a new attribute
// if there is none. One with the same id but another type is passed over, so
// getOwnerChannelAttributes then reports both.
void tFakeRunContext::setOwnerI32(nArbo200::tAttributeID id, std::int32_t value) {
  nWenda100::tStatus2 status;
  for (const auto& attribute : _attributes)
    if (auto* typed = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(attribute.get());
        typed != nullptr && attribute->getID() == id) {
      typed->setDefaultValue(value, status);
      return;
    }
  auto* attribute = new nArbo200::tAttribute<std::int32_t>(id);
  attribute->setDefaultValue(value, status);
  _attributes.emplace_back(attribute);
}

}  // namespace halmuControl
