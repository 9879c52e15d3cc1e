// Successes as short texts, so that a case fits on one line: "[a,b]:c" is a list with "c" left.
#pragma once

#include <Monpar/Monpar.hpp>

#include <string>

// Turns values, lists and successes into short strings, with `parse` running a parser and
// describing whatever it yields. The templates call `describe` again for their parts, so lists may
// nest; a bool goes to the `int` overload and reads as 1 or 0.
inline std::string describe(int number) { return std::to_string(number); }
inline std::string describe(Monpar::Unit) { return "()"; }
inline std::string describe(const std::string& text) { return text; }

// Characters outside ASCII become their decimal code, so U+0161 reads "#353".
inline std::string describe(char32_t c) {
    return c < 128 ? std::string(1, static_cast<char>(c)) : '#' + std::to_string(c);
}

inline std::string describe(std::u32string_view text) {
    std::string described;
    for (const char32_t c : text)
        described += describe(c);
    return described;
}

template <class T>
std::string describe(const Monpar::List<T>& list) {
    std::string described = "[";
    for (const T& element : list)
        described += describe(element) + ",";
    // Removes the comma after the last element; an empty list has none, and its bracket must stay.
    if (!list.empty())
        described.pop_back();
    return described + "]";
}

template <class T>
std::string describe(const Monpar::ParseResult<T>& result) {
    return describe(result.value) + ":" + describe(result.remaining);
}

template <class T>
std::string describe(const Monpar::Successes<T>& successes) {
    std::string described;
    // An empty string marks the first success, which works because each described result contains
    // at least a colon.
    for (const auto& result : successes)
        described.append(described.empty() ? "" : " ").append(describe(result));
    return described;
}

template <class T>
std::string parse(const Monpar::Parser<T>& parser, std::u32string_view text) {
    return describe(runParser(parser)(text));
}
