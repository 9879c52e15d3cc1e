// The machine carries values without knowing their types. The typed operations put them in and
// take them out, and since those are checked at compile time, nothing is checked here.
#pragma once

#include <Monpar/detail/Object.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace Monpar::detail {

struct Value {
    Ref<Object> object;
    std::uint64_t bits = 0;
};

/// How a T travels as a Value. In general it goes in a box, which is shared rather than copied.
template <class T>
struct Carrier {
    struct Box final : Object {
        explicit Box(T&& value) : content(std::move(value)) {}
        Guest<T> content;
    };

    static Value wrap(T&& content) { return {Ref<Box>::make(std::move(content))}; }

    static T unwrap(Value&& value) {
        const Ref<Box> box(std::move(value.object));
        if (box.unique())
            return std::move(box->content.value);
        return box->content.value;
    }

    static const T& peek(const Value& value) {
        return static_cast<Box&>(*value.object).content.value;
    }
};

// Asking for assignment keeps out a closure with captures, which g++ 12 calls trivially copyable
// at one moment and not at the next.
template <class T>
concept FitsInBits = std::is_trivially_copy_assignable_v<T> && std::is_trivially_copyable_v<T> &&
                     sizeof(T) <= sizeof(Value::bits);

/// Characters, numbers and the like need no box.
template <FitsInBits T>
struct Carrier<T> {
    static Value wrap(const T& content) {
        std::uint64_t bits = 0;
        if constexpr (!std::is_empty_v<T>)
            std::memcpy(&bits, std::addressof(content), sizeof(T));
        return {{}, bits};
    }

    static T unwrap(Value&& value) {
        std::array<std::byte, sizeof(T)> bytes{};
        std::memcpy(bytes.data(), &value.bits, sizeof(T));
        return std::bit_cast<T>(bytes);
    }
};

template <class T>
Value wrap(T content) {
    return Carrier<T>::wrap(std::move(content));
}

template <class T>
T unwrap(Value&& value) {
    return Carrier<T>::unwrap(std::move(value));
}

} // namespace Monpar::detail
