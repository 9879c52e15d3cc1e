// From tokens to assembly text.
#pragma once

#include "KelvoAST.hpp"
#include "Output.hpp"

namespace Kelvo {

/// What every program begins with: the routine `print_number`, and then the entry label.
extern const std::string_view prologue;

/// Writes the lines of one token. For an unknown word it writes nothing and throws.
void handleSymbol(const KelvoAST& token, Output& output);

void emitProgram(const TokenList auto& tokens, Output& output) {
    if (std::ranges::empty(tokens))
        return;
    output.write(prologue);
    for (const KelvoAST& token : tokens)
        handleSymbol(token, output);
}

} // namespace Kelvo
