// Shared ownership for everything the library allocates: parsers, values, lists and sequences.
//
// These form chains as long as the input or the grammar, so a destructor must not run inside
// another. An object that loses its last reference joins a queue, and one loop empties the queue.
//
// A user's destructors must see none of this: when the last List, Parser or Successes for
// something is destroyed, what only it held is gone by the time that destructor returns. So what
// the library holds of a user's is a Guest, and the queue is set aside while a guest dies. That
// takes native stack, so there is a limit: where users' values nest in one another more than 64
// deep, what the deeper ones own waits in the queue, and dies after its owner.
#pragma once

#include <Monpar/detail/Spares.hpp>

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Monpar::detail {

class Object;

/// The objects that wait to be freed.
struct Queue {
    static constexpr std::size_t maxNesting = 64;
    static Queue current;

    Object* head = nullptr;
    bool emptying = false;
    std::size_t nesting = 0; // the queues that have been set aside for this one
};

class Object {
public:
    static void* operator new(std::size_t size) { return Spares::take(size); }
    static void operator delete(void* block, std::size_t size) { Spares::give(block, size); }

    // An object that holds an over-aligned value cannot use a spare block.
    static void* operator new(std::size_t size, std::align_val_t to) {
        return ::operator new(size, to);
    }
    static void operator delete(void* block, std::align_val_t to) { ::operator delete(block, to); }

    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

private:
    template <class T>
    friend class Ref;

    static void destroy(Object* object) noexcept;

    // The queue is threaded through the dead, so freeing memory never needs memory.
    union {
        std::size_t references_ = 1;
        Object* nextDead_;
    };
};

/// Holds a user's value, function or exception, whose destructor is to run as it would anywhere.
template <class T>
struct Guest {
    Guest() : value() {}
    explicit Guest(T&& value) : value(std::move(value)) {}
    Guest(Guest&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
        : value(std::move(other.value)) {}

    // The calls are qualified, or clang warns of a T with virtual functions but no such destructor.
    ~Guest() {
        const Queue outer = Queue::current;
        if (std::is_trivially_destructible_v<T> || outer.nesting == Queue::maxNesting) {
            value.T::~T();
            return;
        }
        Queue::current = {.nesting = outer.nesting + 1};
        value.T::~T();
        Queue::current = outer;
    }

    union { // so that only the destructor above destroys it
        T value;
    };
};

/// A counted reference to a T, or to nothing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const Ref& other) noexcept : object_(other.object_) {
        if (object_)
            ++object_->references_;
    }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    /// Converts as pointers do: implicitly to a base, explicitly to a derived class.
    template <class Other>
    explicit(!std::is_convertible_v<Other*, T*>) Ref(Ref<Other>&& other) noexcept
        : object_(static_cast<T*>(other.get())) {
        other.object_ = nullptr;
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() {
        if (object_ && --object_->references_ == 0)
            Object::destroy(object_);
    }

    template <class... Arguments>
    static Ref make(Arguments&&... arguments) {
        Ref made;
        made.object_ = new T(std::forward<Arguments>(arguments)...);
        return made;
    }

    T* get() const { return static_cast<T*>(object_); }
    T& operator*() const { return *get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return object_ != nullptr; }

    /// Whether this is the only reference, so that nobody could see the object change.
    bool unique() const { return object_ && object_->references_ == 1; }

private:
    template <class Other>
    friend class Ref;

    Object* object_ = nullptr;
};

} // namespace Monpar::detail
