// A success sequence with its type taken off: a machine, and the successes it has already given.
#pragma once

#include <Monpar/detail/Node.hpp>

#include <exception>
#include <memory>

namespace Monpar::detail {

class Machine;

class Sequence : public Object {
public:
    Sequence(Ref<Node> parser, std::u32string_view input);
    ~Sequence() override;

    /// Whether there is a success with this index. Runs as far as it must to find out.
    bool has(std::size_t index) {
        while (!knows(index))
            advance();
        return index < given_;
    }

    /// Promises that no success after the first will be asked for.
    void settleForFirst() { firstOnly_ = true; }

private:
    friend class Machine;

    // The successes are stored with their type, so that users can be given references to them.
    virtual void record(Success&& success) = 0;
    virtual Success recall(std::size_t index) const = 0;

    bool knows(std::size_t index) const { return index < given_ || state_ == State::Ended; }
    void advance();
    void beginAsk(Sequence* asker);
    Sequence* runMachine();

    enum class State { Untouched, Running, Paused, Ended, Broken };

    Ref<Node> parser_;
    std::u32string_view input_;
    State state_ = State::Untouched;
    bool firstOnly_ = false;
    std::size_t given_ = 0;
    std::unique_ptr<Machine> machine_;    // while Running or Paused
    Sequence* asker_ = nullptr;           // while Running: the sequence that waits for this one
    Guest<std::exception_ptr> exception_; // once Broken
};

} // namespace Monpar::detail
