// The machine against a model. The model builds each operation in the most obvious way, from lazy
// streams; random grammars must give the same successes in both, and make the same calls of the
// user's code at the same asks.
#include "Describe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Monpar;

namespace {

using Text = std::u32string_view;
using Result = ParseResult<std::string>;
using Stream = std::function<std::optional<Result>()>;
using Model = std::function<Stream(Text)>;

namespace model {

/// The stream that `start` makes at the first ask.
Stream lazily(const std::function<Stream()>& start) {
    // The stream is kept after the first ask, so `start`, and any call it logs, runs once and not
    // before somebody asks for a result.
    return [start, stream = Stream()]() mutable { return (stream ? stream : stream = start())(); };
}

Stream atMostOne(std::optional<Result> result) {
    // The exchange leaves nothing behind, so the second and later asks report the end.
    return [result]() mutable { return std::exchange(result, std::nullopt); };
}

Model pure(const std::string& value) {
    return [=](Text input) { return atMostOne(Result{value, input}); };
}

Model empty() {
    return [](Text) { return atMostOne({}); };
}

Model eof() {
    return [](Text input) { return (input.empty() ? pure("()") : empty())(input); };
}

// The end of the input is checked before `test`, so no call is logged there. With `consumed` at 0
// the character is returned but stays in the input, which models `look()`.
Model sat(const std::function<bool(char32_t)>& test, std::size_t consumed = 1) {
    return [=](Text input) {
        return lazily([=] {
            if (input.empty() || !test(input[0]))
                return atMostOne({});
            return atMostOne(Result{describe(input[0]), input.substr(consumed)});
        });
    };
}

Model char_(char32_t c) {
    return sat([c](char32_t found) { return found == c; });
}

Model andThen(const Model& p, const std::function<Model(const std::string&)>& k) {
    return [=](Text input) {
        // Starts with an exhausted inner stream, so the first ask goes to `outer`. Each outer
        // result is followed through all its inner successes before the next is requested, and `k`
        // is called once for each outer result, at the ask that needs it.
        return [k, outer = p(input), inner = atMostOne({})]() mutable -> std::optional<Result> {
            for (;;) {
                if (auto result = inner())
                    return result;
                const auto next = outer();
                if (!next)
                    return {};
                inner = k(next->value)(next->remaining);
            }
        };
    };
}

template <class Function>
Model fmap(Function f, const Model& p) {
    return andThen(p, [f](const std::string& value) { return pure(f(value)); });
}

template <class Function>
Model liftA2(Function f, const Model& p, const Model& q) {
    // `q` is run afresh for each success of `p`, so the right side varies fastest: a, b on the
    // left and x, y on the right combine as ax, ay, bx, by.
    return andThen(p, [=](const std::string& a) { return fmap(std::bind_front(f, a), q); });
}

Model choice(const Model& p, const Model& q, bool biased = false) {
    return [=](Text input) {
        return [biased, left = p(input), right = q(input)]() mutable {
            // Left is asked again each time, and right only when left has ended. If biased, the
            // first left success replaces right with an ended stream, while further left successes
            // still come through.
            auto result = left();
            if (result && biased)
                right = atMostOne({});
            return result ? result : right();
        };
    };
}

Model some(const Model& p) {
    // `some(p)` is built inside the continuation, after `p` has succeeded, or the construction
    // would not end. Longer matches come before `pure(x)`, so "aa" gives "a,a" and then "a". If
    // `p` could succeed without consuming, this would recurse forever, hence the `consuming` flag
    // below.
    return andThen(p, [p](const std::string& x) {
        return choice(fmap([x](const std::string& xs) { return x + "," + xs; }, some(p)), pure(x));
    });
}

Model many(const Model& p) { return choice(some(p), pure("")); }

// Adds the brackets that `describe` puts around a list. They go on once, outside the recursion,
// because the model's elements are already joined by commas.
Model bracketed(const Model& p) {
    return fmap([](const std::string& elements) { return '[' + elements + ']'; }, p);
}

} // namespace model

/// One grammar, made both ways.
struct Twins {
    Parser<std::string> real;
    Model model;
};

template <class T>
Parser<std::string> described(Parser<T> parser) {
    return fmap([](const T& value) { return describe(value); }, std::move(parser));
}

// Draws grammars from a seeded generator, so a failing seed can be repeated. The functions inside
// a grammar capture `this` and write to the shared `log_`, so the object must stay in place and
// outlive the twins it makes.
class RandomGrammar {
public:
    explicit RandomGrammar(unsigned seed) : random_(seed) {}

