#include "runtime/client/eolDriverClient.h"

#include "runtime/core/documentationKey.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tEOLDriverClient, "nHolvar100::tEOLDriverClient");
HOLVARU_DEFINE_BROKER_CLASS(tEOLDriverInitializer, "nHolvar100::tEOLDriverInitializer");

namespace {
void raiseUnsupported(nWenda100::tStatus2& status, std::uint32_t line) {
  if (status.isFatal()) return;
  nQVGarrow_1_0::tGenericStatusDescription description;
  addDocumentationKeyReportItem(description, nQVGarrow_1_0::kTagDocumentationKey, kDocumentationKey);
  raiseStatus(status, kUnsupportedProduct, "tEOLDriverClient", line, &description);
}
}  // namespace

void tEOLDriverClient::attach(nPavo100::iDriver*, nWenda100::tStatus2&) {}
void tEOLDriverClient::verify(nWenda100::tStatus2& status) { raiseUnsupported(status, 43); }
void tEOLDriverClient::start(nWenda100::tStatus2& status) { raiseUnsupported(status, 53); }
nTrell100::tObject* tEOLDriverClient::getInterface(const nTrell100::tClass&, nWenda100::tStatus2&) { return nullptr; }

void tEOLDriverInitializer::initialize(nWenda100::tStatus2&) {}

}  // namespace nHolvar100
