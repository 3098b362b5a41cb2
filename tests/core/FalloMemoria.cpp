#include "FalloMemoria.h"

#include <cstdlib>
#include <new>

std::atomic<long> fallarTras{-1};
std::atomic<long> asignaciones{0};

void *operator new(std::size_t n)
{
    ++asignaciones;
    if (fallarTras.load() >= 0 && fallarTras.fetch_sub(1) == 0)
        throw std::bad_alloc();
    if (void *p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

// The nothrow form too, or its blocks would come from another allocator
// than the one the replaced operator delete gives them back to.
void *operator new(std::size_t n, const std::nothrow_t &) noexcept
{
    try {
        return ::operator new(n);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
