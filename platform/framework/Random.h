#pragma once
// The platform's random generator: the stored effects and generated patterns
// depend on this exact sequence, x = x * 214013 + 2531011
// (mod 2^32), result (x >> 16) & 0x7FFF, seeded with 1, one state per thread.
// It has a name of its own: the C library's rand() has another range and
// sequence, and which one a bare name reached would depend on link order.

#define VS_RAND_MAX 0x7FFF

int VsRand() noexcept;
void VsSrand(unsigned seed) noexcept;

// While one lives, the calling thread's sequence starts again from seed; once
// it goes, the interrupted sequence goes on as if nothing had drawn from it.
// Work that must come out the same wherever and whenever it runs (an effect
// graph's noise tables) draws under one.
class VsRandSeedScope {
public:
    explicit VsRandSeedScope(unsigned seed) noexcept;
    ~VsRandSeedScope();
    VsRandSeedScope(const VsRandSeedScope&) = delete;
    VsRandSeedScope& operator=(const VsRandSeedScope&) = delete;

private:
    unsigned m_saved;
};
