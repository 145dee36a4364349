/*
 * Holds copies of large pictures, packed and unpacked, in one list ordered by last use and guarded
 * by one mutex. A reader asks Candidate for a picture of matching lengths, compares the packed
 * bytes itself and reports a match through Used. Keep adds a picture and then trims the list from
 * its back, with m_kept as the running total of the bytes in it.
 */
#include "raster/PackedPictureCache.h"

#include <cstring>
#include <new>

namespace {

// Two or three full-HD pictures; anything under a quarter megabyte inflates in
// about a millisecond.
constexpr size_t kKeepBytes = size_t(64) << 20;
// A picture of exactly this size is still kept: 256 x 256 pixels of 4 bytes make 262144.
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

// The caller must hold m_lock, because a hit reorders the list. Both lengths are compared first,
// so the memcmp stays within the kept block.
CPackedPictureCache::Entries::iterator CPackedPictureCache::Lookup(const BYTE* packed, size_t packedBytes,
                                                                  size_t pixelBytes)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const Picture& kept = **it;
        if (kept.packedBytes != packedBytes || kept.pixelBytes != pixelBytes) continue;
        if (std::memcmp(kept.packed.get(), packed, packedBytes) != 0) continue;
        m_entries.splice(m_entries.begin(), m_entries, it);
        return m_entries.begin();
    }
    return m_entries.end();
}

// Matches lengths only and leaves the order alone. The shared pointer lets the caller compare
// bytes after the lock is released, even if Keep drops the entry meanwhile.
std::shared_ptr<const CPackedPictureCache::Picture> CPackedPictureCache::Candidate(size_t packedBytes,
                                                                                   size_t pixelBytes)
{
    if (pixelBytes < m_fromBytes) return nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& kept : m_entries)
        if (kept->packedBytes == packedBytes && kept->pixelBytes == pixelBytes) return kept;
    return nullptr;
}

// Finds the entry by pointer identity; a picture dropped since Candidate returned it is not put
// back.
void CPackedPictureCache::Used(const std::shared_ptr<const Picture>& picture)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (*it != picture) continue;
        m_entries.splice(m_entries.begin(), m_entries, it);
        return;
    }
}

void CPackedPictureCache::Keep(const BYTE* packed, size_t packedBytes, const BYTE* pixels, size_t pixelBytes)
{
    if (pixelBytes < m_fromBytes || !packed || !pixels || packedBytes + pixelBytes > m_keepBytes) return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (Lookup(packed, packedBytes, pixelBytes) != m_entries.end()) return;
    auto picture = std::make_shared<Picture>();
    picture->packed.reset(new (std::nothrow) BYTE[packedBytes]);
    picture->pixels.reset(new (std::nothrow) BYTE[pixelBytes]);
    // Short of memory: the picture is simply not kept.
    if (!picture->packed || !picture->pixels) return;
    std::memcpy(picture->packed.get(), packed, packedBytes);
    std::memcpy(picture->pixels.get(), pixels, pixelBytes);
    picture->packedBytes = packedBytes;
    picture->pixelBytes = pixelBytes;
    m_kept += packedBytes + pixelBytes;
    m_entries.push_front(std::move(picture));
    // The new picture alone fits the limit, as checked on entry, so trimming from the back stops
    // before reaching it.
    while (m_kept > m_keepBytes && !m_entries.empty()) {
        m_kept -= m_entries.back()->packedBytes + m_entries.back()->pixelBytes;
        m_entries.pop_back();
    }
}