    std::u32string text() {
        std::u32string text(random_() % 6, U'a');
        std::ranges::generate(text, [this] { return letter(); });
        return text;
    }

    /// A grammar, which is fit to be repeated if `consuming` is set.
    Twins grammar(int depth, bool consuming) {
        // Depth 0 ends the recursion, and one time in eight a branch stops early.
        if (depth == 0 || random_() % 8 == 0)
            return primitive(consuming);
        const auto note = noter();
        // A consuming grammar cannot draw kind 10, `many`, since that also succeeds with an empty
        // list.
        const unsigned kind = random_() % (consuming ? 10 : 11);
        // `p` must consume if the whole must, or if it is to be repeated by kinds 9 and 10. `q`
        // needs it only in the two choices, where it may succeed alone; in a sequence `p` has
        // consumed already.
        const Twins p = grammar(depth - 1, consuming || kind >= 9);
        const Twins q = grammar(depth - 1, consuming && kind < 2);
        const auto mapped = [note](const std::string& a) { return note(a) + "'"; };
        const auto joined = [note](const std::string& a, const std::string& b) {
            return note(a + "+" + b);
        };
        const auto left = [](const std::string& a, const std::string&) { return a; };
        // The length of the value decides, so the continuation returns different parsers for
        // different successes: "a" is odd and also tries `q`, while "()" is even.
        const auto isOdd = [note](const std::string& a) { return note(a).size() % 2 == 1; };
        switch (kind) {
        case 0:
            return {p.real | q.real, model::choice(p.model, q.model)};
        case 1:
            return {orElse(p.real, q.real), model::choice(p.model, q.model, true)};
        case 2:
            return {p.real >> q.real, model::andThen(p.model, [q](auto&) { return q.model; })};
        case 3:
            return {andThen(p.real, [=](auto a) { return isOdd(a) ? q.real | pure(a) : pure(a); }),
                    model::andThen(p.model, [=](auto& a) {
                        return isOdd(a) ? model::choice(q.model, model::pure(a)) : model::pure(a);
                    })};
        case 4:
            return {fmap(mapped, p.real), model::fmap(mapped, p.model)};
        case 5:
            return {liftA2(joined, p.real, q.real), model::liftA2(joined, p.model, q.model)};
        case 6:
            return {keepLeft(p.real, q.real), model::liftA2(left, p.model, q.model)};
        // Two numbers share this case, which makes functions twice as likely as the other kinds.
        case 7:
        case 8:
            return throughAFunction(p);
        case 9:
            return {described(some(p.real)), model::bracketed(model::some(p.model))};
        default:
            return {described(many(p.real)), model::bracketed(model::many(p.model))};
        }
    }

    /// What a stream does in its first asks: the calls that it makes, and its answers.
    std::string trace(Stream stream, int asks) {
        // Both twins write to the same log, so it is cleared first and returned as a copy. The
        // order in which the two traces are taken does not matter.
        log_.clear();
        for (int ask = 0; ask < asks; ++ask) {
            const auto result = stream();
            log_ += result ? "= " + describe(*result) + "\n" : "end\n";
            if (!result)
                break;
        }
        return log_;
    }

private:
    // One of these is outside ASCII, and has the low bits of another.
    char32_t letter() { return U"aab\u0161"[random_() % 4]; }

    /// A function that logs its calls under a name of its own.
    std::function<std::string(const std::string&)> noter() {
        // The number is fixed when the function is made and shared by both twins, so equal calls
        // leave equal text, such as "3(a) ".
        return [this, name = std::to_string(names_++)](const std::string& argument) {
            log_ += name + "(" + argument + ") ";
            return argument;
        };
    }

