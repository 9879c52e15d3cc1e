// The operations that are the same for every user, and so need not be templates.
#include <Monpar/Monpar.hpp>

namespace Monpar {

using namespace detail;

const Ref<Node>& detail::emptyNode() {
    static const auto node = Ref<Node>::make(Kind::Empty);
    return node;
}

const Parser<char32_t>& get() {
    static const Parser<char32_t> parser(Ref<Node>::make(Kind::Get));
    return parser;
}

const Parser<char32_t>& look() {
    static const Parser<char32_t> parser(Ref<Node>::make(Kind::Look));
    return parser;
}

const Parser<Unit>& eof() {
    static const Parser<Unit> parser(Ref<Node>::make(Kind::Eof));
    return parser;
}

Parser<char32_t> char_(char32_t c) {
    return Parser<char32_t>(Ref<ConstantNode>::make(Kind::Char, wrap(c)));
}

Parser<std::u32string> string(std::u32string_view text) {
    return Parser<std::u32string>(
        Ref<ConstantNode>::make(Kind::String, wrap(std::u32string(text))));
}

} // namespace Monpar
