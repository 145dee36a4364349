#pragma once
// Hot pixel loops are compiled twice, for the baseline and for AVX2, and the
// processor's abilities pick one when the program runs. Both give the same
// bits, as the build never contracts multiply-adds (and AVX2 alone brings no
// fused multiply-add).
//
// Plain functions are marked VS_VECTOR_CLONES: the compiler makes both
// copies and the loader picks one (g++ and clang accept this on functions
// that are not templates).
//
// Templates are another matter: clang refuses target_clones on them. Their
// hot body is marked VS_VECTOR_INLINE instead, and VsRunVectorised calls it
// through one of two entry points compiled for the two targets; being always
// inlined, the body is compiled into each with that entry point's target.
// Both compilers accept this form.

#define VS_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#define VS_VECTOR_INLINE inline __attribute__((always_inline))
// A helper of a function compiled for AVX2 alone (target("avx2")), inlined into it.
#define VS_AVX2_INLINE inline __attribute__((target("avx2"), always_inline))
// The lambda handed to VsRunVectorised: []() VS_INLINE_LAMBDA { … }.
#define VS_INLINE_LAMBDA __attribute__((always_inline))

#include <atomic>

namespace vsvector {

// Tests compare the two paths: true makes UseAvx2 answer false.
inline std::atomic<bool> g_forceBaseline{false};

// True when the processor runs AVX2 and no test asked for the baseline.
inline bool UseAvx2()
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 && !g_forceBaseline.load(std::memory_order_relaxed);
}

// Tests compare the AVX2 path with a wider one: true makes UseAvx512 answer false.
inline std::atomic<bool> g_forceAvx2{false};

// True when AVX2 is in use, the processor also runs AVX-512 with byte and
// word lanes, and no test asked for AVX2 alone.
inline bool UseAvx512()
{
    static const bool hasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return hasAvx512 && UseAvx2() && !g_forceAvx2.load(std::memory_order_relaxed);
}

template <class Body>
__attribute__((target("avx2"))) void RunAvx2(Body& body)
{
    body();
}

template <class Body>
void RunBaseline(Body& body)
{
    body();
}

}  // namespace vsvector

// Runs body() (a lambda whose operator() is VS_VECTOR_INLINE, calling
// VS_VECTOR_INLINE code) compiled for AVX2 when the processor has it.
template <class Body>
void VsRunVectorised(Body&& body)
{
    if (vsvector::UseAvx2())
        vsvector::RunAvx2(body);
    else
        vsvector::RunBaseline(body);
}
