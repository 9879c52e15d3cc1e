// The life of a success sequence: asks, second walks, exceptions and release.
#include "Describe.hpp"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace Monpar;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

static_assert(std::ranges::forward_range<Successes<int>>);
static_assert(std::invocable<ParserFunction<int>, std::u32string&>);
// A parser reads its input through a view, so a temporary string is refused: the results would
// outlive the text they point into.
static_assert(!std::invocable<ParserFunction<int>, std::u32string>);

/// Gives 1, 2, 3 and so on without end, and counts the calls it gets.
Parser<int> counting(int& calls) {
    // The counter is held by reference and must outlive the parser and its sequences. Starting a
    // run counts one call, and each result computed counts one more.
    return Parser<int>([&calls](std::u32string_view input) {
        ++calls;
        return [&calls, input, n = 0]() mutable {
            ++calls;
            return ParseResult{++n, input};
        };
    });
}

TEST(Successes, NothingRunsBeforeItIsAskedForAndNothingRunsTwice) {
    int calls = 0;
    const auto parser = counting(calls);
    const auto successes = runParser(parser)(U"x");
    // Stepping an iterator computes nothing; only dereferencing does.
    auto second = ++successes.begin();
    EXPECT_EQ(calls, 0);

    const auto& first = *successes.begin();
    // One call started the run and one made the first result.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(second->value, 2);
    EXPECT_EQ(calls, 3);

    for (int walk = 0; walk < 2; ++walk) {
        // The thousandth element brings the total to 1 + 1000 calls, and the second walk adds none
        // because results are remembered.
        EXPECT_EQ(std::ranges::next(successes.begin(), 999)->value, 1000);
        EXPECT_EQ(calls, 1001);
    }
    // The reference taken before the long walk must still be valid after 999 more results.
    EXPECT_EQ(describe(first), "1:x");

    // A new run asked whether it is empty must compute its first result, which costs two calls.
    EXPECT_FALSE(runParser(parser)(U"x").empty());
    EXPECT_EQ(calls, 1003) << "a parser keeps nothing between runs";
}

TEST(Successes, GivingUpOneCopyLeavesTheOthersWhole) {
    const auto kept = runParser(many(get()))(U"ab");
    // The temporary copy dies after giving its first result, yet the original still yields all
    // three.
    EXPECT_EQ(describe(*Successes(kept).first()), "[a,b]:");
    EXPECT_EQ(describe(kept), "[a,b]: [a]:b []:ab");
    EXPECT_FALSE(runParser(get())(U"").first());
}

TEST(Successes, TakingOnlyTheFirstLetsGoOfUntriedAlternatives) {
    const auto witness = std::make_shared<int>();
    long mostOwners = 0;
    // The untried branch owns a copy of the witness. The count is sampled as each step begins, so
    // it would climb with every letter if earlier branches were still held.
    const auto step = andThen(get(), [&](char32_t) {
        mostOwners = std::max(mostOwners, witness.use_count());
        return pure(1) | pure(witness) >> pure(2);
    });
    EXPECT_TRUE(runParser(many(step))(U"abcdefgh").first());
    EXPECT_EQ(mostOwners, 1);
}

// A copy at each level would make a grammar that builds a tree quadratic.
TEST(Successes, AValueThatNothingElseHoldsIsMoved) {
    using Buffer = std::vector<int>;
    // Moving a vector keeps its storage address while copying allocates anew, so an equal address
    // at the end proves that no combinator on the way copied.
    const int* made = nullptr;
    const auto make = [&](Unit) {
        Buffer buffer(1);
        made = buffer.data();
        return buffer;
    };
    const auto second = [](Unit, Buffer buffer) { return buffer; };
    const auto parser = liftA2(second, eof(), keepLeft(fmap(make, eof()), eof()));
    const auto result = runParser(andThen(parser, pure<Buffer>))(U"").first();
    EXPECT_EQ(result->value.data(), made);
}

TEST(Successes, ASequenceThatAUserKeepsIsComputedOnce) {
    int calls = 0;
    const auto kept = runParser(some(sat([&](char32_t) { return ++calls > 0; })))(U"ab");
    // This parser ignores its input and hands out the same sequence each time, so three walks
    // still cost one predicate call per letter.
    const Parser<List<char32_t>> remembered([&](std::u32string_view) { return Successes(kept); });
    EXPECT_EQ(parse(remembered | remembered, U"ab"), "[a,b]: [a]:b [a,b]: [a]:b");
    EXPECT_EQ(describe(kept), "[a,b]: [a]:b");
    EXPECT_EQ(calls, 2);
}

TEST(Successes, ASequenceThatNeedsItselfIsAnError) {
    std::optional<Successes<int>> itself;
    // The function runs only when a result is asked for, by which time the optional is filled and
    // the sequence asks for itself.
    itself = runParser(Parser<int>([&](std::u32string_view) { return *itself; }))(U"");
    EXPECT_THROW(describe(*itself), std::logic_error);
}

TEST(Successes, AnExceptionPassesThroughAndLeaksNothing) {
    using Witness = std::shared_ptr<int>;
    const auto witness = std::make_shared<int>();
    const auto raise = [witness](auto&&...) -> Witness { throw std::range_error("mine"); };
    const auto broken = runParser(fmap(raise, eof()))(U"");
    // Each entry throws from a different place: mapping, choosing the next parser, a predicate,
    // starting a run, making a result, and replaying a shared failed sequence.
    const std::vector<Parser<Witness>> throwers = {
        fmap(raise, get()),
        andThen(get(), [raise](char32_t) { return pure(raise()); }),
        replaceWith(witness, sat([raise](char32_t) { return raise() != nullptr; })),
        Parser<Witness>([raise](auto input) { return runParser(pure(raise()))(input); }),
        Parser<Witness>([raise](auto input) {
            return [=] { return ParseResult{raise(), input}; };
        }),
        Parser<Witness>([&](auto) { return Successes(broken); }),
    };
    // The throwers hold copies of the witness themselves, so the baseline is taken once they are
    // built.
    const long owners = witness.use_count();
    for (const auto& thrower : throwers) {
        {
            const auto step = replaceWith(witness, char_(U'a')) | thrower;
            // The first result needs no step. The next one reads both a's, holding witnesses, then
            // throws at b.
            const auto successes = runParser(pure(0) | replaceWith(1, many(step)))(U"aab");
            for (int walk = 0; walk < 2; ++walk) {
                EXPECT_EQ(describe(*successes.begin()), "0:aab");
                EXPECT_THAT([&] { describe(successes); },
                            ThrowsMessage<std::range_error>(StrEq("mine")));
            }
        }
        EXPECT_EQ(witness.use_count(), owners);
    }
}

TEST(Successes, ParsersThatReferToEachOtherAreFreed) {
    const auto witness = std::make_shared<int>();
    {
        std::optional<Parser<int>> odd;
        // Holding odd by reference avoids an ownership cycle and lets it be assigned later, before
        // any letter is read.
        const auto even =
            replaceWith(0, eof()) | andThen(get(), [&odd, witness](char32_t) { return *odd; });
        odd = replaceWith(1, eof()) | get() >> even;
        EXPECT_EQ(parse(even, U"abc"), "1:");
        EXPECT_EQ(parse(even, U"abcd"), "0:");
    }
    EXPECT_EQ(witness.use_count(), 1);
}

} // namespace
