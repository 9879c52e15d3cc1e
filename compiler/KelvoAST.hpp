// One token of a Kelvo program, and its text form.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <variant>

namespace Kelvo {

struct KelvoASTInteger {
    explicit KelvoASTInteger(std::int64_t value) : value(value) {}

    std::int64_t value;
};

struct KelvoASTWord {
    explicit KelvoASTWord(std::u32string text) : text(std::move(text)) {}

    std::u32string text;
};

using KelvoAST = std::variant<KelvoASTInteger, KelvoASTWord>;

template <class Range>
concept TokenList = std::same_as<std::ranges::range_value_t<Range>, KelvoAST>;

/// `KelvoASTInteger (-5)` or `KelvoASTWord "dup"`, in parentheses from precedence 11 up. The text
/// is printable ASCII; any other character of a word is written like `\u{e9}`.
std::string show(const KelvoAST& token, int precedence = 0);

/// `[KelvoASTInteger 1,KelvoASTWord "dup"]`
std::string show(const TokenList auto& tokens) {
    std::string text = "[";
    const char* separator = "";
    for (const KelvoAST& token : tokens)
        text.append(std::exchange(separator, ",")).append(show(token));
    return text + ']';
}

} // namespace Kelvo
