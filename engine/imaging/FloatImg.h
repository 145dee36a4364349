#pragma once
// The engine's single-precision image of width × height × depth × channels
// values, and its small dense matrix type.
//
// Values lie in channel-major planes: element (x, y, z, c) is at
// x + width × (y + height × (z + depth × c)). An image made from BGRA pixels
// has depth 1 and channels blue, green, red (0..255) in that order, rows in
// the buffer's order. As a matrix, width counts the columns and height the
// rows; element (column i, row j) is at i + j × width.
//
// Operations change the image in place and return it so calls chain; an empty
// image (no buffer or a zero dimension) makes every one of them a no-op, and
// the copying forms give an empty result. Element counts are taken in 64 bits:
// past 2^31 elements, or when memory runs out, CMemoryException goes to the
// caller and the image stays as it was.

#include "platform/framework/Types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace torvane {

class CFloatImg {
public:
    // Empty: 0 × 0 × 1 × 3, owning, no buffer.
    CFloatImg() = default;
    // A borrowed source is shared (the copy borrows the same buffer); an
    // owning one is duplicated. An empty source gives all dimensions 0.
    CFloatImg(const CFloatImg& other);
    CFloatImg(CFloatImg&& other) noexcept;
    // Takes a copy of other as the copy constructor does.
    CFloatImg& operator=(CFloatImg other) noexcept;
    // Values uninitialised. A dimension of 0 or below gives the empty default shape.
    CFloatImg(int width, int height, int depth, int channels);
    // Every value set to `value`.
    CFloatImg(int width, int height, int depth, int channels, float value);
    virtual ~CFloatImg();

    // An image over values that the caller owns and keeps alive; it never
    // frees them and refuses to reallocate them.
    static CFloatImg Borrowing(float* values, int width, int height, int depth, int channels);

    // Reshapes. A zero product frees an owned buffer and empties the image
    // (all dimensions 0). The same element count keeps the buffer and its
    // values; another count gets a new, uninitialised buffer. A borrowed image
    // asked to change its count stays as it is.
    CFloatImg& Assign(int width, int height, int depth, int channels);
    // Makes the image an owning copy of the block (a null block or zero
    // product empties it). Its own buffer with the same count only reshapes.
    CFloatImg& AssignFrom(const float* values, int width, int height, int depth, int channels);

    // Bytes 0, 1, 2 of width × height BGRA pixels into planes 0, 1, 2 of a
    // width × height × 1 × 3 image; byte 3 is ignored.
    CFloatImg& FromBGRA(const BYTE* pixels, int width, int height);
    // Planes 0, 1, 2 of slice 0 into bytes 0, 1, 2, each value clamped into
    // [0, 255] (NaN gives 0) and truncated; byte 3 kept. Nothing unless the
    // size matches and the image has exactly three channels.
    void ToBGRA(BYTE* pixels, int width, int height) const;

    // Element-wise arithmetic. Add repeats a smaller other image over this
    // one (the remainder takes its first values) and uses the first values of
    // a larger one.
    CFloatImg& Add(const CFloatImg& other);
    CFloatImg& AddScalar(float s);
    CFloatImg& SubtractScalar(float s);
    CFloatImg& MultiplyScalar(float s);
    CFloatImg& Square();
    CFloatImg& Sqrt();
    CFloatImg& Exp();
    CFloatImg& Sin();
    CFloatImg& Cos();
    // 0 fills with 1, 0.5 is Sqrt, 1 changes nothing, 2 to 4 multiply out.
    CFloatImg& Pow(double p);
    CFloatImg& Invert255();
    // v → maximum − v.
    CFloatImg& InvertFromMax();
    // The sum of the first three planes (as many as there are) at every
    // (x, y) of slice 0, written back into each of them.
    CFloatImg& SumChannels();

