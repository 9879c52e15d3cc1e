// The machine that runs every parser: one loop and two stacks.
//
// A parser is a tree of *nodes*, most of them named after their operations. Of the others, Map is
// `fmap`, Bind is `andThen`, Then is `>>` and Choice is `|`. Combine is the second half of
// `liftA2`, and Skip is `many(sat(...)) >> q`, which needs no list.
//
// A *frame* is a node that waits for a value, such as an `fmap` whose operand is running. Each
// frame names its parent, the frame that waits for it in turn. An *alternative* is a way not yet
// tried: a node, with the input and the waiting frame that it will have. The loop takes three
// kinds of step:
//
//   enter      runs a node. A primitive succeeds or fails; any other node leaves a frame or an
//              alternative behind and goes on to its operand.
//   deliver    gives a value to the waiting frame. If none waits, the run has a success.
//   backtrack  takes up the latest alternative. If none is left, the run has ended.
//
// Asking for the next success is backtracking on purpose. Nothing recurses, and an alternative
// leads straight to its own frame, however deep that lies.
//
// A frame may be given one value after another, so it stays on its stack for as long as an
// alternative made after it is untried. Such a frame is *pinned*. All others go as a call stack's
// frames would.
//
// Most attempts fail at their first character. So where a node must begin with a character test,
// its *lead*, that test is made before the node is entered, and a failure leaves nothing to undo.
// The test is not made again: a Sat node that is entered has already passed.
#include <Monpar/detail/Sequence.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Monpar::detail {

namespace {

/// A place in a sequence that somebody else can see too.
struct ReplayNode final : Node {
    explicit ReplayNode(Ref<Sequence> sequence)
        : Node(Kind::Replay), sequence(std::move(sequence)) {}

    const Ref<Sequence> sequence;
    std::size_t next = 0;
};

template <class Derived>
Derived& as(Node& node) {
    return static_cast<Derived&>(node);
}

} // namespace

class Machine {
public:
    enum class Step {
        Enter,
        Deliver,
        Backtrack,
        // The machine stops at these.
        Succeeded,
        Ended,
        Blocked,
    };

    Machine(Node& parser, std::u32string_view input, bool firstOnly)
        : input_(input), firstOnly_(firstOnly) {
        offer(&parser);
    }

    // Flattened into one function, in which each step jumps straight to the next.
    [[gnu::flatten]] Step run() {
        for (Step step = Step::Backtrack;;) {
            if (step == Step::Enter)
                step = enter(*node_);
            else if (step == Step::Deliver)
                step = deliver();
            else if (step == Step::Backtrack)
                step = backtrack();
            else
                return step;
        }
    }

    /// After Succeeded: the success.
    Success takeSuccess() { return {std::move(value_), input_}; }

    /// After Blocked: the sequence whose next success the machine needs before it can go on.
    Sequence* blocker() const { return as<ReplayNode>(*node_).sequence.get(); }

private:
    static constexpr std::size_t noFrame = std::numeric_limits<std::size_t>::max();

    struct Frame {
        Node* node;
        std::size_t parent;
        // Some, Many   the list so far, and the size of the input before this step
        // Combine      the two halves of the first value
        // OrElse       nothing, and the index of the alternative for the right side
        // no node      what `keep` was given
        Ref<Object> held;
        std::uint64_t mark;
    };

    struct Alternative {
        Node* node; // or none: stop the repetition that waits
        std::u32string_view input;
        std::size_t waiting;
        std::size_t pinned; // the number of frames at the time
    };

