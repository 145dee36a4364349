#include "platform/framework/PixelMemory.h"

#include "platform/framework/Log.h"
#include "platform/framework/WorkerPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

constexpr size_t kAlignment = 64;
constexpr size_t kMappedFrom = size_t(1) << 20;
constexpr size_t kHugePage = size_t(2) << 20;
constexpr uint64_t kMagic = 0x56735069784d656dULL;

// Sits in the kAlignment bytes just before the caller's pointer.
struct Header {
    uint64_t magic;
    size_t bytes;
    void* base;        // start of the heap block or of the mapping
    size_t mapLength;  // 0 for heap blocks
};
static_assert(sizeof(Header) <= kAlignment, "the header fits in front of the pixels");

std::atomic<size_t> g_inUse{0};
std::atomic<size_t> g_peak{0};

void CountIn(size_t bytes)
{
    const size_t now = g_inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    size_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void* Publish(void* base, size_t bytes, size_t mapLength)
{
    CountIn(bytes);
    auto* pixels = static_cast<char*>(base) + kAlignment;
    auto* header = reinterpret_cast<Header*>(pixels) - 1;
    header->magic = kMagic;
    header->bytes = bytes;
    header->base = base;
    header->mapLength = mapLength;
    return pixels;
}

Header* HeaderOf(const void* pixels)
{
    auto* header = const_cast<Header*>(reinterpret_cast<const Header*>(pixels) - 1);
    if (header->magic != kMagic) {
        VsFatal("VsFreePixels: %p was not made by VsAllocPixels", pixels);
    }
    return header;
}

size_t RoundUp(size_t n, size_t unit)
{
    return (n + unit - 1) / unit * unit;
}

// A mapping's length: rounded up to a step of about a sixteenth of it (a
// power of two from a page to a huge page), so that buffers a few bytes apart
// - a picture, its render with spare bytes after the pixels, an undo snapshot
// holding it with a record around it - take mappings of one length, and each
// can reuse the pages another just freed.
size_t MappingLength(size_t bytes)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t step = page;
    while (step < kHugePage && step * 2 <= bytes / 16)
        step *= 2;
    return RoundUp(kAlignment + bytes, step);
}

// Maps with 2 MiB alignment so whole huge pages cover the buffer, trimming the
// slack of the over-sized mapping.
void* MapAligned(size_t length)
{
    const size_t padded = length + kHugePage;
    void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = RoundUp(start, kHugePage);
    const size_t before = aligned - start;
    const size_t after = padded - before - length;
    if (before)
        munmap(raw, before);
    if (after)
        munmap(reinterpret_cast<void*>(aligned + length), after);
    void* base = reinterpret_cast<void*>(aligned);
    madvise(base, length, MADV_HUGEPAGE); // advice only: without THP the mapping still works
    return base;
}

// Mappings just freed, kept for the next buffer of about the same length: an
// operation repeated on pictures of one size (a decode, a resize's
// intermediate, an undo snapshot holding such a picture) then finds its pages
// already touched instead of faulting in fresh ones, which costs about as much
// as the pass itself. Few and bounded, so an idle program keeps little.
class MappingCache {
public:
    // The shortest kept mapping of at least length bytes and at most an
    // eighth more, with its own length; nullptr when none fits.
    void* Take(size_t length, size_t& taken)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t best = m_count;
        for (size_t i = 0; i < m_count; ++i)
            if (m_kept[i].length >= length && m_kept[i].length - length <= length / 8 &&
                (best == m_count || m_kept[i].length < m_kept[best].length))
                best = i;
        if (best == m_count)
            return nullptr;
        void* base = m_kept[best].base;
        taken = m_kept[best].length;
        m_bytes -= taken;
        // The rest keep their order, oldest first.
        for (size_t i = best + 1; i < m_count; ++i)
            m_kept[i - 1] = m_kept[i];
        --m_count;
        return base;
    }
    // False when the mapping is not kept; the caller unmaps it.
    bool Keep(void* base, size_t length)
    {
        if (length > kMostBytes)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        while (m_count > 0 && (m_count == kMostMappings || m_bytes + length > kMostBytes)) {
            munmap(m_kept[0].base, m_kept[0].length);
            m_bytes -= m_kept[0].length;
            for (size_t i = 1; i < m_count; ++i)
                m_kept[i - 1] = m_kept[i];
            --m_count;
        }
        m_kept[m_count++] = Kept{base, length};
        m_bytes += length;
        return true;
    }

