#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/CRC32fast.h"
#include "engine/imaging/SimpleFFT.h"
#include "engine/nodes/GraphFFTNodes.h"
#include "engine/nodes/NodeBuffer.h"
#include "engine/nodes/NodeParams.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace torvane {

namespace {

// Work planes of one block: two complex planes, each real part followed by
// its imaginary part in one buffer, so every block's transform has the same
// layout and runs the one shared plan.
struct BlockPlanes {
    NodeBuffer<float> first, second;
    explicit BlockPlanes(size_t n2) : first(2 * n2), second(2 * n2) {}
};

// Hands each pool thread a set of planes for its blocks; a set goes back
// when the block is done. At most `limit` sets exist: large blocks then
// wait for a set rather than take memory for every thread.
class PlanePool {
public:
    PlanePool(size_t n2, size_t limit) : m_n2(n2), m_limit(limit) {}
    std::unique_ptr<BlockPlanes> Take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_returned.wait(lock, [&] { return !m_free.empty() || m_made < m_limit; });
        if (!m_free.empty()) {
            std::unique_ptr<BlockPlanes> planes = std::move(m_free.back());
            m_free.pop_back();
            return planes;
        }
        ++m_made;
        lock.unlock();
        try {
            return std::make_unique<BlockPlanes>(m_n2);
        } catch (...) {
            lock.lock();
            --m_made;
            m_returned.notify_one();
            throw;
        }
    }
    void Give(std::unique_ptr<BlockPlanes> planes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(std::move(planes));
        m_returned.notify_one();
    }

private:
    size_t m_n2;
    size_t m_limit;
    size_t m_made = 0;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<BlockPlanes>> m_free;
};

BYTE ResultByte(float v)
{
    // Truncated toward zero; the ringing below 0 stores as 0.
    return static_cast<BYTE>(v >= 255 ? 255 : v > 0 ? static_cast<int>(v) : 0);
}

} // namespace

CGraphFFT::CGraphFFT()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Convolution using FFT. A convolution Kernel is a black & white image that will be applied to "
                    u"Fourier transformation of the main image. Could be used to do special bluring such as Bokeh.";
    AddParameter(u"Radius", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Blooming Threshold", 255, 0, 255, kParamSlider, 0);
    AddParameter(u"Blooming Intensity", 2, 1, 3, kParamSlider, 0);
    AddParameter(u"Recalc only when necessary", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Set No Blooming", 0, 0, 0, kParamButton, 0);
    AddParameter(u"Single Channel (2x Faster)", 0, 0, 1, kParamOnOff, 0);
}

int CGraphFFT::KernelSize(double fullWidth, double scale, double radius)
{
    const double g = fullWidth * scale * radius * 0.1;
    return g >= 1 ? static_cast<int>(std::min(g, 1e9)) : 0;
}

int CGraphFFT::BlockSize(int kernel)
{
    const int64_t wanted = int64_t(4) * kernel;
    int64_t n = 1;
    while (n < wanted && n < (int64_t(1) << 30))
        n <<= 1;
    return static_cast<int>(n);
}

bool CGraphFFT::NeedsRecalc(const CQuickBitmap& a, const CQuickBitmap& b, double r, int threshold, double intensity)
{
    const bool imageChanged = m_imageCheck.NeedsRecalc(*this, a, false);
    const uint32_t kernelCrc = static_cast<uint32_t>(
        CCRC32fast::Calculate(b.GetBits(), static_cast<size_t>(b.GetWidth()) * static_cast<size_t>(b.GetHeight()) * 4));
    const bool needed = imageChanged || kernelCrc != m_kernelCrc || r != m_lastRadius ||
                        threshold != m_lastThreshold || intensity != m_lastIntensity;
    m_kernelCrc = kernelCrc;
    m_lastRadius = r;
    m_lastThreshold = threshold;
    m_lastIntensity = intensity;
    return needed;
}

int CGraphFFT::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInputs(a, b))
        return 0;
    const double r = ParamWithin(*this, kRadius, 0, 100) * 0.01;
    const int T = static_cast<int>(ParamWithin(*this, kBloomThreshold, 0, 255));
    const double I = ParamWithin(*this, kBloomIntensity, 1, 3);
    const bool grey = ParamOn(*this, kSingleChannel);
    if (ParamOn(*this, kRecalcWhenNeeded) && !NeedsRecalc(*a, *b, r, T, I))
        return 1;
    m_wasBypassed = 0;
    m_output.CopyFrom(*a);
    const double fullWidth = m_view.fullWidth > 0 ? m_view.fullWidth : a->GetWidth();
    const int G = KernelSize(fullWidth, m_view.scale, r);
    // No kernel pixel (a tiny radius or scale) has nothing to normalise: the copy stands.
    if (G < 1)
        return 1;
    try {
        Convolve(*a, *b, G, T, I, grey);
    } catch (CException* e) {
        // Planes too large for memory: the copy of A stands, and the status says why.
        m_status = e->GetErrorMessage();
        e->Delete();
        m_output.CopyFrom(*a);
        m_imageCheck.Forget();
        return 1;
    }
    ++m_computed;
    return 1;
}

