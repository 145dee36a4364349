#pragma once
// A standard allocator over the pixel memory of PixelMemory.h, for large work
// arrays of other types that an operation makes and drops each time it runs.

#include "platform/framework/PixelMemory.h"

#include <cstddef>
#include <new>

// std::vector<T, VsPixelAllocator<T>>: fresh pages come as huge pages, and
// an array of a length just freed reuses its touched pages.
template <class T>
struct VsPixelAllocator {
    using value_type = T;
    VsPixelAllocator() = default;
    template <class U>
    VsPixelAllocator(const VsPixelAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t count)
    {
        if (count > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* memory = VsAllocPixels(count * sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t) noexcept { VsFreePixels(memory); }
    template <class U>
    bool operator==(const VsPixelAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const VsPixelAllocator<U>&) const noexcept
    {
        return false;
    }
};
