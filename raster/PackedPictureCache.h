#pragma once
// The pixels of the latest large pictures packed into or unpacked from
// zlib-compressed archive records (a scene's pictures), with their exact
// packed bytes. Unpacking the same bytes again (every switch to a scene loads
// all its pictures afresh) then costs a comparison and a copy instead of an
// inflate: the pixels are the ones the inflate would give, byte for byte.
// Bounded: the least recently used pictures go first. Safe from any thread.

#include "platform/framework/Types.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

class CPackedPictureCache {
public:
    static CPackedPictureCache& Shared();

    // keepBytes: the most packed and unpacked bytes kept together; pictures
    // of fewer than fromBytes pixel bytes inflate quickly and are not kept.
    CPackedPictureCache(size_t keepBytes, size_t fromBytes);

    // A picture kept: its packed bytes and the pixels they hold.
    struct Picture {
        std::unique_ptr<BYTE[]> packed;
        size_t packedBytes = 0;
        std::unique_ptr<BYTE[]> pixels;
        size_t pixelBytes = 0;
    };
    // The most recently used picture of packed bytes of this length and of
    // this many pixel bytes, for the caller to compare its bytes with; null
    // when none is kept. It stays valid after the cache lets it go.
    std::shared_ptr<const Picture> Candidate(size_t packedBytes, size_t pixelBytes);
    // Counts the picture as just used.
    void Used(const std::shared_ptr<const Picture>& picture);
    // Keeps the pixels the packed bytes hold.
    void Keep(const BYTE* packed, size_t packedBytes, const BYTE* pixels, size_t pixelBytes);

private:
    using Entries = std::list<std::shared_ptr<const Picture>>;
    // The entry of these bytes, moved to the front; end() when none.
    Entries::iterator Lookup(const BYTE* packed, size_t packedBytes, size_t pixelBytes);

    const size_t m_keepBytes;
    const size_t m_fromBytes;
    std::mutex m_lock;
    Entries m_entries; // most recently used first
    size_t m_kept = 0;
};
