/*
 * Renders a token as text that reads like a constructor applied to its value. show picks the form
 * by the token's type through the overloads of bare, which put negative numbers in parentheses and
 * escape words one character at a time.
 */
#include "KelvoAST.hpp"

#include <array>
#include <charconv>

namespace Kelvo {

namespace {

std::string parenthesisedIf(bool condition, const std::string& text) {
    return condition ? '(' + text + ')' : text;
}

std::string escaped(char32_t c) {
    if (c == U'"' || c == U'\\')
        return {'\\', static_cast<char>(c)};
    if (c >= U' ' && c <= U'~')
        return {static_cast<char>(c)};
    // Eight digits are enough for any 32-bit value in hexadecimal, so to_chars cannot run out of
    // room.
    std::array<char, 8> digits{};
    char* end = std::to_chars(digits.begin(), digits.end(), std::uint32_t{c}, 16).ptr;
    return std::string("\\u{").append(digits.begin(), end) + '}';
}

std::string bare(const KelvoASTInteger& integer) {
    return "KelvoASTInteger " + parenthesisedIf(integer.value < 0, std::to_string(integer.value));
}

std::string bare(const KelvoASTWord& word) {
    std::string text = "KelvoASTWord \"";
    for (const char32_t c : word.text)
        text += escaped(c);
    return text + '"';
}

} // namespace

std::string show(const KelvoAST& token, int precedence) {
    const std::string text = std::visit([](const auto& kind) { return bare(kind); }, token);
    return parenthesisedIf(precedence >= 11, text);
}

} // namespace Kelvo
