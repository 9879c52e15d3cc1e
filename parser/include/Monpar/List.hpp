// The value of `some` and `many`.
//
// A repetition grows at its end, and its successes have their beginnings in common. So a list is
// linked backwards: it is its last segment, which refers to the list before it. A segment that is
// shared never changes. One that is not takes further elements until it is full, and the next has
// twice the room, so a long list is compact and its elements never move.
#pragma once

#include <Monpar/detail/Value.hpp>

#include <iterator>
#include <memory>
#include <vector>

namespace Monpar {

/// An immutable range, first repetition first. Copying it, `size` and `rbegin` take constant
/// time; `begin` may take time in proportion to the size.
template <class T>
class List {
    struct Segment;

public:
    class ReverseIterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        ReverseIterator() = default;

        const T& operator*() const { return segment_->at(index_); }
        const T* operator->() const { return std::addressof(**this); }
        ReverseIterator& operator++() {
            if (index_ == 0)
                return *this = ReverseIterator(segment_->earlier.get());
            --index_;
            return *this;
        }
        ReverseIterator operator++(int) { return std::exchange(*this, ++ReverseIterator(*this)); }
        bool operator==(const ReverseIterator&) const = default;

    private:
        friend List;
        explicit ReverseIterator(const Segment* segment)
            : segment_(segment), index_(segment ? segment->further.size() : 0) {}

        const Segment* segment_ = nullptr;
        std::size_t index_ = 0;
    };

    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;

        const T& operator*() const { return segment().at(index_); }
        const T* operator->() const { return std::addressof(**this); }
        Iterator& operator++() {
            if (index_++ == segment().further.size()) {
                --ahead_;
                index_ = 0;
            }
            return *this;
        }
        Iterator operator++(int) { return std::exchange(*this, ++Iterator(*this)); }
        bool operator==(const Iterator& other) const {
            return ahead_ == other.ahead_ && index_ == other.index_;
        }

    private:
        friend List;
        explicit Iterator(const Segment* last)
            : lastFirst_(std::make_shared<std::vector<const Segment*>>()) {
            for (; last; last = last->earlier.get())
                lastFirst_->push_back(last);
            ahead_ = lastFirst_->size();
        }

        const Segment& segment() const { return *(*lastFirst_)[ahead_ - 1]; }

        std::shared_ptr<std::vector<const Segment*>> lastFirst_; // the links, turned around
        std::size_t ahead_ = 0;                                  // segments, with the present one
        std::size_t index_ = 0;
    };

    using value_type = T;
    using const_iterator = Iterator;

    List() = default;

    /// The elements of `earlier` and then `last`, in constant time.
    List(List earlier, T last) : last_(std::move(earlier.last_)) {
        const bool canGrow = last_.unique() && size() >= shortList;
        if (canGrow && last_->further.size() < last_->further.capacity()) {
            last_->further.emplace_back(std::move(last));
            ++last_->listSize;
            return;
        }
        const std::size_t room = canGrow ? 2 * last_->further.size() + shortList : 0;
        last_ = detail::Ref<Segment>::make(std::move(last_), std::move(last));
        last_->further.reserve(room);
    }

    Iterator begin() const { return Iterator(last_.get()); }
    Iterator end() const { return {}; }
    ReverseIterator rbegin() const { return ReverseIterator(last_.get()); }
    ReverseIterator rend() const { return {}; }
    std::size_t size() const { return last_ ? last_->listSize : 0; }
    bool empty() const { return !last_; }

private:
    friend detail::Carrier<List>;

    // Up to this size a segment for each element is quicker than making room for more.
    static constexpr std::size_t shortList = 16;

    struct Segment final : detail::Object {
        Segment(detail::Ref<Segment>&& before, T&& value)
            : earlier(std::move(before)),
              listSize(earlier ? earlier->listSize + 1 : 1), first{std::move(value)} {}

        const T& at(std::size_t index) const {
            return index == 0 ? first.value : further[index - 1].value;
        }

        detail::Ref<Segment> earlier;
        std::size_t listSize;
        detail::Guest<T> first;
        std::vector<detail::Guest<T>> further;
    };

    detail::Ref<Segment> last_;
};

/// A list is a reference already, so it travels without a box.
template <class T>
struct detail::Carrier<List<T>> {
    static Value wrap(List<T>&& list) { return {std::move(list.last_)}; }

    static List<T> unwrap(Value&& value) {
        List<T> list;
        list.last_ = Ref<typename List<T>::Segment>(std::move(value.object));
        return list;
    }
};

} // namespace Monpar
