// Preloaded into biosedit by an end-to-end test: every request for memory that
// may fail (the kit's screen copy and its windows ask this way) fails, as when
// memory is exhausted.
#include <cstddef>
#include <new>

void* operator new(std::size_t, const std::nothrow_t&) noexcept {
    return nullptr;
}

void* operator new[](std::size_t, const std::nothrow_t&) noexcept {
    return nullptr;
}
