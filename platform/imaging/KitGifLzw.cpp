#include "platform/imaging/KitGif.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace kit {

namespace {

constexpr UINT kMaxCodes = 4096;

// Reads codes LSB first across the data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(ChunkReader& in) : m_in(in) {}

    // False when the sub-blocks end (ended() tells) or the data runs out.
    bool Next(UINT size, UINT& code)
    {
        while (m_bitCount < size) {
            if (!m_blockLeft) {
                BYTE length;
                if (!m_in.Next(length)) return Fail();
                if (!length) {
                    m_ended = true;
                    return false;
                }
                m_blockLeft = length;
            }
            BYTE b;
            if (!m_in.Next(b)) return Fail();
            --m_blockLeft;
            m_bits |= UINT(b) << m_bitCount;
            m_bitCount += 8;
        }
        code = m_bits & ((1u << size) - 1);
        m_bits >>= size;
        m_bitCount -= size;
        return true;
    }
    // Skips what is left of the sub-blocks up to and with the terminator.
    bool SkipToTerminator()
    {
        if (m_ended) return true;
        for (;;) {
            BYTE skip[256];
            if (m_blockLeft && !m_in.Take(skip, m_blockLeft)) return Fail();
            m_blockLeft = 0;
            BYTE length;
            if (!m_in.Next(length)) return Fail();
            if (!length) return m_ended = true;
            m_blockLeft = length;
        }
    }
    bool ended() const { return m_ended; }
    bool broken() const { return m_broken; }

private:
    bool Fail()
    {
        m_broken = true;
        return false;
    }

    ChunkReader& m_in;
    UINT m_bits = 0;
    UINT m_bitCount = 0;
    UINT m_blockLeft = 0;
    bool m_ended = false;
    bool m_broken = false;
};

} // namespace

bool DecodeLzw(ChunkReader& in, UINT minCodeSize, BYTE* out, size_t count)
{
    if (minCodeSize < 1 || minCodeSize > 11) return false;
    if (out) std::memset(out, 0, count);
    static thread_local WORD prefix[kMaxCodes];
    static thread_local BYTE suffix[kMaxCodes];
    static thread_local BYTE stack[kMaxCodes + 1];
    const UINT clear = 1u << minCodeSize, end = clear + 1;
    for (UINT i = 0; i < clear; ++i) suffix[i] = BYTE(i);
    UINT size = minCodeSize + 1, next = clear + 2;
    int previous = -1;
    BYTE first = 0;
    size_t at = 0;
    CodeReader codes(in);
    UINT code;
    while (at < count && codes.Next(size, code)) {
        if (code == clear) {
            size = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            if (code >= clear) return false;
            first = BYTE(code);
            if (out) out[at] = first;
            ++at;
            previous = int(code);
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) return false;
        // Walk the string back to front onto the stack.
        UINT depth = 0, walk = code;
        if (code == next) {
            stack[depth++] = first;
            walk = UINT(previous);
        }
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = BYTE(walk);
        first = BYTE(walk);
        if (out) {
            while (depth && at < count) out[at++] = stack[--depth];
        } else {
            at += depth;
        }
        if (next < kMaxCodes) {
            prefix[next] = WORD(previous);
            suffix[next] = first;
            ++next;
            if (next == (1u << size) && size < 12) ++size;
        }
        previous = int(code);
    }
    if (codes.broken()) return false;
    return codes.SkipToTerminator();
}

namespace {

// Packs codes LSB first into sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<BYTE>& out) : m_out(out) {}

    void Put(UINT code, UINT size)
    {
        m_bits |= uint64_t(code) << m_bitCount;
        m_bitCount += size;
        while (m_bitCount >= 8) {
            Byte(BYTE(m_bits));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }
    void Finish()
    {
        if (m_bitCount) Byte(BYTE(m_bits));
        FlushBlock();
        m_out.push_back(0);
    }

private:
    void Byte(BYTE b)
    {
        m_block[m_blockLength++] = b;
        if (m_blockLength == 255) FlushBlock();
    }
    void FlushBlock()
    {
        if (!m_blockLength) return;
        m_out.push_back(BYTE(m_blockLength));
        m_out.insert(m_out.end(), m_block, m_block + m_blockLength);
        m_blockLength = 0;
    }

    std::vector<BYTE>& m_out;
    uint64_t m_bits = 0;
    UINT m_bitCount = 0;
    BYTE m_block[255];
    UINT m_blockLength = 0;
};

// Open addressing over (prefix code, next index) pairs. The table is kept at
// most a quarter full so that a code not yet in it (every third pixel or so
// of a photograph) is told after a probe or two. A clear only advances the
// generation that marks live slots; the slots are wiped when it wraps.
class CodeTable {
public:
    CodeTable() { Wipe(); }
    void Clear()
    {
        if (++m_generation == kGenerations)
            Wipe();
    }
    int Find(UINT key, UINT& slot) const
    {
        const uint32_t tag = key | m_generation << kKeyBits;
        slot = (key * 2654435761u) >> (32 - kSlotBits);
        while (m_tags[slot] >> kKeyBits == m_generation) {
            if (m_tags[slot] == tag) return m_codes[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        return -1;
    }
    void Add(UINT slot, UINT key, UINT code)
    {
        m_tags[slot] = key | m_generation << kKeyBits;
        m_codes[slot] = WORD(code);
    }

private:
    void Wipe()
    {
        std::memset(m_tags, 0, sizeof m_tags);
        m_generation = 1;
    }

    static constexpr UINT kKeyBits = 20;  // a 12-bit code and a byte
    static constexpr uint32_t kGenerations = 1u << (32 - kKeyBits);
    static constexpr UINT kSlotBits = 14;
    static constexpr UINT kSlots = 1u << kSlotBits;
    uint32_t m_generation = 1;  // 0 marks a wiped slot
    uint32_t m_tags[kSlots];
    WORD m_codes[kSlots];
};

} // namespace

void EncodeLzw(const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT minCodeSize, std::vector<BYTE>& out)
{
    const UINT clear = 1u << minCodeSize, end = clear + 1;
    UINT size = minCodeSize + 1, next = clear + 2;
    // Heap-held: the table is larger than a thread's stack should carry.
    std::unique_ptr<CodeTable> table(new CodeTable);
    // Noisy pictures can come out larger than their pixels; untouched room costs nothing.
    out.reserve(out.size() + size_t(width) * height / 2 * 3 + 1024);
    CodeWriter writer(out);
    writer.Put(clear, size);
    UINT current = pixels[0];
    for (UINT y = 0; y < height; ++y) {
        const BYTE* row = pixels + size_t(rowBytes) * y;
        for (UINT x = y ? 0 : 1; x < width; ++x) {
            const UINT key = current << 8 | row[x];
            UINT slot;
            const int found = table->Find(key, slot);
            if (found >= 0) {
                current = UINT(found);
                continue;
            }
            writer.Put(current, size);
            // The decoder adds its entry one code later, so widths change when
            // the next free code passes (not reaches) the current limit.
            table->Add(slot, key, next++);
            if (next - 1 == (1u << size) && size < 12) ++size;
            if (next == kMaxCodes) {
                writer.Put(clear, size);
                table->Clear();
                size = minCodeSize + 1;
                next = clear + 2;
            }
            current = row[x];
        }
    }
    writer.Put(current, size);
    if (next == (1u << size) && size < 12) ++size;
    writer.Put(end, size);
    writer.Finish();
}

} // namespace kit
