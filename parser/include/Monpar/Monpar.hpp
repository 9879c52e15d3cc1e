// Monpar: backtracking parsers that give every way in which they match, in a fixed order and on
// demand. These are the operations that build them. Building a parser runs nothing.
//
// A parser refers to itself, or to one defined later, from inside a continuation or a function of
// its own, where the reference is followed only during a run and so makes no cycle of owners.
//
// The library takes no locks: all use of it in a process belongs on one thread at a time.
#pragma once

#include <Monpar/List.hpp>
#include <Monpar/Parser.hpp>

#include <functional>

namespace Monpar {

/// The value of a success that has nothing to tell.
struct Unit {
    bool operator==(const Unit&) const = default;
};

// The templates here call each other by qualified names, so that a function of the same name
// beside a user's value type is never found instead.
namespace detail {

template <class Function, class... Arguments>
using ResultOf = std::decay_t<std::invoke_result_t<Function&, Arguments...>>;

template <class T>
Parser<List<T>> repeat(Kind kind, Parser<T>&& p) {
    const auto append = [](Ref<Object>&& list, Value&& value) {
        List<T> longer(unwrap<List<T>>({std::move(list)}), unwrap<T>(std::move(value)));
        return detail::wrap(std::move(longer)).object;
    };
    return Parser<List<T>>(RepeatNode::make(kind, nodeOf(std::move(p)), append));
}

} // namespace detail

// Primitives

/// One success: x, with nothing consumed.
template <class T>
Parser<T> pure(T x) {
    using namespace detail;
    return Parser<T>(Ref<ConstantNode>::make(Kind::Pure, detail::wrap<T>(std::move(x))));
}

/// No success.
template <class T>
Parser<T> empty() {
    return Parser<T>(detail::emptyNode());
}

/// No success; the message is ignored.
template <class T, class Message>
Parser<T> fail(const Message&) {
    return empty<T>();
}

/// The first character, consumed; no success on the empty input.
const Parser<char32_t>& get();

/// The first character, not consumed; no success on the empty input.
const Parser<char32_t>& look();

/// One success on the empty input, and none on any other.
const Parser<Unit>& eof();

// Characters and texts

/// The first character, if it passes the test.
template <std::predicate<char32_t> Predicate>
Parser<char32_t> sat(Predicate test) {
    using namespace detail;
    return Parser<char32_t>(SatNode::make(Kind::Sat, {}, std::move(test)));
}

/// The first character, if it is c.
Parser<char32_t> char_(char32_t c);

/// The text, if the input begins with it.
Parser<std::u32string> string(std::u32string_view text);

// Sequencing and mapping. A value is moved from one function to the next, and copied only where a
// parser or an untried alternative still holds it.

/// The successes of p, with f applied to each value.
template <class T, std::invocable<T> Function>
auto fmap(Function f, Parser<T> p) {
    using namespace detail;
    using Result = ResultOf<Function, T>;
    auto map = [f = std::move(f)](Value&& value) mutable {
        return detail::wrap<Result>(std::invoke(f, unwrap<T>(std::move(value))));
    };
    return Parser<Result>(MapNode::make(Kind::Map, nodeOf(std::move(p)), std::move(map)));
}

/// For each success of p in turn, the successes of the parser that k returns for its value.
template <class T, std::invocable<T> Continuation>
auto andThen(Parser<T> p, Continuation k) {
    using namespace detail;
    using Next = Parser<typename ResultOf<Continuation, T>::value_type>;
    auto next = [k = std::move(k)](Value&& value) mutable {
        return nodeOf(Next(std::invoke(k, unwrap<T>(std::move(value)))));
    };
    return Next(BindNode::make(Kind::Bind, nodeOf(std::move(p)), std::move(next)));
}

/// For each success of p in turn, the successes of q on what it left.
template <class A, class B>
Parser<B> operator>>(Parser<A> p, Parser<B> q) {
    return Parser<B>(detail::thenNode(nodeOf(std::move(p)), nodeOf(std::move(q))));
}

/// The successes of p, with x in place of each value.
template <class A, class B>
Parser<B> replaceWith(B x, Parser<A> p) {
    return std::move(p) >> Monpar::pure(std::move(x));
}

/// The successes of `x >> y`, with f applied to the values of both.
template <class A, class B, std::invocable<A, B> Function>
auto liftA2(Function f, Parser<A> x, Parser<B> y) {
    using namespace detail;
    using Result = ResultOf<Function, A, B>;
    auto combine = [f = std::move(f)](Value&& a, Value&& b) mutable {
        return detail::wrap<Result>(
            std::invoke(f, unwrap<A>(std::move(a)), unwrap<B>(std::move(b))));
    };
    Ref<Node> second = CombineNode::make(Kind::Combine, nodeOf(std::move(y)), std::move(combine));
    return Parser<Result>(Ref<Node>::make(Kind::Then, nodeOf(std::move(x)), std::move(second)));
}

/// The successes of `pf >> pa`, with the value of pf applied to the value of pa.
template <class A, std::invocable<A> Function>
auto ap(Parser<Function> pf, Parser<A> pa) {
    const auto apply = [](Function f, A a) { return std::invoke(f, std::move(a)); };
    return Monpar::liftA2(apply, std::move(pf), std::move(pa));
}

/// The successes of `a >> b`.
template <class A, class B>
Parser<B> keepRight(Parser<A> a, Parser<B> b) {
    return std::move(a) >> std::move(b);
}

/// The successes of `a >> b`, with the value of a.
template <class A, class B>
Parser<A> keepLeft(Parser<A> a, Parser<B> b) {
    return Monpar::liftA2([](A x, const B&) { return x; }, std::move(a), std::move(b));
}

// Choice and repetition

/// The successes of p, then those of q on the same input.
template <class T>
Parser<T> operator|(Parser<T> p, Parser<T> q) {
    return Parser<T>(detail::choiceNode(nodeOf(std::move(p)), nodeOf(std::move(q))));
}

/// The successes of p if it has any, and otherwise those of q.
template <class T>
Parser<T> orElse(Parser<T> p, Parser<T> q) {
    using namespace detail;
    return Parser<T>(Ref<Node>::make(Kind::OrElse, nodeOf(std::move(p)), nodeOf(std::move(q))));
}

/// One or more repetitions of p. At each step the successes of p come in their order, and stopping
/// comes last. A success of p that consumes nothing could repeat for ever, and is passed over.
template <class T>
Parser<List<T>> some(Parser<T> p) {
    return detail::repeat(detail::Kind::Some, std::move(p));
}

/// The successes of `some(p)`, then the empty list with nothing consumed.
template <class T>
Parser<List<T>> many(Parser<T> p) {
    return detail::repeat(detail::Kind::Many, std::move(p));
}

} // namespace Monpar