    // Into [min(a, b), max(a, b)]; NaN becomes the lower bound.
    CFloatImg& Clamp(float a, float b);
    // Bounds as percentages of the current value range.
    CFloatImg& ClampPercent(float a, float b);
    // Stretches the range onto [min(a, b), max(a, b)]; a single-valued image
    // is filled with a itself.
    CFloatImg& Normalize(float a, float b);
    // A maximal element; the minimum into `min`. The image must not be empty.
    float* MinMax(float& min);
    const float* MinMax(float& min) const;
    // `out` becomes levels × 1 × 1 × 1 counts of the values in [lo, hi], hi
    // counted in the last bin; lo ≥ hi with lo 0 takes the image's range.
    CFloatImg& Histogram(CFloatImg& out, unsigned levels, float lo, float hi) const;
    CFloatImg& Equalize(int levels, float lo, float hi);
    // Bilinear sample of slice z, channel c, the position clamped into the
    // image. The image must not be empty; z and c must be in range.
    float LinearAt(float fx, float fy, unsigned z, unsigned c) const;

    // Recursive filters along one axis: 'x', 'y', 'z', anything else the
    // channels. A negative sigma is a percentage of that axis's length.
    // Deriche: order 0 smooths, 1 and 2 differentiate, other orders write 0.
    CFloatImg& Deriche(float sigma, int order, char axis, bool boundary);
    void GetDeriche(CFloatImg& out, float sigma, int order, char axis, bool boundary) const;
    // Order-0 Deriche along x, y and z (where the image has more than one
    // element that way), never across channels.
    CFloatImg& Blur(float sigmaX, float sigmaY, float sigmaZ, bool boundary);
    // A negative sigma is a percentage of the largest of width, height and depth.
    CFloatImg& Blur(float sigma, bool boundary);
    void GetBlurred(CFloatImg& out, float sigma, bool boundary) const;
    // Third-order recursive Gaussian (Young–van Vliet, Triggs–Sdika ends),
    // orders 0 to 3.
    CFloatImg& VanVliet(float sigma, int order, char axis, bool boundary);
    void GetVanVliet(CFloatImg& out, float sigma, int order, char axis, bool boundary) const;
    // One line of `length` values `stride` apart, filtered in place.
    // Kept though nothing calls it: one line with the caller's own coefficients; VanVliet runs many at once.
    static void RecursiveApply(float* line, unsigned length, size_t stride, int order, bool boundary, double B,
                               double a1, double a2, double a3);

    // Matrix builders, filled row by row.
    static CFloatImg Matrix3x3(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7,
                               float a8);
    static CFloatImg Matrix2x2(float a0, float a1, float a2, float a3);
    static CFloatImg Matrix1x1(float a0);
    static CFloatImg SymmetricMatrix3x3(float a, float b, float c, float d, float e, float f);
    static CFloatImg SymmetricMatrix2x2(float a, float b, float c);
    static CFloatImg ScalarMatrix(float a);
    // The tensor at one pixel: 6 channels a symmetric 3 × 3, 3 channels a
    // symmetric 2 × 2, else the 1 × 1 of channel 0. Empty out of range.
    CFloatImg TensorAt(unsigned x, unsigned y, unsigned z) const;
    // Sorts every value in place (not stable); permutation[k] receives the
    // index the value now at k had before.
    CFloatImg& Sort(CFloatImg& permutation, bool increasing);
    // Eigenvalues and eigenvectors (in columns) of a 1 × 1 or 2 × 2 matrix;
    // other sizes only size the outputs.
    const CFloatImg& Eigen(CFloatImg& values, CFloatImg& vectors) const;
    // Of a symmetric matrix of any size: values descending, vectors in columns.
    const CFloatImg& SymmetricEigen(CFloatImg& values, CFloatImg& vectors) const;
    // this = U · diag(S) · Vᵀ; lambda is added to the diagonal first.
    const CFloatImg& SVD(CFloatImg& U, CFloatImg& S, CFloatImg& V, bool sort, unsigned maxIterations,
                         float lambda) const;

