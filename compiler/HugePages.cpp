// The program's `operator new`, which asks for huge pages for large blocks. A long source fills a
// few such blocks from end to end, and taking them from the system 4 KiB at a time can cost as
// much as parsing does.
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

void* allocateLarge(std::size_t size) {
    size |= hugePage - 1; // up to the end of the last page
    void* block = nullptr;
    if (posix_memalign(&block, hugePage, size) != 0)
        return nullptr;
    madvise(block, size, MADV_HUGEPAGE); // only advice, so a refusal does no harm
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    void* block = size < hugePage / 4 ? std::malloc(size == 0 ? 1 : size) : allocateLarge(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
