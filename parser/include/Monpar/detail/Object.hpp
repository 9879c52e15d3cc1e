// Shared ownership for everything the library allocates: parsers, values, lists and sequences.
//
// These form chains as long as the input or the grammar, so a destructor must not run inside
// another. An object that loses its last reference joins a queue, and one loop empties the queue.
#pragma once

#include <Monpar/detail/Spares.hpp>

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Monpar::detail {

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
