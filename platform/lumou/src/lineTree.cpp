// Digital expert library stand-in: the line tree.
#include "nLumo100/lineTree.h"

#include <algorithm>
#include <new>

#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nLumo100::tLineNode, "nLumo100::tLineNode");
TRELL_DEFINE_INTERFACE(nLumo100::tLineTree, "nLumo100::tLineTree");

namespace nLumo100 {

namespace {
void outOfMemory(nWenda100::tStatus2& status) {
  status._allocateImplementationObject(-50352, "lumou", "tLineTree", __LINE__, nullptr);
}
}  // namespace

tLineTree::~tLineTree() {
  // Nodes of a derived tree are freed through their virtual destructors.
  for (tSubdeviceNode* subdevice : _subdevices) {
    for (tLineNode* line : subdevice->lines()) delete line;
    delete subdevice;
  }
}

tLineNode* tLineTree::addLine(std::uint32_t subdevice, std::uint32_t line, const std::u16string& name,
                              nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto where = std::find_if(_subdevices.begin(), _subdevices.end(),
                            [&](const tSubdeviceNode* node) { return node->getNumber() >= subdevice; });
  if (where == _subdevices.end() || (*where)->getNumber() != subdevice) {
    tSubdeviceNode* created = _createSubdeviceNode(subdevice, status);
    if (created == nullptr) return nullptr;
    where = _subdevices.insert(where, created);
  }
  tLineNodeList& lines = (*where)->lines();
  auto at =
      std::find_if(lines.begin(), lines.end(), [&](const tLineNode* node) { return node->getLineNumber() >= line; });
  if (at != lines.end() && (*at)->getLineNumber() == line) return *at;
  tLineNode* node = _createLineNode(nullptr, line, *where, status);
  if (node == nullptr) return nullptr;
  node->setName(name);
  lines.insert(at, node);
  return node;
}

void tLineTree::removeLine(tLineNode* node) {
  for (auto sub = _subdevices.begin(); sub != _subdevices.end(); ++sub) {
    tLineNodeList& lines = (*sub)->lines();
    const auto at = std::find(lines.begin(), lines.end(), node);
    if (at == lines.end()) continue;
    lines.erase(at);
    _destroyLineNode(node);
    if (lines.empty()) {
      _destroySubdeviceNode(*sub);
      _subdevices.erase(sub);
    }
    return;
  }
}

void* tLineTree::_createDeviceNode(nWenda100::tStatus2&) { return nullptr; }
void tLineTree::_destroyDeviceNode(void*) {}

tLineNode* tLineTree::_createLineNode(void*, std::uint32_t line, tSubdeviceNode* subdevice,
                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* node = new (std::nothrow) tLineNode(line, subdevice);
  if (node == nullptr) outOfMemory(status);
  return node;
}

void tLineTree::_destroyLineNode(tLineNode* node) { delete node; }

tSubdeviceNode* tLineTree::_createSubdeviceNode(std::uint32_t number, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* node = new (std::nothrow) tSubdeviceNode(number);
  if (node == nullptr) outOfMemory(status);
  return node;
}

void tLineTree::_destroySubdeviceNode(tSubdeviceNode* node) { delete node; }

}  // namespace nLumo100