    // Finite differences of every channel along axis 1 (x), 2 (y) or 3 (z),
    // neighbours beyond the border replaced by the border element. Schemes:
    // -1 backward, 1 forward, 2 Sobel, 3 rotation invariant, 4 Deriche, 5
    // Young–van Vliet, anything else centred; along z only -1, 1 and 4 differ
    // from centred. Another axis gives zeros.
    CFloatImg& GradientAxis(CFloatImg& out, int axis, int scheme) const;
    // Every value becomes the colour gradient magnitude at its pixel,
    // sqrt(sum over the first three channels of gx² + gy²).
    CFloatImg& GradientMagnitude();
    // width × height × 1 × 3 field of symmetric 2 × 2 tensors (T0, T1, T2),
    // summed over the channels; schemes 0 centred, 1 and 2 from forward and
    // backward differences. Empty for an image deeper than one slice.
    CFloatImg& StructureTensors(CFloatImg& out, int scheme) const;
    // Maximum (minimum) over an sx × sy × sz box clipped to the image. An
    // even size reaches one further right (Dilate) or left (Erode).
    CFloatImg& Dilate(unsigned sx, unsigned sy, unsigned sz);
    CFloatImg& Erode(unsigned sx, unsigned sy, unsigned sz);
    // 0 where the smoothed gradient magnitude reaches `percent` of its range,
    // 1 elsewhere.
    CFloatImg& EdgeMask(float percent);
    // One explicit sharpening step that keeps the value range: inverse
    // diffusion, or with `shock` a shock filter steered by the structure
    // tensors (image blurred by alpha, tensors by sigma first).
    CFloatImg& ShockFilter(float amplitude, bool shock, float edge, float alpha, float sigma);

    // The image becomes its field of diffusion tensors (w × h × 1 × 3):
    // strong smoothing along edges, weak across them.
    CFloatImg& DiffusionTensors(float sharpness, float anisotropy, float alpha, float sigma, bool isSqrt);
    void GetDiffusionTensors(CFloatImg& out, float sharpness, float anisotropy, float alpha, float sigma,
                             bool isSqrt) const;
    // Smoothing steered by a tensor field of the image's width and height:
    // averages along streamlines in directions da degrees apart, or for
    // da <= 0 takes floor(amplitude) explicit diffusion steps of length dl.
    // Interpolation 0 nearest, 1 bilinear, else second-order Runge-Kutta.
    // The streamlines run in row bands on the worker pool; once *stop is
    // set they end within a band and the image stays as it was.
    CFloatImg& BlurAnisotropic(const CFloatImg& tensors, float amplitude, float dl, float da, float gaussPrec,
                               int interpolation, bool fastApprox, const std::atomic<bool>* stop = nullptr);
    CFloatImg& BlurAnisotropic(float amplitude, float sharpness, float anisotropy, float alpha, float sigma,
                               float dl, float da, float gaussPrec, int interpolation, bool fastApprox,
                               const std::atomic<bool>* stop = nullptr);

    unsigned GetWidth() const { return m_width; }
    unsigned GetHeight() const { return m_height; }
    unsigned GetDepth() const { return m_depth; }
    unsigned GetChannels() const { return m_channels; }
    bool IsBorrowed() const { return m_borrowed; }
    float* GetData() { return m_data; }
    const float* GetData() const { return m_data; }
    size_t GetCount() const { return size_t(m_width) * m_height * m_depth * m_channels; }
    bool IsEmpty() const { return !m_data || GetCount() == 0; }
    size_t Index(unsigned x, unsigned y, unsigned z, unsigned c) const
    {
        return x + m_width * (y + m_height * (z + size_t(m_depth) * c));
    }

private:
    void Free();
    void Swap(CFloatImg& other) noexcept;
    void SetShape(unsigned width, unsigned height, unsigned depth, unsigned channels);
    // Replaces the values by those of a same-sized result; a borrowed image
    // keeps its buffer.
    void TakeValues(CFloatImg&& result);
    void QuickSort(ptrdiff_t first, ptrdiff_t last, CFloatImg& permutation, bool increasing, bool withPermutation);

    unsigned m_width = 0;
    unsigned m_height = 0;
    unsigned m_depth = 1;
    unsigned m_channels = 3;
    bool m_borrowed = false;
    float* m_data = nullptr;
};

} // namespace torvane
