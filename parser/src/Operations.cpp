// The operations that are the same for every value type, and so need not be templates.
#include <Monpar/Monpar.hpp>

#include <bitset>

namespace Monpar {

using namespace detail;

namespace {

using AsciiSet = std::bitset<128>;

/// `char_` of an ASCII character, or a choice among several.
struct OneOfNode final : SatNode {
    explicit OneOfNode(AsciiSet characters) : SatNode(Kind::Sat), characters(characters) {}

    bool call(char32_t c) override { return c < characters.size() && characters[c]; }
    bool isOneOf() const override { return true; }

    const AsciiSet characters;
};

} // namespace

// This and the constants below are never destroyed, since a user's static may parse as it dies.
const Ref<Node>& detail::emptyNode() {
    static const auto& node = *new auto(Ref<Node>::make(Kind::Empty));
    return node;
}

Ref<Node> detail::thenNode(Ref<Node> left, Ref<Node> right) {
    if (left->kind == Kind::Many && left->left->kind == Kind::Sat)
        return Ref<Node>::make(Kind::Skip, left->left, std::move(right));
    return Ref<Node>::make(Kind::Then, std::move(left), std::move(right));
}

Ref<Node> detail::choiceNode(Ref<Node> left, Ref<Node> right) {
    // A choice among different characters has at most one success, so it can be a single test.
    if (left->isOneOf() && right->isOneOf()) {
        const AsciiSet first = static_cast<OneOfNode&>(*left).characters;
        const AsciiSet second = static_cast<OneOfNode&>(*right).characters;
        if ((first & second).none())
            return Ref<OneOfNode>::make(first | second);
    }
    return Ref<Node>::make(Kind::Choice, std::move(left), std::move(right));
}

const Parser<char32_t>& get() {
    static const auto& parser = *new auto(sat([](char32_t) { return true; }));
    return parser;
}

const Parser<char32_t>& look() {
    static const auto& parser = *new Parser<char32_t>(Ref<Node>::make(Kind::Look));
    return parser;
}

const Parser<Unit>& eof() {
    static const auto& parser = *new Parser<Unit>(Ref<Node>::make(Kind::Eof));
    return parser;
}

Parser<char32_t> char_(char32_t c) {
    if (c < AsciiSet().size())
        return Parser<char32_t>(Ref<OneOfNode>::make(AsciiSet().set(c)));
    return sat([c](char32_t found) { return found == c; });
}

Parser<std::u32string> string(std::u32string_view text) {
    Value value = wrap(std::u32string(text));
    return Parser<std::u32string>(Ref<ConstantNode>::make(Kind::String, std::move(value)));
}

} // namespace Monpar
