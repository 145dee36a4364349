#pragma once
// The lanes the eight- and sixteen-pixel hue, saturation and lightness pass
// runs on: the same operations on eight 32-bit lanes (AVX2) and on sixteen
// (AVX-512), so that one body (HslLanesPass.inc) is compiled for each. Every
// operation is exact integer or correctly rounded single-precision
// arithmetic, so both widths give the same bytes.

#include <immintrin.h>

namespace vshsl {

#define VS_AVX2_LANE __attribute__((target("avx2"), always_inline)) static inline
#define VS_AVX512_LANE __attribute__((target("avx2,avx512f,avx512bw"), always_inline)) static inline

// The operations the hue pass needs, on eight lanes of 32 bits (AVX2) and
// on sixteen (AVX-512): one body serves both widths.
struct Avx2Lanes {
    using I = __m256i;
    using F = __m256;
    using M = __m256i;  // all bits of a lane set where true
    static constexpr int kLanes = 8;
    VS_AVX2_LANE I Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    VS_AVX2_LANE void Store(void* p, I v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    VS_AVX2_LANE I Set(int x) { return _mm256_set1_epi32(x); }
    VS_AVX2_LANE I And(I a, I b) { return _mm256_and_si256(a, b); }
    VS_AVX2_LANE I Or(I a, I b) { return _mm256_or_si256(a, b); }
    VS_AVX2_LANE I Add(I a, I b) { return _mm256_add_epi32(a, b); }
    VS_AVX2_LANE I Sub(I a, I b) { return _mm256_sub_epi32(a, b); }
    VS_AVX2_LANE I Mul(I a, I b) { return _mm256_mullo_epi32(a, b); }
    VS_AVX2_LANE I Max(I a, I b) { return _mm256_max_epi32(a, b); }
    VS_AVX2_LANE I Min(I a, I b) { return _mm256_min_epi32(a, b); }
    template <int N> VS_AVX2_LANE I ShiftRight(I a) { return _mm256_srli_epi32(a, N); }
    template <int N> VS_AVX2_LANE I ShiftLeft(I a) { return _mm256_slli_epi32(a, N); }
    VS_AVX2_LANE I ShiftRight(I a, I n) { return _mm256_srlv_epi32(a, n); }
    VS_AVX2_LANE I ShiftLeft(I a, I n) { return _mm256_sllv_epi32(a, n); }
    VS_AVX2_LANE M Equal(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    VS_AVX2_LANE M Greater(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    VS_AVX2_LANE M AndNot(M a, M b) { return _mm256_andnot_si256(a, b); }
    VS_AVX2_LANE M Both(M a, M b) { return _mm256_and_si256(a, b); }
    VS_AVX2_LANE I Select(M m, I yes, I no) { return _mm256_blendv_epi8(no, yes, m); }
    // Each byte of v takes the byte of its own 128-bit lane that `control` names.
    VS_AVX2_LANE I Shuffle(I v, I control) { return _mm256_shuffle_epi8(v, control); }
    // In each byte, 4 × the place of its 32-bit lane within its 128 bits.
    VS_AVX2_LANE I ByteOffsets() { return _mm256_setr_epi32(0, 0x04040404, 0x08080808, 0x0C0C0C0C, 0, 0x04040404,
                                                             0x08080808, 0x0C0C0C0C); }
    template <int Scale> VS_AVX2_LANE I Gather(const int* base, I index)
    {
        return _mm256_i32gather_epi32(base, index, Scale);
    }
    VS_AVX2_LANE F ToFloat(I a) { return _mm256_cvtepi32_ps(a); }
    VS_AVX2_LANE F Div(F a, F b) { return _mm256_div_ps(a, b); }
    VS_AVX2_LANE F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    VS_AVX2_LANE F Truncate(F a) { return _mm256_round_ps(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    VS_AVX2_LANE I ToInt(F a) { return _mm256_cvttps_epi32(a); }
    VS_AVX2_LANE F SetF(float x) { return _mm256_set1_ps(x); }
    VS_AVX2_LANE M Equal(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_EQ_OQ)); }
    VS_AVX2_LANE unsigned Bits(M m) { return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(m))); }
    // x / 255 by a multiply, for 0 <= x <= 65025.
    VS_AVX2_LANE I Divide255(I x) { return _mm256_srli_epi32(_mm256_mullo_epi32(x, _mm256_set1_epi32(32897)), 23); }
};

struct Avx512Lanes {
    using I = __m512i;
    using F = __m512;
    using M = __mmask16;
    static constexpr int kLanes = 16;
    VS_AVX512_LANE I Load(const void* p) { return _mm512_loadu_si512(p); }
    VS_AVX512_LANE void Store(void* p, I v) { _mm512_storeu_si512(p, v); }
    VS_AVX512_LANE I Set(int x) { return _mm512_set1_epi32(x); }
    VS_AVX512_LANE I And(I a, I b) { return _mm512_and_si512(a, b); }
    VS_AVX512_LANE I Or(I a, I b) { return _mm512_or_si512(a, b); }
    VS_AVX512_LANE I Add(I a, I b) { return _mm512_add_epi32(a, b); }
    VS_AVX512_LANE I Sub(I a, I b) { return _mm512_sub_epi32(a, b); }
    VS_AVX512_LANE I Mul(I a, I b) { return _mm512_mullo_epi32(a, b); }
    VS_AVX512_LANE I Max(I a, I b) { return _mm512_max_epi32(a, b); }
    VS_AVX512_LANE I Min(I a, I b) { return _mm512_min_epi32(a, b); }
    template <int N> VS_AVX512_LANE I ShiftRight(I a) { return _mm512_srli_epi32(a, N); }
    template <int N> VS_AVX512_LANE I ShiftLeft(I a) { return _mm512_slli_epi32(a, N); }
    VS_AVX512_LANE I ShiftRight(I a, I n) { return _mm512_srlv_epi32(a, n); }
    VS_AVX512_LANE I ShiftLeft(I a, I n) { return _mm512_sllv_epi32(a, n); }
    VS_AVX512_LANE M Equal(I a, I b) { return _mm512_cmpeq_epi32_mask(a, b); }
    VS_AVX512_LANE M Greater(I a, I b) { return _mm512_cmpgt_epi32_mask(a, b); }
    VS_AVX512_LANE M AndNot(M a, M b) { return static_cast<M>(~a & b); }
    VS_AVX512_LANE M Both(M a, M b) { return static_cast<M>(a & b); }
    VS_AVX512_LANE I Select(M m, I yes, I no) { return _mm512_mask_blend_epi32(m, no, yes); }
    VS_AVX512_LANE I Shuffle(I v, I control) { return _mm512_shuffle_epi8(v, control); }
    VS_AVX512_LANE I ByteOffsets() { return _mm512_set4_epi32(0x0C0C0C0C, 0x08080808, 0x04040404, 0); }
    template <int Scale> VS_AVX512_LANE I Gather(const int* base, I index)
    {
        return _mm512_i32gather_epi32(index, base, Scale);
    }
    VS_AVX512_LANE F ToFloat(I a) { return _mm512_cvtepi32_ps(a); }
    VS_AVX512_LANE F Div(F a, F b) { return _mm512_div_ps(a, b); }
    VS_AVX512_LANE F Mul(F a, F b) { return _mm512_mul_ps(a, b); }
    VS_AVX512_LANE F Truncate(F a) { return _mm512_roundscale_ps(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    VS_AVX512_LANE I ToInt(F a) { return _mm512_cvttps_epi32(a); }
    VS_AVX512_LANE F SetF(float x) { return _mm512_set1_ps(x); }
    VS_AVX512_LANE M Equal(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    VS_AVX512_LANE unsigned Bits(M m) { return static_cast<unsigned>(m); }
    VS_AVX512_LANE I Divide255(I x) { return _mm512_srli_epi32(_mm512_mullo_epi32(x, _mm512_set1_epi32(32897)), 23); }
};

#undef VS_AVX2_LANE
#undef VS_AVX512_LANE

} // namespace vshsl
