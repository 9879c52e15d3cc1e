/*
 * Counts the leading a and b letters, taking the longest run first.
 */
#include <Monpar/Monpar.hpp>

using namespace Monpar;

std::size_t countLetters(const char32_t* text) {
    const auto letter = sat([](char32_t c) { return c == U'a'; }) | char_(U'b');
    return runParser(many(letter))(text).begin()->value.size();
}
