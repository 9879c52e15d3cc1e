// What a user's destructors can count on, whether the library runs them or the end of the program.
#include "Describe.hpp"

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <iostream>
#include <map>

using namespace Monpar;

namespace {

using Shared = std::shared_ptr<void>;

/// A value that runs `body` in the destructor of its last copy.
template <class Body>
Shared atDeath(Body body) {
    // A shared pointer made from null with a deleter still calls that deleter when its last copy
    // goes, so no object is needed. The lambda is mutable so that `body` may change what it
    // captured.
    return Shared(nullptr, [body = std::move(body)](void*) mutable { body(); });
}

template <class T>
Parser<T> buried(Parser<T> parser) {
    // Puts the given parser at the far end of a chain of 5000 sequences, so its node dies only
    // after all of those in front.
    for (int i = 0; i < 5000; ++i)
        parser = look() >> parser;
    return parser;
}

/// The ways in which a list, a parser or a sequence can be the only holder of a value.
const std::map<std::string, std::any (*)(Shared)> holders = {
    {"constant", [](Shared x) -> std::any { return pure(x); }},
    {"closure", [](Shared x) -> std::any { return sat([x](char32_t) { return true; }); }},
    {"long grammar", [](Shared x) -> std::any { return buried(pure(x)); }},
    {"long list",
     [](Shared x) -> std::any {
         List<Shared> list;
         // Up to 4000 elements the list is extended from a copy, and after that from a moved list.
         // `x` goes in at 0 and 5000, once in each stretch.
         for (int i = 0; i < 10'000; ++i)
             list = {i < 4000 ? list : std::move(list), i == 0 || i == 5000 ? x : nullptr};
         return list;
     }},
    {"end of a list",
     [](Shared x) -> std::any {
         const std::u32string text(4999, U'a');
         return List(runParser(many(replaceWith(Shared(), get())))(text).first()->value, x);
     }},
    {"iterator", [](Shared x) -> std::any { return runParser(pure(x))(U"").begin(); }},
    {"success",
     [](Shared x) -> std::any {
         const auto successes = runParser(fmap([&x](Unit) { return std::move(x); }, eof()))(U"");
         // Asking runs the function, which moves `x` into the success. It must happen here, since
         // the function refers to a parameter that is gone after the return.
         EXPECT_FALSE(successes.empty());
         return successes;
     }},
    {"exception",
     [](Shared x) -> std::any {
         const auto successes =
             runParser(fmap([&x](Unit) -> int { throw std::move(x); }, eof()))(U"");
         EXPECT_THROW(successes.empty(), Shared);
         return successes;
     }},
    {"chain of paused sequences",
     [](Shared x) -> std::any {
         auto successes = runParser(replaceWith(0, pure(x)))(U"");
         for (int i = 0; i < 1000; ++i) {
             // The function moves `successes` only when `outer` is first asked, so the line after
             // it can still begin the old sequence. The new one then takes it over half run, and a
             // thousand rounds nest them.
             auto outer = runParser(Parser<int>([&](auto) { return std::move(successes); }))(U"");
             EXPECT_FALSE(successes.empty());
             EXPECT_FALSE(outer.empty());
             successes = outer;
         }
         return successes;
     }},
};

TEST(Lifetime, WhatAValueOwnsDiesInsideItsDestructor) {
    for (const auto& [outerName, outer] : holders) {
        for (const auto& [innerName, inner] : holders) {
            std::string order;
            // The holder sits behind a shared pointer so that copying the closure does not copy
            // the holder, which would keep the inner value alive after the reset.
            auto member = std::make_shared<std::any>(inner(atDeath([&] { order += "held, "; })));
            // The outer holder is a temporary that dies at the end of this statement. Its value's
            // destructor resets the inner holder, so "held, " must be written before `reset`
            // returns; a death put off until later would give "ownerheld, ".
            outer(atDeath([&order, member] {
                member->reset();
                order += "owner";
            }));
            EXPECT_EQ(order, "held, owner") << innerName << " in " << outerName;
        }
    }
}

TEST(Lifetime, TheOrderHoldsForValuesNestedDozensDeep) {
    int dead = 0;
    {
        Shared value;
        for (int inside = 0; inside < 48; ++inside) {
            // Each value owns the one before through a list. Clearing `member` must kill that one
            // first, so number 0 counts first and number 47 last, although 47 is the first
            // destructor to start.
            value = atDeath([&dead, inside, member = List<Shared>({}, std::move(value))]() mutable {
                member = {};
                EXPECT_EQ(dead++, inside);
            });
        }
    }
    EXPECT_EQ(dead, 48);
}

TEST(Lifetime, AParseInsideADestructorLeavesNothingBehind) {
    long owners = 0;
    pure(atDeath([&] {
        const auto witness = std::make_shared<int>();
        {
            // Building it drops a node, and running it drops values.
            const auto blank = sat([witness](char32_t c) { return c == U' '; });
            const auto step = many(blank) >> replaceWith(witness, get());
            // The first try reads all of "a b c" and leaves nothing for the last `get()`. The
            // parse must go back and let a step take the blank alone, so that "c" is left.
            EXPECT_TRUE(runParser(many(step) >> get())(U"a b c").first());
        }
        // Read while the outer destructor is still running: a node or value merely waiting to be
        // freed would still count as an owner.
        owners = witness.use_count();
    }));
    EXPECT_EQ(owners, 1);
}

TEST(Lifetime, TheConstantsOutliveAUsersStatics) {
    // A fresh process, in which the constants are first used after `last` is made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto program = [] {
        const auto report = [] {
            std::cerr << parse(orElse(look(), empty<char32_t>()) >> keepLeft(get(), eof()), U"a");
        };
        // Statics die in reverse order of construction. `last` is made before `report` first
        // touches the constants, so its destructor parses at a point where ordinary statics made
        // later would already be gone.
        static const Shared last = atDeath(report);
        report();
        std::exit(0);
    };
    // One "a:" comes from the direct call and the other from the destructor that `std::exit` runs.
    EXPECT_EXIT(program(), testing::ExitedWithCode(0), "^a:a:$");
}

} // namespace
