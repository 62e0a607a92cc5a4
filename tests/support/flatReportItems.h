#pragma once
// flatReportItems: a status's report items as {tag, value} pairs, for tests that compare whole
// reports in one expectation.

#include <cstdint>
#include <utility>
#include <vector>

#include "nWenda100/description.h"
#include "nWenda100/status.h"

namespace holvaruTest {

using tReportItems = std::vector<std::pair<std::int32_t, double>>;

// Report items flattened to {tag, value}: an attribute ID, an integer or a double.
inline tReportItems flatReportItems(const nWenda100::tStatus2& status) {
  tReportItems flat;
  if (status.getDescription() == nullptr) return flat;
  for (const auto& item : status.getDescription()->getReportItems()) {
    double value = 0.0;
    if (item.kind == nWenda100::tReportKind::kPropertyID)
      value = item.attributeID;
    else if (!item.doubles.empty())
      value = item.doubles[0];
    else if (!item.integers.empty())
      value = static_cast<double>(item.integers[0]);
    flat.emplace_back(item.tag, value);
  }
  return flat;
}

}  // namespace holvaruTest
