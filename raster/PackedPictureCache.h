#pragma once
// The pixels of the latest large pictures packed into or unpacked from
// zlib-compressed archive records (a scene's pictures), keyed by the exact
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

    // Copies the pixels of the packed bytes into pixels when they are kept
    // for exactly these bytes and this many pixel bytes.
    bool Find(const BYTE* packed, size_t packedBytes, BYTE* pixels, size_t pixelBytes);
    // Keeps the pixels the packed bytes hold.
    void Keep(const BYTE* packed, size_t packedBytes, const BYTE* pixels, size_t pixelBytes);

private:
    struct Entry {
        std::unique_ptr<BYTE[]> packed;
        size_t packedBytes = 0;
        std::unique_ptr<BYTE[]> pixels;
        size_t pixelBytes = 0;
    };
    // The entry of these bytes, moved to the front; end() when none.
    std::list<Entry>::iterator Lookup(const BYTE* packed, size_t packedBytes, size_t pixelBytes);

    const size_t m_keepBytes;
    const size_t m_fromBytes;
    std::mutex m_lock;
    std::list<Entry> m_entries; // most recently used first
    size_t m_kept = 0;
};
