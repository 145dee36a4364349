#pragma once
// Pixels a render stage made, kept under the inputs that made them: a frame of
// an animation that changes an object's colour but not its size reuses the
// mask and the fitted picture an earlier frame made, byte for byte. The
// memo is bounded in bytes and drops the least recently used first; any
// thread may use it.

#include "platform/framework/Types.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The inputs of one stage, appended as raw bytes.
class CMemoKey {
public:
    explicit CMemoKey(const char* stage) : m_bytes(stage) { m_bytes.push_back('\0'); }
    template <class T>
    CMemoKey& Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class CPixelMemo {
public:
    explicit CPixelMemo(size_t capacityBytes) : m_capacity(capacityBytes) {}
    // Copies the pixels kept under key into out when there are exactly bytes of them.
    bool Find(const CMemoKey& key, BYTE* out, size_t bytes);
    // Keeps a copy of bytes pixels under key; more than a quarter of the
    // capacity is not kept.
    void Store(const CMemoKey& key, const BYTE* pixels, size_t bytes);
    void Clear();
    size_t KeptBytes() const;

private:
    struct Entry {
        std::string key;
        std::vector<BYTE> pixels;
    };
    // Drops the least recently used entry and hands back its pixels.
    std::vector<BYTE> DropOldest();

    const size_t m_capacity;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    size_t m_kept = 0;
};

// The memo the render stages share.
CPixelMemo& RenderMemo();

// While one lives, renders on this thread use the render memo: the frames
// of an animation, where the same inputs come back. Other renders neither
// read nor fill it, so it holds no memory for them.
class CRenderMemoScope {
public:
    CRenderMemoScope();
    ~CRenderMemoScope();
    CRenderMemoScope(const CRenderMemoScope&) = delete;
    CRenderMemoScope& operator=(const CRenderMemoScope&) = delete;
    static bool Active();
};

// A 64-bit digest of pixels that may have changed in place since they were
// last read.
std::uint64_t PixelDigest(const BYTE* bytes, size_t count);
