/*
 * Calls countLetters through its declaration alone, expecting it to stop at c.
 */
#include <cstddef>

std::size_t countLetters(const char32_t* text);

int main() { return countLetters(U"abac") == 3 ? 0 : 1; }
