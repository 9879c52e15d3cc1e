// The grammar of Kelvo, one definition to a rule. Only the first success is ever used, so the
// order of each choice is part of the grammar.
#include "Tokenizer.hpp"

#include "Failure.hpp"

namespace Kelvo {

namespace {

using namespace Monpar;

// Separators

const Parser<char32_t>& separator() {
    static const auto parser = char_(U' ') | char_(U'\n');
    return parser;
}

const Parser<List<char32_t>>& separators() {
    static const auto parser = many(separator());
    return parser;
}

// Words

/// A word is built from its end, and a list grows at its end, so the text is kept backwards.
using WordText = List<char32_t>;

WordText prepend(char32_t c, WordText text) { return {std::move(text), c}; }

KelvoAST toWord(const WordText& text) { return KelvoASTWord({text.rbegin(), text.rend()}); }

bool isWordChar(char32_t c) { return c != U'\n' && c != U' '; }

const Parser<WordText>& manyWordChars();

const Parser<WordText>& someWordChars() {
    static const auto parser = andThen(sat(isWordChar), [](char32_t c) {
        return andThen(manyWordChars(),
                       [c](WordText cs) { return pure(prepend(c, std::move(cs))); });
    });
    return parser;
}

const Parser<WordText>& manyWordChars() {
    static const auto parser = someWordChars() | pure(WordText());
    return parser;
}

// Integers. Their arithmetic is unsigned, so that it wraps around.

std::uint32_t digitValue(char32_t c) { return c - U'0'; }

bool isDigit(char32_t c) { return digitValue(c) <= 9; }

/// Stops 64 digits from the end, where the weight, 10^64, has become 0 modulo 2^64. A long run of
/// digits is tried at every length, so this must not cost more as the run grows.
std::int64_t digitsToInt(const List<std::uint32_t>& values) {
    std::uint64_t sum = 0;
    std::uint64_t weight = 1;
    for (auto value = values.rbegin(); value != values.rend() && weight != 0; ++value) {
        sum += weight * *value;
        weight *= 10;
    }
    return static_cast<std::int64_t>(sum);
}

KelvoAST negated(const KelvoAST& integer) {
    const auto value = static_cast<std::uint64_t>(std::get<KelvoASTInteger>(integer).value);
    return KelvoASTInteger(static_cast<std::int64_t>(-value));
}

const Parser<std::uint32_t>& digit() {
    static const auto parser = fmap(digitValue, sat(isDigit));
    return parser;
}

const Parser<List<std::uint32_t>>& digits() {
    static const auto parser = some(digit());
    return parser;
}

const Parser<KelvoAST>& unsignedInteger() {
    static const auto parser =
        fmap([](const auto& ds) -> KelvoAST { return KelvoASTInteger(digitsToInt(ds)); }, digits());
    return parser;
}

const Parser<KelvoAST>& negativeInteger() {
    static const auto parser =
        char_(U'-') >> andThen(unsignedInteger(), [](const auto& x) { return pure(negated(x)); });
    return parser;
}

// Tokens

const Parser<Unit>& tokenEnd() {
    static const auto parser = eof() | replaceWith(Unit(), separator());
    return parser;
}

const Parser<KelvoAST>& integerToken() {
    static const auto parser =
        separators() >> andThen(negativeInteger() | unsignedInteger(),
                                [](KelvoAST x) { return tokenEnd() >> pure(std::move(x)); });
    return parser;
}

const Parser<KelvoAST>& wordToken() {
    static const auto parser = separators() >> fmap(toWord, someWordChars());
    return parser;
}

// Integers go first, so that a literal is never read as a word.
const Parser<KelvoAST>& token() {
    static const auto parser = integerToken() | wordToken();
    return parser;
}

} // namespace

const Parser<List<KelvoAST>>& tokens() {
    static const auto parser = some(token());
    return parser;
}

List<KelvoAST> parseProgram(std::u32string_view source) {
    const auto success = runParser(tokens())(source).first();
    if (!success)
        throw noTokenFailure();
    return success->value;
}

} // namespace Kelvo
