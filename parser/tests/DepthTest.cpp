// A million of everything, built, run and destroyed on a small stack.
#include <Monpar/Monpar.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

using namespace Monpar;

namespace {

// Builds very deep lists, parsers and grammars, and runs and destroys them on a thread whose stack
// is far too small for one call frame per level. Each test hands its body to `onSmallStack`, so
// recursion in proportion to the depth would overflow and end the program. The bracket tests share
// one grammar and differ in how it reaches itself: a continuation, a user's function, or a
// function that also keeps each sequence.
constexpr std::size_t million = 1'000'000;

// `body` is passed to the thread by the address of this parameter, which stays valid because the
// join comes before the return. 256 KiB shared among a million levels would leave about a quarter
// of a byte for each.
void onSmallStack(void (*body)()) {
    const auto start = [](void* function) -> void* {
        (*static_cast<void (**)()>(function))();
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_t thread;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{256} * 1024), 0);
    ASSERT_EQ(pthread_create(&thread, &attributes, start, &body), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
}

// Quadratic work would not finish at this length.
TEST(Depth, EverySuccessOfALongRepetition) {
    onSmallStack([] {
        const std::u32string text(million, U'a');
        std::size_t left = 0;
        // The longest list comes first, so the remaining text grows from 0 to a million
        // characters. With the empty list at the end that makes a million and one successes.
        for (const auto& [list, remaining] : runParser(many(get()))(text)) {
            ASSERT_EQ(remaining.size(), left);
            ASSERT_EQ(list.size(), million - left++);
        }
        EXPECT_EQ(left, million + 1);
    });
}

TEST(Depth, LongChainsOfParsers) {
    onSmallStack([] {
        const std::u32string text(million, U'a');
        auto leftward = look();
        auto rightward = look();
        auto choices = empty<char32_t>();
        // Counting from 1 gives 999,999 uses of `get()`, so both sequences leave one "a" of the
        // text, and the choice has that many successes.
        for (std::size_t i = 1; i < million; ++i) {
            leftward = leftward >> get();
            rightward = get() >> rightward;
            choices = choices | get();
        }
        EXPECT_EQ(runParser(leftward)(text).begin()->remaining, U"a");
        EXPECT_EQ(runParser(rightward)(text).begin()->remaining, U"a");
        EXPECT_EQ(std::ranges::distance(runParser(choices)(text)), million - 1);
    });
}

TEST(Depth, ClosuresThatEachOwnTheParserBefore) {
    onSmallStack([] {
        const auto witness = std::make_shared<int>();
        {
            auto parser = pure(witness);
            // Each closure holds the only reference to the parser before it once `parser` is
            // assigned again, so destroying the last one starts a chain of a million deaths.
            for (std::size_t i = 0; i < million; ++i)
                parser = andThen(eof(), [before = parser](Unit) { return before; });
            EXPECT_EQ(runParser(parser)(U"").first()->value, witness);
        }
        // The test holds the one remaining reference only if the whole chain has been freed by the
        // closing brace.
        EXPECT_EQ(witness.use_count(), 1);
    });
}

/// Runs the grammar of nested brackets, which refers to itself through `refer`.
template <class Refer>
void expectMillionBrackets(Refer refer) {
    const auto text = std::u32string(million, U'(') + std::u32string(million, U')');
    // `refer` gets the address of `depth` while it is still being initialized. It may store the
    // pointer but must not read through it until the parse runs.
    const Parser<std::size_t> depth = fmap([](std::size_t inner) { return inner + 1; },
                                           char_(U'(') >> keepLeft(refer(&depth), char_(U')'))) |
                                      pure(std::size_t{0});
    // Every level may also succeed with zero brackets, so `eof()` is what rules out the partial
    // matches and leaves a single success.
    const auto successes = runParser(keepLeft(depth, eof()))(text);
    EXPECT_EQ(successes.begin()->value, million);
    EXPECT_EQ(std::ranges::distance(successes), 1);
}

TEST(Depth, RecursionThroughAContinuation) {
    onSmallStack([] {
        expectMillionBrackets(
            [](auto* self) { return andThen(pure(Unit{}), [self](Unit) { return *self; }); });
    });
}

TEST(Depth, RecursionThroughAUsersFunction) {
    onSmallStack([] {
        expectMillionBrackets([](auto* self) {
            return Parser<std::size_t>([self](auto input) { return runParser(*self)(input); });
        });
    });
}

TEST(Depth, RecursionThroughSequencesThatTheUserKeeps) {
    onSmallStack([] {
        // Declared outside the grammar because the parser's function refers to it, and it must
        // outlive the parse.
        std::vector<Successes<std::size_t>> kept;
        expectMillionBrackets([&](auto* self) {
            return Parser<std::size_t>(
                [&, self](auto input) { return kept.emplace_back(runParser(*self)(input)); });
        });
    });
}

struct Tree {
    List<Tree> children;
};

Parser<Tree> tree() {
    // The recursive call sits inside the continuation, so another `tree()` is built only after a
    // character is read. Called directly, it would never return.
    return andThen(get(), [](char32_t) {
        return fmap([](List<Tree> children) { return Tree{std::move(children)}; }, many(tree()));
    });
}

TEST(Depth, ListsWithinLists) {
    onSmallStack([] {
        const std::u32string text(million, U'a');
        const auto root = runParser(tree())(text).first();
        std::size_t depth = 1;
        // The first child takes all the text that is left, so each node but the last has one
        // child. Counting starts at 1 for the root.
        for (const Tree* at = &root->value; !at->children.empty(); at = &*at->children.rbegin())
            ++depth;
        EXPECT_EQ(depth, million);
    });
}

} // namespace