    Twins primitive(bool consuming) {
        const char32_t c = letter();
        const char32_t d = letter();
        const auto any = [](char32_t) { return true; };
        const auto test = [c, note = noter()](char32_t x) { return note(describe(x)), x != c; };
        // Consuming grammars leave out the last three kinds, which can succeed without reading.
        // `empty` may stay, as it never succeeds at all.
        switch (random_() % (consuming ? 8 : 11)) {
        case 0:
            return {described(get()), model::sat(any)};
        case 1:
            return {described(char_(c)), model::char_(c)};
        case 2:
            // Equal letters must give two successes. Two different ASCII letters take the path on
            // which the library merges the choice into one test.
            return {described(char_(c) | char_(d)),
                    model::choice(model::char_(c), model::char_(d))};
        case 3:
        case 4:
            return {described(sat(test)), model::sat(test)};
        case 5:
            return {described(string(std::u32string{c, d})),
                    model::liftA2(std::plus(), model::char_(c), model::char_(d))};
        case 6:
            return {empty<std::string>(), model::empty()};
        case 7:
            // A repeated single-character test before another parser is the shape that the library
            // turns into one skipping node, so it is drawn on purpose.
            return {many(sat(test)) >> described(get()),
                    model::andThen(model::many(model::sat(test)),
                                   [=](auto&) { return model::sat(any); })};
        case 8:
            return {described(look()), model::sat(any, 0)};
        case 9:
            return {described(eof()), model::eof()};
        default:
            return {pure(describe(c)), model::pure(describe(c))};
        }
    }

    /// The same parser behind a user's function, in one of the ways in which that can answer.
    Twins throughAFunction(const Twins& p) {
        enum Way { Direct, Kept, Begun, Generated };
        const auto way = static_cast<Way>(random_() % 4);
        const auto note = noter();
        const Model model = [=](Text input) {
            return model::lazily([=] { return note(describe(input)), p.model(input); });
        };
        const auto function = [=, this](Text input) -> Successes<std::string> {
            // Returns before the note below because the model's stream writes its own; otherwise
            // the call would be logged twice.
            if (way == Generated)
                return model(input);
            note(describe(input));
            auto successes = runParser(p.real)(input);
            // The copy keeps a second owner of the sequence alive, so the machine cannot treat the
            // one it receives as its own.
            if (way == Kept)
                kept_.push_back(successes);
            // Finds the first success before the sequence is handed over. The log still agrees,
            // because the caller is asking for that success anyway.
            if (way == Begun)
                successes.empty();
            return successes;
        };
        return {Parser<std::string>(function), model};
    }

    std::mt19937 random_;
    int names_ = 0;
    std::string log_;
    std::vector<Successes<std::string>> kept_;
};

constexpr unsigned seeds = 20'000;

TEST(Model, EveryAskMakesTheSameCallsAndGivesTheSameAnswer) {
    for (unsigned seed = 0; seed < seeds; ++seed) {
        RandomGrammar random(seed);
        const Twins twins = random.grammar(4, false);
        const std::u32string text = random.text();
        // The comparison may search for a success, but `*at++` must not search for the one after
        // it, or its calls would be logged one ask early.
        const Stream real = [at = runParser(twins.real)(text).begin()]() mutable {
            return at == std::default_sentinel ? std::nullopt : std::optional(*at++);
        };
        // Ambiguous grammars can have very many successes, so only the first 30 asks are compared.
        ASSERT_EQ(random.trace(real, 30), random.trace(twins.model(text), 30)) << "seed " << seed;
    }
}

TEST(Model, ForgettingTheWayBackDoesNotChangeTheFirstSuccess) {
    for (unsigned seed = 0; seed < seeds; ++seed) {
        RandomGrammar random(seed);
        const Twins step = random.grammar(3, true);
        const std::u32string text = random.text();
        const Stream real = [&]() -> std::optional<Result> {
            // Runs the whole parse for the one success that `first` gives, so the trace makes a
            // single ask. The log must match even though no later success can be requested.
            if (const auto result = runParser(some(step.real))(text).first())
                return Result{describe(result->value), result->remaining};
            return {};
        };
        const Stream model = model::bracketed(model::some(step.model))(text);
        ASSERT_EQ(random.trace(real, 1), random.trace(model, 1)) << "seed " << seed;
    }
}

} // namespace
