#include "raster/PackedPictureCache.h"

#include <cstring>
#include <new>

namespace {

// Two or three full-HD pictures; anything under a quarter megabyte inflates in
// about a millisecond.
constexpr size_t kKeepBytes = size_t(64) << 20;
constexpr size_t kFromBytes = size_t(256) << 10;

} // namespace

CPackedPictureCache& CPackedPictureCache::Shared()
{
    static CPackedPictureCache cache(kKeepBytes, kFromBytes);
    return cache;
}

CPackedPictureCache::CPackedPictureCache(size_t keepBytes, size_t fromBytes)
    : m_keepBytes(keepBytes), m_fromBytes(fromBytes)
{
}

std::list<CPackedPictureCache::Entry>::iterator CPackedPictureCache::Lookup(const BYTE* packed, size_t packedBytes,
                                                                             size_t pixelBytes)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->packedBytes != packedBytes || it->pixelBytes != pixelBytes) continue;
        if (std::memcmp(it->packed.get(), packed, packedBytes) != 0) continue;
        m_entries.splice(m_entries.begin(), m_entries, it);
        return m_entries.begin();
    }
    return m_entries.end();
}

bool CPackedPictureCache::Find(const BYTE* packed, size_t packedBytes, BYTE* pixels, size_t pixelBytes)
{
    if (pixelBytes < m_fromBytes || !packed || !pixels) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = Lookup(packed, packedBytes, pixelBytes);
    if (it == m_entries.end()) return false;
    std::memcpy(pixels, it->pixels.get(), pixelBytes);
    return true;
}

void CPackedPictureCache::Keep(const BYTE* packed, size_t packedBytes, const BYTE* pixels, size_t pixelBytes)
{
    if (pixelBytes < m_fromBytes || !packed || !pixels || packedBytes + pixelBytes > m_keepBytes) return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (Lookup(packed, packedBytes, pixelBytes) != m_entries.end()) return;
    Entry entry;
    entry.packed.reset(new (std::nothrow) BYTE[packedBytes]);
    entry.pixels.reset(new (std::nothrow) BYTE[pixelBytes]);
    // Short of memory: the picture is simply not kept.
    if (!entry.packed || !entry.pixels) return;
    std::memcpy(entry.packed.get(), packed, packedBytes);
    std::memcpy(entry.pixels.get(), pixels, pixelBytes);
    entry.packedBytes = packedBytes;
    entry.pixelBytes = pixelBytes;
    m_kept += packedBytes + pixelBytes;
    m_entries.push_front(std::move(entry));
    while (m_kept > m_keepBytes && !m_entries.empty()) {
        m_kept -= m_entries.back().packedBytes + m_entries.back().pixelBytes;
        m_entries.pop_back();
    }
}
