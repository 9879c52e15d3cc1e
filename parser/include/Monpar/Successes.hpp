// What running a parser gives: its successes in order, each computed when it is first asked for.
#pragma once

#include <Monpar/detail/Sequence.hpp>

#include <concepts>
#include <deque>
#include <iterator>
#include <memory>

namespace Monpar {

/// One way in which a parser matched. `remaining` is a view of the end of the parsed text.
template <class T>
struct ParseResult {
    T value;
    std::u32string_view remaining;
};

template <class T>
ParseResult(T, std::u32string_view) -> ParseResult<T>;

template <class T>
class Parser;

template <class T>
class ParserFunction;

/// A range of `ParseResult`s; an empty one is failure. Copies share what has been computed, so
/// nothing runs twice. If an ask ends in an exception, the earlier successes stay, and asking
/// beyond them throws the same exception again.
template <class T>
class Successes {
    struct Store;

public:
    /// Only reading an iterator, or comparing it with the end, asks for a success.
    class Iterator {
    public:
        using value_type = ParseResult<T>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;

        const ParseResult<T>& operator*() const {
            store_->has(index_);
            return store_->results.value.at(index_);
        }
        const ParseResult<T>* operator->() const { return std::addressof(**this); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(store_, index_++); }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }
        bool operator==(std::default_sentinel_t) const { return !store_->has(index_); }

    private:
        friend Successes;
        Iterator(detail::Ref<Store> store, std::size_t index)
            : store_(std::move(store)), index_(index) {}

        detail::Ref<Store> store_;
        std::size_t index_ = 0;
    };

    /// The successes that `next` returns, one call for each ask, until it returns nothing.
    template <class Generator>
    requires std::is_invocable_r_v<std::optional<ParseResult<T>>, Generator&>
    Successes(Generator next) : Successes(generatorNode(std::move(next)), {}) {}

    Iterator begin() const { return Iterator(store_, 0); }
    std::default_sentinel_t end() const { return {}; }
    bool empty() const { return begin() == end(); }

    /// Gives the sequence up for its first success. A run that will never be asked for another
    /// can forget its way back, which saves a long repetition most of its memory.
    std::optional<ParseResult<T>> first() && {
        const detail::Ref<Store> store = std::move(store_);
        if (store.unique())
            store->settleForFirst();
        if (!store->has(0))
            return std::nullopt;
        if (store.unique())
            return std::move(store->results.value.front());
        return store->results.value.front();
    }

private:
    friend Parser<T>;
    friend ParserFunction<T>;

    static detail::Success untyped(ParseResult<T> result) {
        return {detail::wrap<T>(std::move(result.value)), result.remaining};
    }

    struct Store final : detail::Sequence {
        using Sequence::Sequence;

        void record(detail::Success&& success) override {
            results.value.push_back(
                {detail::unwrap<T>(std::move(success.value)), success.remaining});
        }
        detail::Success recall(std::size_t index) const override {
            return untyped(results.value[index]);
        }

        detail::Guest<std::deque<ParseResult<T>>> results;
    };

    template <class Generator>
    static detail::Ref<detail::Node> generatorNode(Generator next) {
        return detail::GeneratorNode::make(
            detail::Kind::Generator, {},
            [next = std::move(next)]() mutable -> std::optional<detail::Success> {
                if (std::optional<ParseResult<T>> result = next())
                    return untyped(std::move(*result));
                return std::nullopt;
            });
    }

    Successes(detail::Ref<detail::Node> parser, std::u32string_view input)
        : store_(detail::Ref<Store>::make(std::move(parser), input)) {}

    detail::Ref<Store> store_;
};

} // namespace Monpar
