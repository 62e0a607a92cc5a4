// The simulated analog-trigger supervisor: keeps the first four fields of
// every record applied to its primitive and whether the primitive runs.
#include <memory>
#include <vector>

#include "nTrell100/objectStream.h"
#include "simulatedSupervisor.h"

namespace gantuControl {

namespace {

// Shared with the supervisors, so a reset while one lives leaves it valid.
std::vector<std::shared_ptr<tAnalogTriggerPrimitive>>& primitives() {
  static auto* p = new std::vector<std::shared_ptr<tAnalogTriggerPrimitive>>();
  return *p;
}

// The record's stream leads with the four fields (i32, i32, u32, u32).
tAnalogTriggerFields fieldsOf(const nPavo100::iPrimitiveSettings& settings) {
  tAnalogTriggerFields fields;
  const auto* record = nTrell100::cast<nTrell100::iExternalizable>(&settings);
  if (record == nullptr) return fields;
  nTrell100::tMemoryObjectWriter writer;
  std::int32_t word = 0;
  record->writeExternal(writer, word);
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  fields.field1 = reader.readI32(word);
  fields.field2 = reader.readI32(word);
  fields.field3 = reader.readU32(word);
  fields.field4 = reader.readU32(word);
  return fields;
}

class tAnalogTriggerSupervisor final : public tSupervisor {
 public:
  explicit tAnalogTriggerSupervisor(const nPavo100::iPrimitiveSettings& settings)
      : _primitive(std::make_shared<tAnalogTriggerPrimitive>()) {
    _primitive->applied.push_back(fieldsOf(settings));
    primitives().push_back(_primitive);
  }
  void update(const nPavo100::iPrimitiveSettings& settings) override {
    _primitive->applied.push_back(fieldsOf(settings));
  }

 private:
  void handle(std::uint32_t, tBlocks& blocks) override { simRaise(blocks.status, kUnknownControl, "tAnalogTrigger"); }
  void runningChanged(bool running) override { _primitive->running = running; }

  std::shared_ptr<tAnalogTriggerPrimitive> _primitive;
};

[[maybe_unused]] const bool kRegistered = registerSupervisor(
    "gantuControl::tAnalogTriggerSupervisor", tSupervisorKind::kAnalogTrigger,
    [](const nPavo100::iPrimitiveSettings& settings) -> std::unique_ptr<tSupervisor> {
      return std::make_unique<tAnalogTriggerSupervisor>(settings);
    },
    [] { primitives().clear(); });

}  // namespace

std::vector<tAnalogTriggerPrimitive> analogTriggerPrimitives() {
  std::vector<tAnalogTriggerPrimitive> copy;
  for (const auto& primitive : primitives()) copy.push_back(*primitive);
  return copy;
}

}  // namespace gantuControl