private:
    // Enough for one large picture's round: its decode, the object's image,
    // its render and mask, the undo snapshot and a paint's buffer.
    static constexpr size_t kMostMappings = 6;
    static constexpr size_t kMostBytes = size_t(256) << 20;
    struct Kept {
        void* base;
        size_t length;
    };
    std::mutex m_mutex;
    Kept m_kept[kMostMappings] = {};
    size_t m_count = 0;
    size_t m_bytes = 0;
};

MappingCache& Cache()
{
    static MappingCache* cache = new MappingCache;  // never destroyed: frees may come during exit
    return *cache;
}

// Below this a pass is too short to be worth handing out.
constexpr size_t kPooledFrom = size_t(8) << 20;
constexpr size_t kPooledBand = size_t(1) << 20;

template <class Pass>
void InBands(size_t bytes, Pass pass)
{
    if (bytes < kPooledFrom) {
        pass(0, bytes);
        return;
    }
    const size_t bands = (bytes + kPooledBand - 1) / kPooledBand;
    CWorkerPool::Shared().ForBands(bands, 1, [&](size_t first, size_t last) {
        const size_t begin = first * kPooledBand;
        pass(begin, std::min(bytes, last * kPooledBand) - begin);
    });
}

void* Allocate(size_t bytes, bool zeroed)
{
    if (bytes > SIZE_MAX - kHugePage * 2)
        return nullptr;
    if (bytes >= kMappedFrom) {
        const size_t length = MappingLength(bytes);
        size_t taken = 0;
        if (void* reused = Cache().Take(length, taken)) {
            void* pixels = Publish(reused, bytes, taken);
            if (zeroed)
                VsZeroPixels(pixels, bytes);
            return pixels;
        }
        void* base = MapAligned(length);
        return base ? Publish(base, bytes, length) : nullptr; // fresh mappings read as zero
    }
    void* base = std::aligned_alloc(kAlignment, RoundUp(kAlignment + bytes, kAlignment));
    if (!base)
        return nullptr;
    void* pixels = Publish(base, bytes, 0);
    if (zeroed)
        std::memset(pixels, 0, bytes);
    return pixels;
}

} // namespace

void VsCopyPixels(void* target, const void* source, size_t bytes)
{
    InBands(bytes, [&](size_t offset, size_t count) {
        std::memcpy(static_cast<char*>(target) + offset, static_cast<const char*>(source) + offset, count);
    });
}

void VsZeroPixels(void* target, size_t bytes)
{
    InBands(bytes, [&](size_t offset, size_t count) { std::memset(static_cast<char*>(target) + offset, 0, count); });
}

void* VsAllocPixels(size_t bytes)
{
    return Allocate(bytes, false);
}

void* VsAllocPixelsZeroed(size_t bytes)
{
    return Allocate(bytes, true);
}

void VsFreePixels(void* pixels)
{
    if (!pixels)
        return;
    Header* header = HeaderOf(pixels);
    const Header copy = *header;
    header->magic = 0; // a stale copy of the pointer no longer passes the check
    g_inUse.fetch_sub(copy.bytes, std::memory_order_relaxed);
    if (copy.mapLength) {
        if (!Cache().Keep(copy.base, copy.mapLength))
            munmap(copy.base, copy.mapLength);
    } else
        std::free(copy.base);
}

size_t VsPixelsInUse()
{
    return g_inUse.load(std::memory_order_relaxed);
}

size_t VsPixelsPeak()
{
    return g_peak.load(std::memory_order_relaxed);
}

void VsResetPixelsPeak()
{
    g_peak.store(g_inUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

size_t VsPixelsSize(const void* pixels)
{
    return pixels ? HeaderOf(pixels)->bytes : 0;
}

VsPixelBuffer::VsPixelBuffer(size_t bytes, bool zeroed)
    : m_pixels(zeroed ? VsAllocPixelsZeroed(bytes) : VsAllocPixels(bytes))
{
}

VsPixelBuffer& VsPixelBuffer::operator=(VsPixelBuffer&& other) noexcept
{
    if (this != &other)
        Reset(other.Release());
    return *this;
}

void VsPixelBuffer::Reset(void* pixels)
{
    if (pixels == m_pixels)
        return;
    void* old = std::exchange(m_pixels, pixels);
    VsFreePixels(old);
}

void* VsPixelBuffer::Release()
{
    return std::exchange(m_pixels, nullptr);
}
