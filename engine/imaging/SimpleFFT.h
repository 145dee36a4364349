#pragma once
// Discrete Fourier transforms of single-precision data in place: 1-D
// sequences held as separate real and imaginary arrays, 2-D plane pairs (row
// after row), and real variants that keep only the real parts.
//
// The forward transform is X[k] = sum x[n] e^(-2 pi i n k / N), unscaled; the
// inverse carries 1/N (1/(width x height) in 2-D). Power-of-two lengths are
// what callers pass (they pad); any other length gets the true DFT.
//
// The work is done by FFTW's single-precision split-array plans, made with
// estimate planning and shared by every instance (see FftwPlans.h), so
// transforms may run on several threads at once.

namespace torvane {

class CSimpleFFT {
public:
    // The largest base-2 logarithm of the sizes to come; plans are made per
    // size when first needed, so nothing is prepared here.
    explicit CSimpleFFT(int stages = 0);
    virtual ~CSimpleFFT();
    CSimpleFFT(const CSimpleFFT&) = delete;
    CSimpleFFT& operator=(const CSimpleFFT&) = delete;

    // The butterfly passes over a complex sequence of n entries already in
    // bit-reversed order; sign +1 forward, -1 inverse (scaled by 1/n). With
    // fewer stages than log2(n) the result is the transforms of the blocks of
    // 2^stages entries; no stages leaves the order as it is. A length that is
    // not a power of two has no bit-reversed order: its true DFT is taken.
    void FFTComplex(int n, int stages, int sign, float* re, float* im);
    // As FFTComplex with an imaginary part of zeros; only the real parts stay.
    void FFTRealPart(int n, int stages, int sign, float* re);
    // Bit-reverses re, then FFTRealPart with sign +1 when forward is non-zero.
    void Transform1DReal(float* re, int stages, int n, int forward);

    // 2-D complex transform of a plane pair in place: rows, then columns.
    void Transform2D(float* re, float* im, int width, int height, int forward);
    // The real part of each row's transform, then the real part of each
    // column's transform of that (not the real part of the 2-D transform).
    void Transform2DReal(float* re, int width, int height, int forward);
};

} // namespace torvane
