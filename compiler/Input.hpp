// From the bytes of standard input to the source text.
#pragma once

#include "Codeset.hpp"

namespace Kelvo {

/// Reads to the end and decodes on the way. Throws the read failure, or the decoding failure as
/// soon as a bad sequence has arrived.
std::u32string readSource(int descriptor, const Codeset& codeset);

} // namespace Kelvo
