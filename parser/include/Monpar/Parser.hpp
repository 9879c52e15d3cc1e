// A parser, and the two ways between it and a function from a text to its successes.
#pragma once

#include <Monpar/Successes.hpp>

namespace Monpar {

/// An immutable parser of values of a copyable type T. Copying a parser shares it.
template <class T>
class Parser {
public:
    using value_type = T;

    /// The parser that gives the successes of `function`, which is called at the first ask of
    /// each run. It returns `Successes<T>`, or a generator from which they can be made.
    template <class Function>
    requires std::is_invocable_r_v<Successes<T>, Function&, std::u32string_view> explicit Parser(
        Function function)
        : node_(detail::FunctionNode::make(
              detail::Kind::Function, {},
              [function = std::move(function)](std::u32string_view input) mutable {
                  Successes<T> successes = function(input);
                  return std::move(successes.store_);
              })) {}

    // The untyped node, for the library's own operations.
    explicit Parser(detail::Ref<detail::Node> node) : node_(std::move(node)) {}
    friend detail::Ref<detail::Node> nodeOf(Parser parser) { return std::move(parser.node_); }

private:
    detail::Ref<detail::Node> node_;
};

/// A parser as a function. Applying it computes nothing, so the text must outlive the result.
template <class T>
class ParserFunction {
public:
    explicit ParserFunction(Parser<T> parser) : parser_(std::move(parser)) {}

    Successes<T> operator()(std::u32string_view text) const { return {nodeOf(parser_), text}; }

    /// A temporary string would be gone before the first ask.
    template <class Allocator>
    void operator()(
        const std::basic_string<char32_t, std::char_traits<char32_t>, Allocator>&&) const = delete;

private:
    Parser<T> parser_;
};

/// The function of a parser: `runParser(p)(text)` gives the successes of p on the text.
template <class T>
ParserFunction<T> runParser(Parser<T> parser) {
    return ParserFunction<T>(std::move(parser));
}

} // namespace Monpar
