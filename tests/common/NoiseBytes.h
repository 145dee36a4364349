/*
 * Steps a 32-bit linear congruential generator once per byte, so equal seeds repeat the same bytes
 * on every platform.
 */
#pragma once
// Reproducible pseudo-random bytes for pixel fixtures.

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<unsigned char> NoiseBytes(size_t count, uint32_t seed)
{
    std::vector<unsigned char> out(count);
    for (unsigned char& b : out) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are kept because the low bits of such a generator repeat with short
        // periods.
        b = static_cast<unsigned char>(seed >> 16);
    }
    return out;
}
