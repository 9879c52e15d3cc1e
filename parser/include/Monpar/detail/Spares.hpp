// Small blocks of memory that were freed and can be used again. A run makes and drops a few objects
// for every character, and these are quicker to come by than the general heap's.
#pragma once

#include <array>
#include <cstddef>
#include <new>

// AddressSanitizer must see every block freed, or it could not tell a use of a dead object.
#if defined(__SANITIZE_ADDRESS__)
#define MONPAR_NO_SPARES
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONPAR_NO_SPARES
#endif
#endif

namespace Monpar::detail {

class Spares {
public:
    static void* take(std::size_t size) {
        Shelf* shelf = shelfFor(size);
        if (shelf && shelf->count > 0)
            return shelf->blocks[--shelf->count];
        return ::operator new(size);
    }

    static void give(void* block, std::size_t size) noexcept {
        Shelf* shelf = shelfFor(size);
        if (shelf && shelf->count < shelf->blocks.size())
            shelf->blocks[shelf->count++] = block;
        else
            ::operator delete(block);
    }

private:
    struct Shelf {
        std::size_t count;
        std::array<void*, 63> blocks;
    };

    /// An object's size is a multiple of a pointer's, so the blocks on one shelf are all alike.
    static Shelf* shelfFor([[maybe_unused]] std::size_t size) {
#ifndef MONPAR_NO_SPARES
        static std::array<Shelf, 16> shelves;
        if (size / sizeof(void*) < shelves.size())
            return &shelves[size / sizeof(void*)];
#endif
        return nullptr;
    }
};

} // namespace Monpar::detail
