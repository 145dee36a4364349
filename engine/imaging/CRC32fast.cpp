#include "engine/imaging/CRC32fast.h"

#include <array>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the sliced CRC reads little-endian words");

namespace torvane {

namespace {

// Table k gives the CRC of a byte followed by k zero bytes, so eight
// lookups advance the CRC by eight bytes at once.
struct SlicedTables {
    std::array<std::array<uint32_t, 256>, 8> t{};
    SlicedTables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (size_t k = 1; k < 8; ++k)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

const SlicedTables& Tables()
{
    static const SlicedTables tables;
    return tables;
}

} // namespace

uint32_t CCRC32fast::Continue(uint32_t crc, const void* data, size_t length)
{
    const auto& t = Tables().t;
    const auto* p = static_cast<const unsigned char*>(data);
    uint32_t h = crc;
    for (; length >= 8; length -= 8, p += 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // Little-endian words: byte 0 is the low byte of lo.
        lo ^= h;
        h = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; length > 0; --length, ++p)
        h = (h >> 8) ^ t[0][(*p ^ h) & 0xFF];
    return h;
}

int CCRC32fast::Calculate(const void* data, size_t length)
{
    if (!data || length == 0)
        return 0;
    return static_cast<int>(Continue(0, data, length));
}

} // namespace torvane
