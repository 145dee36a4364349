#pragma once
// A 32-bit cyclic redundancy check of a byte buffer, used to key caches: a
// costly node hashes its input and redoes its work only when the hash (or
// its size or parameters) changed since the last run. The value is the
// reflected CRC with polynomial 0xEDB88320, started at 0 and without the
// final inversion of the common checksum, so it differs from that checksum
// ("abc" gives 0xCA6598D0). Stored keys depend on this form: keep it.

#include <cstddef>
#include <cstdint>

namespace torvane {

class CCRC32fast {
public:
    CCRC32fast() = default;
    virtual ~CCRC32fast() = default;

    // The CRC of length bytes; 0 for none. Eight bytes a step through
    // sliced tables, with the same result as one table lookup a byte.
    static int Calculate(const void* data, size_t length);
    // Continues a CRC over more bytes: Calculate(a + b) equals
    // Continue(Calculate(a), b).
    static uint32_t Continue(uint32_t crc, const void* data, size_t length);
};

} // namespace torvane
