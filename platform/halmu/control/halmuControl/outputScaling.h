#pragma once
// Test controls of the stand-in's output stages: a block pushed through a
// chain head into fresh frames (the flavor controls come with it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halmuControl/streams.h"
#include "nCaddo200/outputProvider.h"
#include "nWenda100/status.h"

namespace halmuControl {

// The frames (zeroed, frameSize bytes each) after head wrote values into them.
std::vector<std::uint8_t> pushBlock(const nCaddo200::iOutputExpression& head, const std::vector<double>& values,
                                    std::size_t frameSize, nWenda100::tStatus2& status);

}  // namespace halmuControl
