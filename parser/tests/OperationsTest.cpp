// The successes of each operation, and their order.
#include "Describe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace Monpar;

namespace {

// Checks what each operation yields by comparing the described successes, in order, with an
// expected string. Two small ambiguous parsers, this one and `afterNoneOrOne`, feed the sequencing
// tests, so the expected text shows which side varies fastest. The later tests use awkward value
// types, and a type whose own functions and `&` would be picked up by careless library calls. The
// last reads long lists in both directions.
template <class T>
Parser<T> afterOneOrTwo(T one, T two) {
    return replaceWith(one, get()) | replaceWith(two, get() >> get());
}

Parser<int> afterNoneOrOne(int none, int one) { return pure(none) | replaceWith(one, get()); }

int negate(int n) { return -n; }
int twice(int n) { return 2 * n; }
bool isLower(char32_t c) { return c >= U'a' && c <= U'z'; }

TEST(Operations, Primitives) {
    EXPECT_EQ(parse(pure(5), U""), "5:");
    EXPECT_EQ(parse(pure(5), U"abc"), "5:abc");
    EXPECT_EQ(parse(empty<int>(), U"a"), "");
    EXPECT_EQ(parse(fail<int>("no"), U""), "");
    EXPECT_EQ(parse(get(), U""), "");
    EXPECT_EQ(parse(get(), U"ab"), "a:b");
    EXPECT_EQ(parse(get(), U"\U0001F600b"), "#128512:b");
    EXPECT_EQ(parse(look(), U""), "");
    EXPECT_EQ(parse(look(), U"ab"), "a:ab");
    EXPECT_EQ(parse(eof(), U""), "():");
    EXPECT_EQ(parse(eof(), U" "), "");
}

TEST(Operations, CharactersAndTexts) {
    // Built with an explicit length, because a view made from a literal would end at the null
    // character and be empty.
    const std::u32string zero(1, U'\0');
    EXPECT_EQ(parse(sat(isLower), U"aB"), "a:B");
    EXPECT_EQ(parse(sat(isLower), U"Ba"), "");
    EXPECT_EQ(parse(sat(isLower), U""), "");
    EXPECT_EQ(parse(char_(U'a'), U"A"), "");
    // U+10061 shares its low 16 bits with "a", so a comparison on a shortened character would
    // wrongly match.
    EXPECT_EQ(parse(char_(U'a'), U"\U00010061"), "");
    // Characters are compared by code point: a letter followed by a combining accent is not the
    // single accented letter.
    EXPECT_EQ(parse(char_(U'\u00E9'), U"e\u0301"), "");
    EXPECT_EQ(parse(char_(U'\U0001F600'), U"\U0001F600b"), "#128512:b");
    EXPECT_EQ(parse(char_(U'\0') >> eof(), zero), "():");
    EXPECT_EQ(parse(char_(U'\0') >> eof(), U""), "");
    EXPECT_EQ(parse(string(U""), U""), ":");
    EXPECT_EQ(parse(string(U"abc"), U"abcf"), "abc:f");
    EXPECT_EQ(parse(string(U"abc"), U"ab"), "");
    EXPECT_EQ(parse(string(U"abc"), U"abd"), "");
}

TEST(Operations, SequencingAndMapping) {
    const auto left = afterOneOrTwo(1, 2);
    const auto right = afterNoneOrOne(5, 7);
    const auto k = [](int v) { return afterNoneOrOne(10 * v + 1, 10 * v + 2); };
    // The left side gives 1 with "bc" left, continued as 11 and 12, and then 2 with "c" left,
    // continued as 21 and 22.
    EXPECT_EQ(parse(andThen(left, k), U"abc"), "11:bc 12:c 21:c 22:");
    EXPECT_EQ(parse(andThen(left, k), U"a"), "11:");
    EXPECT_EQ(parse(andThen(left, pure<int>), U"abc"), "1:bc 2:c");
    EXPECT_EQ(parse(fmap(twice, left), U"abc"), "2:bc 4:c");
    EXPECT_EQ(parse(replaceWith(U'z', left), U"abc"), "z:bc z:c");
    // The functions come from the left, so `negate` is applied to both 5 and 7 before `twice` is
    // applied to either.
    EXPECT_EQ(parse(ap(afterOneOrTwo(negate, twice), right), U"abc"), "-5:bc -7:c 10:c 14:");
    EXPECT_EQ(parse(ap(pure([](int n) { return n + 1; }), right), U"a"), "6:a 8:");
    EXPECT_EQ(parse(liftA2(std::minus(), left, right), U"abc"), "-4:bc -6:c -3:c -5:");
    EXPECT_EQ(parse(left >> right, U"abc"), "5:bc 7:c 5:c 7:");
    EXPECT_EQ(parse(keepRight(left, right), U"abc"), "5:bc 7:c 5:c 7:");
    EXPECT_EQ(parse(keepLeft(left, right), U"abc"), "1:bc 1:c 2:c 2:");
}

TEST(Operations, Choice) {
    const auto a = char_(U'a');
    EXPECT_EQ(parse(pure(1) | pure(2), U"x"), "1:x 2:x");
    // Both sides accept the same character, so the choice must not be merged into one test, which
    // would succeed only once.
    EXPECT_EQ(parse(a | a, U"ab"), "a:b a:b");
    EXPECT_EQ(parse(empty<char32_t>() | a | empty<char32_t>(), U"ab"), "a:b");
    EXPECT_EQ(parse(orElse(pure(1), pure(2)), U"x"), "1:x");
    EXPECT_EQ(parse(orElse(a, pure(U'x') | pure(U'y')), U"b"), "x:b y:b");
    // Once the left side has succeeded, the right side is dropped, but the left side's shorter
    // match still follows.
    EXPECT_EQ(parse(orElse(some(a), many(get())), U"aab"), "[a,a]:b [a]:ab");
    // `a` succeeds, which commits the choice. The second `a` then fails on "b", and `look()` is
    // not tried, although it would have let the sequence succeed.
    EXPECT_EQ(parse(orElse(a, look()) >> a, U"ab"), "");
}

TEST(Operations, Repetition) {
    const auto a = char_(U'a');
    const auto shortFirst = string(U"a") | string(U"ab");
    const auto longFirst = string(U"ab") | string(U"a");
    EXPECT_EQ(parse(many(a), U"aab"), "[a,a]:b [a]:ab []:aab");
    EXPECT_EQ(parse(some(a), U"aab"), "[a,a]:b [a]:ab");
    EXPECT_EQ(parse(some(a), U"baa"), "");
    EXPECT_EQ(parse(many(a), U""), "[]:");
    // The step "a" leaves "bab", where no further step fits, so that list ends at once. The step
    // "ab" leaves "ab", which is repeated the same way before the empty list comes last.
    EXPECT_EQ(parse(many(shortFirst), U"abab"), "[a]:bab [ab,a]:b [ab,ab]: [ab]:ab []:abab");
    EXPECT_EQ(parse(some(longFirst), U"abab"), "[ab,ab]: [ab,a]:b [ab]:ab [a]:bab");
    EXPECT_EQ(parse(many(a | a), U"aa"), "[a,a]: [a,a]: [a]:a [a,a]: [a,a]: [a]:a []:aa");
    EXPECT_EQ(parse(some(some(a)), U"aa"), "[[a,a]]: [[a],[a]]: [[a]]:a");
}

TEST(Operations, AStepThatConsumesNothingIsPassedOver) {
    // `pure` leaves the input as it was, so its success is not counted as a step; otherwise the
    // repetition would never end.
    EXPECT_EQ(parse(many(pure(U'x') | get()), U"a"), "[a]: []:a");
    EXPECT_EQ(parse(some(look()), U"a"), "");
}

TEST(Operations, ValuesOfAnyCopyableTypeArriveWhole) {
    // Has an unusual alignment and no default constructor, so storage that assumed either would
    // fail here.
    struct alignas(64) Aligned {
        explicit Aligned(int number) : number(number) {}
        int number;
    };
    EXPECT_EQ(parse(fmap(&Aligned::number, pure(Aligned(7)) | pure(Aligned(8))), U""), "7: 8:");
    EXPECT_EQ(parse(many(fmap(isLower, get())), U"aB"), "[1,0]: [1]:B []:aB");

    // Were it moved out of the parser, the second use would find it empty.
    const auto text = pure(std::string("a text too long to be held in place"));
    EXPECT_EQ(parse(liftA2(std::equal_to(), text, text), U""), "1:");
}

template <class T>
T valueOf(Parser<T> parser) {
    // The value is copied into the return before the temporary sequence goes away.
    return runParser(parser)(U"a").first()->value;
}

TEST(Operations, ASmallClosureIsAValue) {
    const auto adder = [](char32_t a) { return [a](char32_t b) { return a + b; }; };
    EXPECT_EQ(valueOf(fmap(adder, get()))(1), U'b');
    EXPECT_EQ(valueOf(ap(fmap(adder, get()), pure(U'\2'))), U'c');
}

namespace user {
struct Number {
    int value;
};
// Deleted, and found through the argument's namespace, so an unqualified call of `wrap` on a
// Number inside the library would not compile.
template <class T>
void wrap(T) = delete;
template <class T>
void pure(T) = delete;

// Takes over `&` for a Number, and for whatever is made from one.
template <class T>
const T* operator&(const T&) {
    // The address of a zeroed object: a library that wrote `&` instead of `std::addressof` would
    // read 0 where the tests expect 7.
    static const T other{};
    return std::addressof(other);
}
} // namespace user

TEST(Operations, AUsersOwnNamesDoNotInterfere) {
    const auto number = fmap(std::identity(), replaceWith(user::Number{7}, get()));
    // Each element takes two characters, the number and the one dropped after it, so "ab" gives a
    // list of one.
    const auto numbers = keepLeft(some(keepLeft(number, get())), eof());
    EXPECT_EQ(runParser(numbers)(U"ab").first()->value.begin()->value, 7);
}

TEST(Operations, AUsersOwnAddressOperatorIsNotCalled) {
    // Qualified because the deleted `user::pure` would otherwise be considered as well, through
    // the argument's namespace.
    const auto successes = runParser(Monpar::pure(user::Number{7}))(U"");
    EXPECT_EQ((*successes.begin()).value.value, 7);
    EXPECT_EQ(successes.begin()->value.value, 7);
}

TEST(Operations, AListIsARangeInBothDirections) {
    static_assert(std::ranges::forward_range<List<int>> && std::ranges::sized_range<List<int>>);
    std::u32string text(5000, U'\0');
    // The characters are all different, so an element lost or out of place shows up in the
    // comparison.
    std::iota(text.begin(), text.end(), U'a');

    // Taken by `first` a list is packed into long segments; otherwise it is shared cell by cell.
    const auto run = runParser(many(get()));
    // The braces copy both lists, so they outlive the temporary sequences that they came from.
    for (const auto& list : {run(text).first()->value, run(text).begin()->value}) {
        EXPECT_EQ(list.size(), text.size());
        EXPECT_TRUE(std::equal(list.begin(), list.end(), text.begin(), text.end()));
        EXPECT_TRUE(std::equal(list.rbegin(), list.rend(), text.rbegin(), text.rend()));
    }
}

} // namespace
