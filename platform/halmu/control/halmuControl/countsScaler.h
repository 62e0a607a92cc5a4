#pragma once
// A registered, externalizable inner scaler for the stream scalers' tests: u32 counts to f64, a log of its
// calls and a failure that can be injected; its stream holds one word, its data mask.

#include <cstddef>
#include <cstdint>

#include "nFluv100/scaler.h"
#include "nTrell100/interfaces.h"

namespace halmuControl {

inline constexpr char kCountsScalerClassName[] = "halmuControl::tCountsScaler";

struct tCountsScalerLog {
  std::size_t scaleCalls = 0;  // strided scale calls, failed ones too
  std::uint32_t lastFormat = 0;
  std::ptrdiff_t lastInStride = 0;
  std::ptrdiff_t lastOutStride = 0;
  std::size_t lastCount = 0;
  std::size_t live = 0;  // scalers of this class not yet deleted
};

class tCountsScaler final : public nFluv100::tAnalogScaler,
                            public virtual nTrell100::iExternalizable,
                            public virtual nFluv100::iStreamDataMask {
 public:
  TRELL_CLASS_ID();
  void* ___KeshDynamicCast(const nTrell100::tClassID& id) noexcept override {
    void* scaler = nFluv100::castAsScaler(this, id);
    return scaler != nullptr
               ? scaler
               : nTrell100::castChain<tCountsScaler, nTrell100::iExternalizable, nFluv100::iStreamDataMask>(this, id);
  }
  using nTrell100::tObject::___KeshDynamicCast;
  const nTrell100::tClass* getClass() const noexcept override;

  explicit tCountsScaler(std::uint32_t mask = 0xFFFFFFFFu) noexcept;
  ~tCountsScaler() override;

  using nFluv100::tAnalogScaler::scale;
  // The chain face: count ones.
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override;
  // Each u32 count at in becomes its f64 at out, whatever the format.
  void scale(const void* in, std::ptrdiff_t inStride, void* out, std::ptrdiff_t outStride, std::size_t count,
             std::uint32_t format, nWenda100::tStatus2& status) override;
  nTrell100::tObject* getScalerObject() noexcept override { return this; }
  std::uint32_t getStreamDataMask(nWenda100::tStatus2& status) override;
  void writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const override;
  void readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) override;

 private:
  std::uint32_t _mask;
};

// Process-wide: every counts scaler logs here.
tCountsScalerLog& countsScalerLog() noexcept;
void resetCountsScalerLog() noexcept;
// The next n strided scale calls fail with code and write nothing.
void failCountsScaler(std::int32_t code, std::size_t n = 1) noexcept;

}  // namespace halmuControl
