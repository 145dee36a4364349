#pragma once
// One allocator for pixel buffers. Buffers of 1 MiB and more are mapped
// straight from the kernel with transparent-huge-page advice: touching fresh
// 4 KiB pages of a large image costs about ten times a whole pixel pass, huge
// pages remove most of that. A few mappings just freed are kept for the next
// buffer of the same length, so a repeated operation reuses touched pages.
// Smaller buffers come from the heap. Every pointer is 64-byte aligned and
// must go back through VsFreePixels.

#include "platform/framework/Types.h"

#include <cstddef>

// nullptr when the memory cannot be had. The contents are unspecified.
void* VsAllocPixels(size_t bytes);
// As VsAllocPixels, with every byte zero.
void* VsAllocPixelsZeroed(size_t bytes);
// Accepts nullptr. A pointer that did not come from VsAllocPixels stops the program.
void VsFreePixels(void* pixels);
// The byte count asked for when the buffer was made; 0 for nullptr.
size_t VsPixelsSize(const void* pixels);
// The bytes the buffers of VsAllocPixels hold now, and the most they held
// since the last reset: the measure of the pictures a run keeps, whatever the
// system counts as resident.
size_t VsPixelsInUse();
size_t VsPixelsPeak();
void VsResetPixelsPeak();
// memcpy and memset for pixel buffers: a large one goes in bands over the
// worker pool, so copying or clearing a full-size picture between two pooled
// passes costs its share of the cores, not one core's pass.
void VsCopyPixels(void* target, const void* source, size_t bytes);
void VsZeroPixels(void* target, size_t bytes);

// Owns one buffer of VsAllocPixels.
class VsPixelBuffer {
public:
    VsPixelBuffer() = default;
    // Check with operator bool: the allocation may fail.
    explicit VsPixelBuffer(size_t bytes, bool zeroed = false);
    ~VsPixelBuffer() { VsFreePixels(m_pixels); }
    VsPixelBuffer(VsPixelBuffer&& other) noexcept : m_pixels(other.m_pixels) { other.m_pixels = nullptr; }
    VsPixelBuffer& operator=(VsPixelBuffer&& other) noexcept;
    VsPixelBuffer(const VsPixelBuffer&) = delete;
    VsPixelBuffer& operator=(const VsPixelBuffer&) = delete;

    BYTE* Data() const { return static_cast<BYTE*>(m_pixels); }
    size_t Size() const { return VsPixelsSize(m_pixels); }
    explicit operator bool() const { return m_pixels != nullptr; }
    // Takes over a buffer of VsAllocPixels (or nothing), freeing the old one.
    void Reset(void* pixels = nullptr);
    // Hands the buffer to the caller, who frees it with VsFreePixels.
    void* Release();

private:
    void* m_pixels = nullptr;
};
