#pragma once
// The digital expert library's line tree: the subdevices (ports) a task uses, in number order, each with
// the line nodes of its task lines in line order.

#include <cstdint>
#include <string>
#include <vector>

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nLumo100 {

class tSubdeviceNode;

// One line of a task.
class tLineNode : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tLineNode, nTrell100::tObject);

  tLineNode(std::uint32_t lineNumber, tSubdeviceNode* subdevice) noexcept
      : _lineNumber(lineNumber), _subdevice(subdevice) {}
  tLineNode(const tLineNode&) = delete;
  tLineNode& operator=(const tLineNode&) = delete;
  ~tLineNode() override = default;

  std::uint32_t getLineNumber() const noexcept { return _lineNumber; }
  tSubdeviceNode* getSubdeviceNode() const noexcept { return _subdevice; }
  // The line's name without device, as the configuration lists it ("port1/line0").
  const std::u16string& getName() const noexcept { return _name; }
  void setName(const std::u16string& name) { _name = name; }

 private:
  std::uint32_t _lineNumber;
  tSubdeviceNode* _subdevice;
  std::u16string _name;
};

using tLineNodeList = std::vector<tLineNode*>;
using tLineIterator = tLineNodeList::const_iterator;

class tSubdeviceNode {
 public:
  explicit tSubdeviceNode(std::uint32_t number) noexcept : _number(number) {}
  std::uint32_t getNumber() const noexcept { return _number; }
  const tLineNodeList& getLines() const noexcept { return _lines; }
  tLineNodeList& lines() noexcept { return _lines; }

 private:
  std::uint32_t _number;
  tLineNodeList _lines;
};

// Slots: 0 and 1 casts, 2 destructor, 3 and 4 device node, 5 and 6 line
// node, 7 and 8 subdevice node.
class tLineTree : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tLineTree, nTrell100::tObject);

  tLineTree() noexcept = default;
  tLineTree(const tLineTree&) = delete;
  tLineTree& operator=(const tLineTree&) = delete;
  ~tLineTree() override;

  // The node of that line, made through _createLineNode when the tree has
  // none yet; null with the status of a failed creation.
  tLineNode* addLine(std::uint32_t subdevice, std::uint32_t line, const std::u16string& name,
                     nWenda100::tStatus2& status);
  // Takes the node out of the tree and destroys it; an empty subdevice goes too.
  void removeLine(tLineNode* node);
  const std::vector<tSubdeviceNode*>& getSubdevices() const noexcept { return _subdevices; }

 protected:
  virtual void* _createDeviceNode(nWenda100::tStatus2& status);
  virtual void _destroyDeviceNode(void* node);
  virtual tLineNode* _createLineNode(void* nodeContext, std::uint32_t line, tSubdeviceNode* subdevice,
                                     nWenda100::tStatus2& status);
  virtual void _destroyLineNode(tLineNode* node);
  virtual tSubdeviceNode* _createSubdeviceNode(std::uint32_t number, nWenda100::tStatus2& status);
  virtual void _destroySubdeviceNode(tSubdeviceNode* node);

 private:
  std::vector<tSubdeviceNode*> _subdevices;
};

}  // namespace nLumo100
