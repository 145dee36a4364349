#pragma once
// Hot pixel loops are marked with this: they are compiled twice, for the
// baseline and for AVX2, and the loader picks the one the processor runs.
// Both give the same bits, as the build never contracts multiply-adds.
//
// Clang (the fuzzing build) does not clone functions inside templates or
// lambdas, so there the loops are compiled once, for the baseline.

#ifdef __clang__
#define VS_VECTOR_CLONES
#else
#define VS_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
