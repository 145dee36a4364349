#pragma once
// FFTW plans shared by the whole process. FFTW's planner is not thread-safe
// while executing a plan is, so plans are made (with estimate planning:
// measuring a 4096 x 4096 transform takes seconds) and destroyed under one
// lock and kept per shape; any thread may then run them at once.
//
// A plan also fixes the alignment of its arrays and the distance between the
// real and the imaginary array, so both are part of what a plan is kept by.

namespace torvane {

// One transform in the terms of FFTW's guru interface: rank 1 or 2 dimensions
// (outermost first) repeated howMany times.
struct FftwShape {
    int rank = 1;
    int n[2] = {1, 1};
    int inStride[2] = {1, 1};
    int outStride[2] = {1, 1};
    int howMany = 1;
    int howManyIn = 0;
    int howManyOut = 0;
};

// Forward complex transform of split arrays (ri, ii) into (ro, io); the same
// pointers for in place. With ri and ii swapped (and ro and io) it is the
// inverse transform, unscaled.
void FftwSplit(const FftwShape& shape, float* ri, float* ii, float* ro, float* io);
// Forward transform of real input into the first n / 2 + 1 complex values
// of the last dimension, split into (ro, io).
void FftwRealToSplit(const FftwShape& shape, float* in, float* ro, float* io);

} // namespace torvane