    Step enter(Node& node) {
        switch (node.kind) {
        case Kind::Pure:
            return succeed(as<ConstantNode>(node).value);
        case Kind::Empty:
            return Step::Backtrack;
        case Kind::Look:
            return input_.empty() ? Step::Backtrack : succeed(wrap(input_.front()));
        case Kind::Eof:
            return input_.empty() ? succeed({}) : Step::Backtrack;
        case Kind::Sat:
            return succeed(takeCharacter());
        case Kind::String:
            return matchText(as<ConstantNode>(node).value);
        case Kind::Map:
        case Kind::Bind:
        case Kind::Then:
            if (node.left->kind == Kind::Sat) { // its value is at hand, so there is no waiting
                value_ = takeCharacter();
                return resume(node);
            }
            wait(node);
            return goToAdmitted(*node.left);
        case Kind::Combine: // the value of the Then's left side is still in `value_`
            wait(node, std::move(value_.object), value_.bits);
            return goTo(*node.left);
        case Kind::Skip:
            for (; admits(*node.left); input_.remove_prefix(1))
                offer(node.right.get());
            return goTo(*node.right);
        case Kind::Choice:
            if (!admits(*node.left))
                return goTo(*node.right);
            offer(node.right.get());
            return goToAdmitted(*node.left);
        case Kind::OrElse:
            offer(node.right.get());
            wait(node, {}, alternatives_.size() - 1);
            return goTo(*node.left);
        case Kind::Some:
            wait(node, {}, input_.size());
            return goToAdmitted(*node.left);
        case Kind::Many:
            return repeatOrStop(node, {});
        case Kind::Function:
            return follow(as<FunctionNode>(node).call(input_));
        case Kind::Generator:
            return generate(as<GeneratorNode>(node));
        case Kind::Replay:
            return replay(as<ReplayNode>(node));
        }
        return Step::Backtrack;
    }

    Step deliver() {
        if (waiting_ == noFrame) {
            dropFramesFrom(pinned());
            return Step::Succeeded;
        }
        Node& node = *frames_[waiting_].node;
        switch (node.kind) {
        case Kind::Some:
        case Kind::Many:
            return takeStep(as<RepeatNode>(node));
        case Kind::Combine: {
            const std::uint64_t bits = frames_[waiting_].mark;
            return succeed(as<CombineNode>(node).call({leaveWithHeld(), bits}, std::move(value_)));
        }
        case Kind::OrElse:
            // The left side has a success, so the right side is never to run.
            alternatives_[frames_[waiting_].mark].node = emptyNode().get();
            leave();
            return Step::Deliver;
        default:
            leave();
            return resume(node);
        }
    }

    Step backtrack() {
        if (alternatives_.empty())
            return Step::Ended;
        const Alternative& latest = alternatives_.back();
        Node* node = latest.node;
        input_ = latest.input;
        waiting_ = latest.waiting;
        dropFramesFrom(latest.pinned);
        alternatives_.pop_back();
        return node ? goTo(*node) : succeed({leaveWithHeld()});
    }

    // Primitives and sequencing

    Value takeCharacter() {
        const char32_t c = input_.front();
        input_.remove_prefix(1);
        return wrap(c);
    }

    Step matchText(const Value& value) {
        const std::u32string& text = Carrier<std::u32string>::peek(value);
        if (!input_.starts_with(text))
            return Step::Backtrack;
        input_.remove_prefix(text.size());
        return succeed(value);
    }

    /// What a Bind, Map or Then node does with the value of its left side.
    Step resume(Node& node) {
        if (node.kind == Kind::Bind)
            return keep(as<BindNode>(node).call(std::move(value_)));
        if (node.kind == Kind::Map)
            return succeed(as<MapNode>(node).call(std::move(value_)));
        return goTo(*node.right);
    }

    // Repetition. Its frame holds the list so far, which is what stopping gives.

    Step repeatOrStop(Node& node, Ref<Object> list) {
        if (!admits(*node.left))
            return succeed({std::move(list)});
        wait(node, std::move(list), input_.size());
        offer(nullptr);
        return goToAdmitted(*node.left);
    }

    Step takeStep(RepeatNode& node) {
        const Frame& frame = frames_[waiting_];
        if (input_.size() >= frame.mark) // nothing was consumed
            return Step::Backtrack;
        // An outermost repetition that has taken a step is sure to succeed, so whoever wants one
        // success only will never come back to what was left untried.
        if (firstOnly_ && frame.parent == noFrame)
            alternatives_.clear();
        return repeatOrStop(node, node.call(leaveWithHeld(), std::move(value_)));
    }

    // A user's function

    /// Gives the successes of the sequence. If nobody else can see it and it has not begun, its
    /// parser just runs here.
    Step follow(Ref<Sequence> sequence) {
        if (!sequence.unique() || sequence->state_ != Sequence::State::Untouched)
            return keep(Ref<ReplayNode>::make(std::move(sequence)));
        input_ = sequence->input_;
        return keep(sequence->parser_);
    }

    Step generate(GeneratorNode& node) {
        std::optional<Success> success = node.call();
        if (!success)
            return Step::Backtrack;
        offer(&node);
        return succeedWith(std::move(*success));
    }

