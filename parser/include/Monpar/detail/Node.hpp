// A parser with its type taken off: a node that names an operation and holds its operands.
// What each kind of node does is in src/Machine.cpp.
#pragma once

#include <Monpar/detail/Value.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Monpar::detail {

class Sequence;

struct Success {
    Value value;
    std::u32string_view remaining;
};

enum class Kind {
    // These succeed or fail on the spot.
    Pure,
    Empty,
    Look,
    Eof,
    Sat,
    String,
    // These run `left` first.
    Map,
    Bind,
    Then,
    Combine, // the right side of a Then; it joins the value of that node's left side to its own
    Skip,    // `many(left) >> right` where `left` is a Sat; it makes no list
    Choice,
    OrElse,
    Some,
    Many,
    // A user's function, and the two sources of its successes. Those two are the only nodes that
    // change as they run, and each of them belongs to a single run.
    Function,
    Generator,
    Replay,
};

struct Node : Object {
    explicit Node(Kind kind, Ref<Node> left = {}, Ref<Node> right = {})
        : kind(kind), left(std::move(left)), right(std::move(right)) {
        if (kind == Kind::Sat)
            lead = this;
        if (kind == Kind::Map || kind == Kind::Bind || kind == Kind::Then || kind == Kind::Some)
            lead = this->left->lead;
    }

    /// Whether this is a OneOfNode (src/Operations.cpp). A user's program may have no RTTI.
    virtual bool isOneOf() const { return false; }

    const Kind kind;
    const Ref<Node> left;
    const Ref<Node> right;

    /// The Sat node, if there is one, that runs before anything else here and has to succeed.
    Node* lead = nullptr;
};

/// A Pure or String node, with the value that it gives.
struct ConstantNode final : Node {
    ConstantNode(Kind kind, Value&& value) : Node(kind), value(std::move(value)) {}

    const Value value;
};

/// A node that calls typed code.
template <class Result, class... Arguments>
struct CallingNode : Node {
    using Node::Node;

    virtual Result call(Arguments... arguments) = 0;

    template <class Function>
    static Ref<Node> make(Kind kind, Ref<Node> operand, Function function) {
        struct Closure final : CallingNode {
            Closure(Kind kind, Ref<Node>&& operand, Function&& function)
                : CallingNode(kind, std::move(operand)), function(std::move(function)) {}

            Result call(Arguments... arguments) override {
                return function.value(std::forward<Arguments>(arguments)...);
            }

            Guest<Function> function;
        };
        return Ref<Closure>::make(kind, std::move(operand), std::move(function));
    }
};

using SatNode = CallingNode<bool, char32_t>;
using MapNode = CallingNode<Value, Value&&>;
using CombineNode = CallingNode<Value, Value&&, Value&&>;
using BindNode = CallingNode<Ref<Node>, Value&&>;
using RepeatNode = CallingNode<Ref<Object>, Ref<Object>&&, Value&&>; // adds a value to a list
using FunctionNode = CallingNode<Ref<Sequence>, std::u32string_view>;
using GeneratorNode = CallingNode<std::optional<Success>>;

const Ref<Node>& emptyNode();

// The node for `left >> right` and for `left | right`, or a faster one that does the same.
Ref<Node> thenNode(Ref<Node> left, Ref<Node> right);
Ref<Node> choiceNode(Ref<Node> left, Ref<Node> right);

} // namespace Monpar::detail
