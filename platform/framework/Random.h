#pragma once
// rand() and srand() of this layer replace the C library's: the stored effects
// and generated patterns depend on the original run-time library's sequence,
// x = x * 214013 + 2531011 (mod 2^32), result (x >> 16) & 0x7FFF, seeded with
// 1, one state per thread. Every caller in the process gets them, std::rand
// included, because the platform library is loaded before the C library.
// RAND_MAX of the C library is larger than this generator's range: use VS_RAND_MAX.

#include <cstdlib>

#define VS_RAND_MAX 0x7FFF