    Step replay(ReplayNode& node) {
        const Sequence& sequence = *node.sequence;
        if (!sequence.knows(node.next)) {
            offer(&node);
            return Step::Blocked;
        }
        if (node.next == sequence.given_)
            return Step::Backtrack;
        offer(&node);
        return succeedWith(sequence.recall(node.next++));
    }

    // Choosing the next step

    /// Tests the node's lead, if it has one. That may call a user's predicate, so it is done just
    /// once for each attempt at the node, and covers the left side that shares the lead.
    bool admits(Node& node) {
        return !node.lead || (!input_.empty() && as<SatNode>(*node.lead).call(input_.front()));
    }

    Step goTo(Node& node) { return admits(node) ? goToAdmitted(node) : Step::Backtrack; }

    Step goToAdmitted(Node& node) {
        node_ = &node;
        return Step::Enter;
    }

    /// Goes to a parser made during the run. It is owned by a frame that waits for nothing and
    /// lies under all that will point into it.
    Step keep(Ref<Node> node) {
        Node& next = *node;
        frames_.push_back({nullptr, noFrame, std::move(node), 0});
        return goTo(next);
    }

    Step succeed(Value value) {
        value_ = std::move(value);
        return Step::Deliver;
    }

    Step succeedWith(Success&& success) {
        input_ = success.remaining;
        return succeed(std::move(success.value));
    }

    // The stacks

    void offer(Node* node) { alternatives_.push_back({node, input_, waiting_, frames_.size()}); }

    void wait(Node& node, Ref<Object> held = {}, std::uint64_t mark = 0) {
        frames_.push_back({&node, waiting_, std::move(held), mark});
        waiting_ = frames_.size() - 1;
    }

    /// Passes from the waiting frame to its parent.
    void leave() {
        const std::size_t finished = std::exchange(waiting_, frames_[waiting_].parent);
        dropFramesFrom(std::max(finished, pinned()));
    }

    /// Leaves the waiting frame and gives what it held: a copy, if the frame may be needed again.
    Ref<Object> leaveWithHeld() {
        Ref<Object>& held = frames_[waiting_].held;
        Ref<Object> taken = waiting_ < pinned() ? held : std::move(held);
        leave();
        return taken;
    }

    std::size_t pinned() const { return alternatives_.empty() ? 0 : alternatives_.back().pinned; }

    void dropFramesFrom(std::size_t index) {
        while (frames_.size() > index)
            frames_.pop_back();
    }

    Node* node_ = nullptr; // what Enter runs
    Value value_;          // what Deliver gives
    std::u32string_view input_;
    std::size_t waiting_ = noFrame;
    std::vector<Frame> frames_;
    std::vector<Alternative> alternatives_;
    const bool firstOnly_;
};

// A sequence drives its machine, one ask at a time.

Sequence::Sequence(Ref<Node> parser, std::u32string_view input)
    : parser_(std::move(parser)), input_(input) {}

Sequence::~Sequence() = default;

/// Finds one more success, or the end. A machine that needs another sequence's success stops, that
/// sequence runs, and the first goes on; so sequences too can nest without native calls.
void Sequence::advance() {
    beginAsk(nullptr);
    Sequence* running = this;
    try {
        while (running) {
            if (Sequence* blocker = running->runMachine()) {
                blocker->beginAsk(running);
                running = blocker;
            } else {
                running = running->asker_;
            }
        }
    } catch (...) {
        for (; running; running = running->asker_) {
            running->state_ = State::Broken;
            running->exception_.value = std::current_exception();
            running->machine_.reset();
        }
        throw;
    }
}

void Sequence::beginAsk(Sequence* asker) {
    if (state_ == State::Broken)
        std::rethrow_exception(exception_.value);
    if (state_ == State::Running)
        throw std::logic_error("Monpar: a success is needed to compute itself");
    if (state_ == State::Untouched)
        machine_ = std::make_unique<Machine>(*parser_, input_, firstOnly_);
    state_ = State::Running;
    asker_ = asker;
}

/// Runs until the ask is answered, or else returns the sequence that must be asked first.
Sequence* Sequence::runMachine() {
    switch (machine_->run()) {
    case Machine::Step::Blocked:
        return machine_->blocker();
    case Machine::Step::Succeeded:
        record(machine_->takeSuccess());
        ++given_;
        state_ = State::Paused;
        return nullptr;
    default:
        machine_.reset();
        state_ = State::Ended;
        return nullptr;
    }
}

} // namespace Monpar::detail
