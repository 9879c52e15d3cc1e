// The grammar, and the text form of its tokens.
#include "Tokenizer.hpp"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

/// Integers bare, words in quotes, and after the bar what remains.
std::u32string describe(const Monpar::ParseResult<Monpar::List<KelvoAST>>& success) {
    // The quotes tell the word '12' from the integer 12.
    std::u32string text;
    for (const KelvoAST& token : success.value) {
        if (const auto* word = std::get_if<KelvoASTWord>(&token))
            text.append(U"'").append(word->text).append(U"'");
        else
            for (const char c : std::to_string(std::get<KelvoASTInteger>(token).value))
                text += static_cast<char32_t>(c);
        text += U' ';
    }
    return text.append(U"|").append(success.remaining);
}

using Cases = std::vector<std::pair<std::u32string, std::u32string>>;

void expectFirstSuccesses(const Cases& cases) {
    for (const auto& [source, expected] : cases) {
        const auto success = runParser(tokens())(source).first();
        EXPECT_EQ(success ? describe(*success) : U"none", expected);
    }
}

TEST(Tokenizer, OnlyBlanksAndNewlinesSeparate) {
    // A success takes one separator after an integer but none after a word: "1 \n" leaves the
    // newline, and "  dup \n" leaves both characters.
    expectFirstSuccesses({
        {U"2 3 + . ret", U"2 3 '+' '.' 'ret' |"},
        {U"  dup \n", U"'dup' | \n"},
        {U"\n\n1\n", U"1 |"},
        {U"1 \n", U"1 |\n"},
        {U"1  2\n3", U"1 2 3 |"},
        {U"5\tdup", U"'5\tdup' |"},
        {U"5\r\n", U"'5\r' |\n"},
        {U"\uFEFFdup\u00A0`J", U"'\uFEFFdup\u00A0`J' |"},
        {U"", U"none"},
        {U"  \n ", U"none"},
    });
}

TEST(Tokenizer, ALiteralIsAWholeRunOfAsciiDigitsWithAtMostOneMinus) {
    // In ASCII / stands just before 0 and : just after 9. The last case also has digits and a
    // minus from outside ASCII, which make words.
    expectFirstSuccesses({
        {U"5 -3 -0 007 -007", U"5 -3 0 7 -7 |"},
        {U"12abc dup5 -5x 1-2", U"'12abc' 'dup5' '-5x' '1-2' |"},
        {U"- 1 --1 +5", U"'-' 1 '--1' '+5' |"},
        {U"/ : \u0661\u0662 \u22125", U"'/' ':' '\u0661\u0662' '\u22125' |"},
    });
}

TEST(Tokenizer, LiteralsWrapAround) {
    // Values are taken modulo 2^64 and read as signed, so 2^64-1 is -1. 10^63 is 2^63 times an odd
    // number and gives the least value; 10^64 is a multiple of 2^64 and gives 0.
    expectFirstSuccesses({
        {U"9223372036854775807", U"9223372036854775807 |"},
        {U"9223372036854775808", U"-9223372036854775808 |"},
        {U"-9223372036854775808", U"-9223372036854775808 |"},
        {U"-9223372036854775809", U"9223372036854775807 |"},
        {U"18446744073709551615 18446744073709551616 18446744073709551617", U"-1 0 1 |"},
        {std::u32string(30, U'0') + U"12", U"12 |"},
        {U'1' + std::u32string(63, U'0'), U"-9223372036854775808 |"},
        {U'1' + std::u32string(64, U'0'), U"0 |"},
    });
}

TEST(Tokenizer, TheLaterSuccessesComeInTheGrammarsOrder) {
    // A longer word comes before a shorter one, an integer before a word of the same text, and
    // going on before stopping.
    const Cases cases = {
        {U"dup", U"'dup' |;'du' 'p' |;'du' |p;'d' 'up' |;'d' 'u' 'p' |;'d' 'u' |p;'d' |up;"},
        {U"12", U"12 |;'12' |;'1' 2 |;'1' '2' |;'1' |2;"},
        {U"1 2", U"1 2 |;1 '2' |;1 |2;'1' 2 |;'1' '2' |;'1' | 2;"},
    };
    for (const auto& [source, expected] : cases) {
        std::u32string all;
        for (const auto& success : runParser(tokens())(source))
            all += describe(success) + U';';
        EXPECT_EQ(all, expected);
    }
    // Counted from the end, ret has 7 successes, . has 8 and + has 9. The 3 can be an integer or a
    // word, which gives 2 * 10 = 20, and the 2 likewise gives 2 * 21 = 42.
    EXPECT_EQ(std::ranges::distance(runParser(tokens())(U"2 3 + . ret")), 42);
    // The last dup has 7 successes, and a dup before a rest with s successes has 4s + 7: 35, 147,
    // 595, 2387 and then 9555.
    EXPECT_EQ(std::ranges::distance(runParser(tokens())(U"dup dup dup dup dup dup")), 9555);
}

TEST(Tokens, TextForm) {
    // At 11 the whole is put in brackets, at 10 it is not; a negative value has brackets of its
    // own.
    EXPECT_EQ(show(KelvoASTInteger(5), 10), "KelvoASTInteger 5");
    EXPECT_EQ(show(KelvoASTInteger(-5), 11), "(KelvoASTInteger (-5))");
    EXPECT_EQ(show(KelvoASTWord(U"a\"\\\t\U0001F600")), R"(KelvoASTWord "a\"\\\u{9}\u{1f600}")");
    EXPECT_EQ(show(parseProgram(U"1 dup")), R"([KelvoASTInteger 1,KelvoASTWord "dup"])");
    EXPECT_EQ(show(std::vector<KelvoAST>()), "[]");
}

} // namespace
