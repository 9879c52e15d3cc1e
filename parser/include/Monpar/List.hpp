// The value of `some` and `many`.
//
// A repetition grows at its end, and its successes have their beginnings in common. So a list is
// linked backwards: it is its last segment, which refers to the list before it. A segment that is
// shared never changes; one that is not takes further elements, which keeps a long list compact.
#pragma once

#include <Monpar/detail/Value.hpp>

#include <iterator>
#include <memory>
#include <vector>

namespace Monpar {

/// An immutable range, first repetition first. Copying it, `size` and `rbegin` take constant
/// time; `begin` takes time in proportion to the size.
template <class T>
class List {
    struct Segment;

public:
    class ReverseIterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        ReverseIterator() = default;

        const T& operator*() const {
            return index_ == 0 ? segment_->first.value : segment_->further[index_ - 1].value;
        }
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

        const T& operator*() const { return *(*lastFirst_)[ahead_ - 1]; }
        const T* operator->() const { return std::addressof(**this); }
        Iterator& operator++() {
            --ahead_;
            return *this;
        }
        Iterator operator++(int) { return std::exchange(*this, ++Iterator(*this)); }
        bool operator==(const Iterator& other) const { return ahead_ == other.ahead_; }

    private:
        friend List;
        explicit Iterator(const List& list)
            : lastFirst_(std::make_shared<std::vector<const T*>>()), ahead_(list.size()) {
            lastFirst_->reserve(ahead_);
            for (auto element = list.rbegin(); element != list.rend(); ++element)
                lastFirst_->push_back(std::addressof(*element));
        }

        std::shared_ptr<std::vector<const T*>> lastFirst_;
        std::size_t ahead_ = 0;
    };

    using value_type = T;
    using const_iterator = Iterator;

    List() = default;

    Iterator begin() const { return Iterator(*this); }
    Iterator end() const { return {}; }
    ReverseIterator rbegin() const { return ReverseIterator(last_.get()); }
    ReverseIterator rend() const { return {}; }
    std::size_t size() const { return last_ ? last_->listSize : 0; }
    bool empty() const { return !last_; }

private:
    friend detail::Carrier<List>;

    struct Element { // keeps std::vector<bool> away
        T value;
    };

    struct Segment final : detail::Object {
        Segment(detail::Ref<Segment>&& before, T&& value)
            : earlier(std::move(before)),
              listSize(earlier ? earlier->listSize + 1 : 1), first{std::move(value)} {}

        detail::Ref<Segment> earlier;
        std::size_t listSize;
        Element first;
        std::vector<Element> further;
    };

    detail::Ref<Segment> last_;
};

/// A list is a reference already, so it travels without a box.
template <class T>
struct detail::Carrier<List<T>> {
    using Segment = typename List<T>::Segment;

    static Value wrap(List<T>&& list) { return {std::move(list.last_)}; }

    static List<T> unwrap(Value&& value) {
        List<T> list;
        list.last_ = Ref<Segment>(std::move(value.object));
        return list;
    }

    static void append(Ref<Object>& list, T&& value) {
        // Bounded, so that growing never moves more than a few elements.
        constexpr std::size_t segmentLimit = 1024;

        auto* last = static_cast<Segment*>(list.get());
        if (list.unique() && last->further.size() < segmentLimit) {
            last->further.push_back({std::move(value)});
            ++last->listSize;
        } else {
            list = Ref<Segment>::make(Ref<Segment>(std::move(list)), std::move(value));
        }
    }
};

} // namespace Monpar
