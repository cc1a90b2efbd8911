#pragma once
// Counts the process's heap allocations (operator new is replaced in the benchmark program that
// includes this once with ZEM_COUNT_ALLOCATIONS defined), so a benchmark can report allocations
// per iteration beside its time.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace ZemBench {
inline std::size_t& allocations() {
    static std::size_t count = 0;
    return count;
}
}  // namespace ZemBench

#ifdef ZEM_COUNT_ALLOCATIONS
// The matching deletes free what the replaced new took from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++ZemBench::allocations();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif
