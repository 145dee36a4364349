#pragma once
// FFT Convolution blurs a picture with any kernel picture by block-wise
// Fourier transforms, optionally brightening highlights first so that they
// bloom into the kernel's shape (bokeh). Two generators make such kernels:
// a rotated Gaussian ellipse and a filled regular polygon.

#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/InputChangeCheck.h"

#include <cstdint>

namespace torvane {

class CGraphFFT : public CGraphViewNode {
public:
    static constexpr int kTypeId = 47;
    enum Param { kRadius = 0, kBloomThreshold = 1, kBloomIntensity = 2, kRecalcWhenNeeded = 3, kNoBlooming = 4,
                 kSingleChannel = 5 };
    // Six planes of N × N floats past this many bytes are refused.
    static constexpr uint64_t kMaxPlaneBytes = uint64_t(1) << 31;

    CGraphFFT();
    // A the picture, B the kernel (any size).
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    // "Set No Blooming": no value exceeds a threshold of 255.
    int OnButton(int index, int value) override;
    POINT GetInputPinPos(int which) override;
    POINT GetOutputPinPos() override;

    int GetComputeCount() const { return m_computed; }
    // The kernel side G and the block side N of a run.
    static int KernelSize(double fullWidth, double scale, double radius);
    static int BlockSize(int kernel);

private:
    // Whether the inputs or the parameters changed since the last result.
    bool NeedsRecalc(const CQuickBitmap& a, const CQuickBitmap& b, double r, int threshold, double intensity);
    void Convolve(const CQuickBitmap& a, const CQuickBitmap& b, int G, int threshold, double intensity, bool grey);

    InputChangeCheck m_imageCheck;
    uint32_t m_kernelCrc = 0;
    double m_lastRadius = 0;
    int m_lastThreshold = 0;
    double m_lastIntensity = 0;
    int m_computed = 0;
};

class CGraphEllipse : public CGraphViewNode {
public:
    static constexpr int kTypeId = 46;
    enum Param { kAngle = 0, kLength = 1, kWidth = 2, kExponential = 3, kOpacity = 4 };
    CGraphEllipse();
    // The input gives only the size.
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;

private:
    double m_lastAngle = 0, m_lastLength = 0, m_lastWidth = 0, m_lastOpacity = 0;
    int m_lastExponential = 0;
};

class CGraphHexagon : public CGraphViewNode {
public:
    static constexpr int kTypeId = 73;
    enum Param { kSides = 0, kRadius = 1 };
    CGraphHexagon();
    // The input gives only the size.
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

} // namespace torvane