void CGraphFFT::Convolve(const CQuickBitmap& a, const CQuickBitmap& b, int G, int T, double I, bool grey)
{
    const int N = BlockSize(G);
    const uint64_t n2 = uint64_t(N) * uint64_t(N);
    if (n2 * sizeof(float) * 6 > kMaxPlaneBytes)
        AfxThrowMemoryException();

    // The kernel's spectrum: the kernel at G × G, centred on a black N × N
    // square, normalised to sum 1; only the real part of its transform is
    // kept, so it acts as the average of itself and its mirror images.
    CQuickBitmap small, canvas;
    small.ResizeFrom(b, G, G);
    canvas.FromBGRACentred(N, N, small.GetBits(), G, G, 0, FALSE);
    NodeBuffer<float> kernel(n2);
    double sum = 0;
    const BYTE* k8 = canvas.GetBits();
    for (uint64_t i = 0; i < n2; ++i) {
        kernel[i] = k8[i * 4] / 255.0f;
        sum += kernel[i];
    }
    // A black kernel cannot be normalised: the copy of A stands.
    if (!(sum > 0))
        return;
    const float norm = static_cast<float>(sum);
    for (uint64_t i = 0; i < n2; ++i)
        kernel[i] /= norm;
    CSimpleFFT fft;
    fft.Transform2DReal(kernel.Data(), N, N, 1);

    const int W = a.GetWidth(), H = a.GetHeight();
    const int step = N - 2 * G;
    std::vector<std::pair<int, int>> origins;
    for (int P = -G; P < H; P += step)
        for (int R = -G; R < W; R += step)
            origins.emplace_back(R, P);

    const BYTE* src = a.GetBits();
    BYTE* out = m_output.GetBits();
    const float bloom = static_cast<float>(I);
    // The planes of all threads together stay within the same bound.
    const uint64_t setBytes = n2 * sizeof(float) * 4;
    const uint64_t sets = (kMaxPlaneBytes - n2 * sizeof(float)) / setBytes;
    PlanePool pool(n2, static_cast<size_t>(std::clamp<uint64_t>(sets, 1, CWorkerPool::Shared().ThreadCount())));
    CWorkerPool::Shared().ForBands(origins.size(), 1, [&](size_t first, size_t last) {
        // The set goes back however the band ends, so no waiting band starves.
        struct Lease {
            PlanePool& pool;
            std::unique_ptr<BlockPlanes> planes;
            ~Lease() { pool.Give(std::move(planes)); }
        } lease{pool, pool.Take()};
        BlockPlanes* planes = lease.planes.get();
        float* re1 = planes->first.Data();
        float* im1 = re1 + n2;
        float* re2 = planes->second.Data();
        float* im2 = re2 + n2;
        for (size_t block = first; block < last; ++block) {
            const int R = origins[block].first, P = origins[block].second;
            for (int j = 0; j < N; ++j) {
                const int y = std::clamp(P + j, 0, H - 1);
                const BYTE* row = src + static_cast<size_t>(y) * W * 4;
                const size_t at = static_cast<size_t>(j) * N;
                for (int i = 0; i < N; ++i) {
                    const BYTE* p = row + static_cast<size_t>(std::clamp(R + i, 0, W - 1)) * 4;
                    float v[3];
                    for (int k = 0; k < 3; ++k)
                        v[k] = p[k] > T ? p[k] * bloom : p[k];
                    re1[at + i] = 0;
                    if (grey) {
                        im1[at + i] = (v[0] + v[1] + v[2]) * 0.33333334f;
                    } else {
                        im1[at + i] = v[0];
                        re2[at + i] = v[1];
                        im2[at + i] = v[2];
                    }
                }
            }
            const int transforms = grey ? 1 : 2;
            float* planesRe[2] = {re1, re2};
            float* planesIm[2] = {im1, im2};
            for (int t = 0; t < transforms; ++t) {
                fft.Transform2D(planesRe[t], planesIm[t], N, N, 1);
                for (uint64_t i = 0; i < n2; ++i) {
                    planesRe[t][i] *= kernel[i];
                    planesIm[t][i] *= kernel[i];
                }
                fft.Transform2D(planesRe[t], planesIm[t], N, N, 0);
            }
            // Only the block's inside saw the whole kernel.
            const int half = N / 2;
            for (int j = G; j < N - G && P + j < H; ++j) {
                if (P + j < 0)
                    continue;
                const size_t from = static_cast<size_t>((j + half) % N) * N;
                BYTE* row = out + static_cast<size_t>(P + j) * W * 4;
                for (int i = G; i < N - G && R + i < W; ++i) {
                    if (R + i < 0)
                        continue;
                    const size_t at = from + static_cast<size_t>((i + half) % N);
                    BYTE* q = row + static_cast<size_t>(R + i) * 4;
                    if (grey) {
                        q[0] = q[1] = q[2] = ResultByte(im1[at]);
                    } else {
                        q[0] = ResultByte(im1[at]);
                        q[1] = ResultByte(re2[at]);
                        q[2] = ResultByte(im2[at]);
                    }
                }
            }
        }
    });
}

int CGraphFFT::OnButton(int, int)
{
    SetParamValue(kBloomThreshold, 255);
    return 1;
}

POINT CGraphFFT::GetInputPinPos(int which)
{
    if (m_collapsed && !m_isPin)
        return CGraphNode::GetInputPinPos(which);
    if (which == 2)
        return POINT{m_x + m_width / 2, m_y + m_height};
    return POINT{m_x, m_y + m_height / 3 + 2};
}

POINT CGraphFFT::GetOutputPinPos()
{
    if (m_collapsed && !m_isPin)
        return CGraphNode::GetOutputPinPos();
    return POINT{m_x + m_width, m_y + m_height / 3 + 2};
}

} // namespace torvane
