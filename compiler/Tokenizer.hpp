// From a source text to its tokens.
#pragma once

#include "KelvoAST.hpp"

#include <Monpar/Monpar.hpp>

namespace Kelvo {

/// One or more tokens. The first success takes every token, each as long as it can be.
const Monpar::Parser<Monpar::List<KelvoAST>>& tokens();

/// The first success of `tokens`. Throws the no-token failure if there is none.
Monpar::List<KelvoAST> parseProgram(std::u32string_view source);

} // namespace Kelvo
