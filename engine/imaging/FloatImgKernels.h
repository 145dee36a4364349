#pragma once
// Loops of the float image that run over whole planes are compiled twice, for
// the baseline and for AVX2, and the loader picks the one the processor runs.
// Both give the same bits: the build never contracts multiply-adds.

#define VS_FLOAT_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
