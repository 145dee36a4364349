// What the host does around a run: the start guard, ending a worker, the main
// image, the view context, the preview scale, the step preview and the mask
// of mask groups.

#include "engine/GraphMaster.h"

#include "platform/framework/PixelMemory.h"
#include "platform/framework/Time.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace torvane {

namespace {

constexpr int kNodePreviewSide = 50;
// Parameters of the Scale If node the preview scale reads.
constexpr int kScaleSmallerSideParam = 1;
constexpr int kScaleLimitParam = 2;
constexpr int kScaleCorrelateParam = 5;
// The Output node's placeholder: a grey checkerboard of 15 cells across.
constexpr int kPlaceholderCells = 15;
constexpr COLORREF kPlaceholderDark = 0x646464;
constexpr COLORREF kPlaceholderLight = 0x828282;
constexpr int kOutputType = 1;

// Each preview pixel is the mean of up to 4 × 4 samples spread over the
// source area it covers. The preview follows every step of a final run, so it
// must cost next to nothing beside the step: it reads about 300 000 pixels
// whatever the source's size, where a filter over the whole source would read
// all 12 million of a large picture. The sample columns are found once per
// preview (a division each), not once per sample, and preview rows go in bands
// over the pool.
void SampleInto(const CQuickBitmap& source, CQuickBitmap& preview)
{
    constexpr int kMaxSamples = 4;
    const int sw = source.GetWidth();
    const int sh = source.GetHeight();
    const int pw = preview.GetWidth();
    const int ph = preview.GetHeight();
    const int nx = std::clamp(sw / std::max(pw, 1), 1, kMaxSamples);
    const int ny = std::clamp(sh / std::max(ph, 1), 1, kMaxSamples);
    const double cellWidth = static_cast<double>(sw) / pw;
    std::vector<size_t> columns(static_cast<size_t>(pw) * nx);
    for (int x = 0; x < pw; ++x) {
        const double left = static_cast<double>(x) * sw / pw;
        for (int i = 0; i < nx; ++i)
            columns[static_cast<size_t>(x) * nx + i] =
                static_cast<size_t>(std::min(sw - 1, static_cast<int>(left + (i + 0.5) * cellWidth / nx))) * 4;
    }
    const BYTE* in = source.GetBits();
    BYTE* out = preview.GetBits();
    const unsigned count = static_cast<unsigned>(nx * ny);
    const double cellHeight = static_cast<double>(sh) / ph;
    CWorkerPool::Shared().ForBands(static_cast<size_t>(ph), 8, [&](size_t firstRow, size_t lastRow) {
        const BYTE* rows[kMaxSamples];
        for (size_t y = firstRow; y < lastRow; ++y) {
            const double top = static_cast<double>(y) * sh / ph;
            for (int j = 0; j < ny; ++j) {
                const int sy = std::min(sh - 1, static_cast<int>(top + (j + 0.5) * cellHeight / ny));
                rows[j] = in + static_cast<size_t>(sy) * sw * 4;
            }
            BYTE* pixel = out + y * pw * 4;
            for (int x = 0; x < pw; ++x, pixel += 4) {
                const size_t* at = &columns[static_cast<size_t>(x) * nx];
                unsigned sum[4] = {0, 0, 0, 0};
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i)
                        for (int c = 0; c < 4; ++c)
                            sum[c] += rows[j][at[i] + c];
                for (int c = 0; c < 4; ++c)
                    pixel[c] = static_cast<BYTE>((sum[c] + count / 2) / count);
            }
        }
    });
}

// Sizes the preview for a source: the size of the first source, fitted into
// maxWidth × maxHeight; a source of exactly that size is copied as it is.
// True when the preview still needs the source's samples.
bool FitStepPreview(CQuickBitmap& preview, const CQuickBitmap& source, int maxWidth, int maxHeight)
{
    if (!source.IsValid() || source.GetWidth() < 1 || source.GetHeight() < 1)
        return false;
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    if (width == maxWidth && height == maxHeight) {
        preview.CopyFrom(source);
        return false;
    }
    if (maxWidth <= 0 || maxHeight <= 0)
        return false;
    if (!preview.IsValid()) {
        const double aspect = static_cast<double>(width) / height;
        const int fitted = static_cast<int>(maxWidth / aspect);
        if (maxHeight < fitted)
            preview.Create(std::max(1, static_cast<int>(aspect * maxHeight)), maxHeight);
        else
            preview.Create(maxWidth, std::max(1, fitted));
    }
    // Later sources are stretched into the size the first one set.
    return true;
}

} // namespace

int CGraphMaster::CanStartRun()
{
    const DWORD now = GetTickCount();
    const int32_t elapsed = static_cast<int32_t>(now - m_lastRunTick);
    // Even a refused request moves the reference: a burst of requests is
    // refused until it pauses.
    m_lastRunTick = now;
    if (elapsed < kStartGuardMs)
        return 0;
    AbortAndWait();
    return 1;
}

void CGraphMaster::AbortAndWait()
{
    if (!IsRunning())
        return;
    RequestStop();
    AbortNodes();
    Stop();
    // The worker is never killed: it still holds the graph, so wait for it.
    while (IsRunning())
        WaitForThreadWithMessages(100);
}

void CGraphMaster::AbortNodes()
{
    for (const auto& node : m_nodes) {
        if (node)
            node->Abort();
    }
}

void CGraphMaster::FreeAllOutputs()
{
    for (const auto& node : m_nodes) {
        if (node)
            node->m_output.Free();
    }
}

void CGraphMaster::SetMainInput(const void* bgra, int width, int height)
{
    CGraphNode* main = FindNode(m_mainImageId);
    if (!main)
        return;
    main->SetOutputPixels(bgra, width, height);
    main->m_outputValid = 1;
    main->m_dirty = 0;
    main->m_state = 0;
    main->m_preview.MakeThumbnail(static_cast<const BYTE*>(bgra), width, height, kNodePreviewSide);
}

void CGraphMaster::SetViewContext(int viewWidth, int viewHeight, double left, double top, double f3, double f4,
                                  double scale)
{
    CGraphNode* main = m_mainImageId ? FindNode(m_mainImageId) : nullptr;
    if (!main)
        return;
    const int mainWidth = main->m_output.GetWidth();
    const int mainHeight = main->m_output.GetHeight();
    if (viewWidth == 0)
        viewWidth = mainWidth;
    if (viewHeight == 0)
        viewHeight = mainHeight;
    for (const auto& node : m_nodes) {
        if (node)
            node->SetViewContext(viewWidth, viewHeight, mainWidth, mainHeight, left, top, f3, f4, scale);
    }
}

double CGraphMaster::GetPreviewScale(double scale, int fullWidth, int fullHeight) const
{
    if (scale == 1.0)
        return 1.0;
    const auto scaler = std::find_if(m_nodes.begin(), m_nodes.end(), [](const auto& node) {
        return node && node->m_typeId == kScaleIfType && node->GetParamValue(kScaleCorrelateParam) > 0;
    });
    if (scaler == m_nodes.end())
        return scale;
    const CGraphNode& node = **scaler;
    int side = std::max(fullWidth, fullHeight);
    if (static_cast<int>(node.GetParamValue(kScaleSmallerSideParam)) > 0)
        side = std::min(fullWidth, fullHeight);
    int limit = static_cast<int>(node.GetParamValue(kScaleLimitParam));
    if (side <= limit)
        return scale;
    const int scaled = static_cast<int>(side * scale);
    if (limit == 0)
        limit = scaled;
    // A preview under one pixel compares nothing: no correction.
    if (limit == 0)
        return 1.0;
    return std::min(static_cast<double>(scaled) / limit, 1.0);
}

void CGraphMaster::MakeStepPreview(CQuickBitmap* preview, const CQuickBitmap* source, int maxWidth, int maxHeight)
{
    if (preview && source && FitStepPreview(*preview, *source, maxWidth, maxHeight))
        SampleInto(*source, *preview);
}

// A final run shows the host, through the step preview, the picture each step
// starts from. Sampling it costs a read of about a sixth of the source's rows,
// which beside a fast node is a large share of the step, and only the latest
// step's samples can ever be read: so a step only sizes the preview and keeps
// its source, and the samples are taken when the host asks for them or the
// run ends. The source's node does not free or hand on its pixels while they
// are owed (see NoteOutputUsed), and nodes never change their inputs, so the
// samples taken late are the ones taken at the step.
void CGraphMaster::BeginStepPreview()
{
    std::lock_guard<std::mutex> lock(m_stepLock);
    m_stepPreview.Free();
    m_stepSource = nullptr;
    m_stepHeld.Free();
}

void CGraphMaster::NoteStepSource(const CQuickBitmap& source)
{
    std::lock_guard<std::mutex> lock(m_stepLock);
    // What an earlier step still owed is overwritten by this one.
    m_stepSource = nullptr;
    m_stepHeld.Free();
    if (FitStepPreview(m_stepPreview, source, kStepPreviewWidth, kStepPreviewHeight))
        m_stepSource = &source;
}

// The source's last use in a final run frees its picture; pixels the preview
// still owes samples of move aside first, until a later step or a read.
void CGraphMaster::NoteOutputUsed(CGraphNode& source)
{
    if (m_finalRun && source.m_useCount + 1 == source.m_useTotal) {
        std::lock_guard<std::mutex> lock(m_stepLock);
        if (m_stepSource == &source.m_output) {
            m_stepHeld.TakeFrom(source.m_output);
            m_stepSource = &m_stepHeld;
        }
    }
    source.NoteOutputUsed(m_finalRun);
}

void CGraphMaster::NoteOutputTaken(const CQuickBitmap& from, const CQuickBitmap& to)
{
    std::lock_guard<std::mutex> lock(m_stepLock);
    if (m_stepSource == &from)
        m_stepSource = &to;
}

void CGraphMaster::SettleStepPreview(bool heldOnly)
{
    std::lock_guard<std::mutex> lock(m_stepLock);
    if (m_stepSource && (!heldOnly || m_stepSource == &m_stepHeld)) {
        // Settling also ends a run that failed for want of memory: a preview
        // that cannot be sampled keeps its former picture rather than throw.
        try {
            if (m_stepSource->IsValid())
                SampleInto(*m_stepSource, m_stepPreview);
        } catch (const std::bad_alloc&) {
        }
        m_stepSource = nullptr;
    }
    m_stepHeld.Free();
}

void CGraphMaster::GetStepPreviewSize(int& width, int& height)
{
    std::lock_guard<std::mutex> lock(m_stepLock);
    width = m_stepPreview.GetWidth();
    height = m_stepPreview.GetHeight();
}

bool CGraphMaster::CopyStepPreview(unsigned char* dst, int width, int height)
{
    SettleStepPreview();
    std::lock_guard<std::mutex> lock(m_stepLock);
    const CQuickBitmap& preview = m_stepPreview;
    if (!dst || !preview.IsValid() || preview.GetWidth() != width || preview.GetHeight() != height)
        return false;
    std::memcpy(dst, preview.GetBits(), static_cast<size_t>(width) * height * 4);
    return true;
}

int CGraphMaster::ApplyGroupMask(const CQuickBitmap* input, CQuickBitmap* output, const CQuickBitmap* mask,
                                 int channel)
{
    if (!input || !output || !mask || !input->IsValid() || !output->IsValid() || !mask->IsValid())
        return 0;
    if (!(input->GetWidth() == output->GetWidth() && input->GetHeight() == output->GetHeight()))
        return 1;
    CQuickBitmap resized;
    int result = 1;
    if (mask->GetWidth() != output->GetWidth() || mask->GetHeight() != output->GetHeight()) {
        resized.ResizeFrom(*mask, output->GetWidth(), output->GetHeight());
        mask = &resized;
        result = 3;
    }
    if (channel != 0 && channel != 1)
        return result;
    const size_t rowBytes = static_cast<size_t>(output->GetWidth()) * 4;
    const BYTE* inBits = input->GetBits();
    const BYTE* maskBits = mask->GetBits();
    BYTE* outBits = output->GetBits();
    CWorkerPool::Shared().ForBands(
        static_cast<size_t>(output->GetHeight()), CWorkerPool::RowsPerBand(rowBytes), [&](size_t first, size_t last) {
            const BYTE* in = inBits + first * rowBytes;
            const BYTE* m = maskBits + first * rowBytes;
            BYTE* out = outBits + first * rowBytes;
            for (size_t i = first * rowBytes; i < last * rowBytes; i += 4, in += 4, m += 4, out += 4) {
                const int weight = channel == 0 ? (m[0] + m[1] + m[2]) / 3 : m[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<BYTE>((in[c] * (255 - weight) + out[c] * weight) >> 8);
            }
        });
    return result;
}

void CGraphMaster::SetMessages(unsigned done, unsigned aborted, unsigned progress)
{
    m_doneId = done;
    m_abortedId = aborted;
    m_progressMsg = progress;
}

bool CGraphMaster::IsMainImageUnusable()
{
    CGraphNode* main = FindNode(m_mainImageId);
    if (!main)
        return false;
    return !main->HasValidOutput() || !main->m_output.IsValid() || main->m_output.GetWidth() < 1 ||
           main->m_output.GetHeight() < 1;
}

void CGraphMaster::ShowOutputPlaceholder()
{
    CGraphNode* output = FindNode(m_outputId);
    if (!output)
        return;
    CGraphNode* main = FindNode(m_mainImageId);
    const CQuickBitmap* image = main ? &main->m_output : nullptr;
    const int cell = image && image->IsValid() ? image->GetWidth() / kPlaceholderCells : 0;
    if (cell <= 0 || output->m_typeId != kOutputType) {
        output->Process(image);
        output->m_output.FillChecker(output->m_output.GetWidth() / kPlaceholderCells, kPlaceholderDark,
                                     kPlaceholderLight);
        return;
    }
    // What copying the main image and painting the board over it gives (the
    // board's colours over the image's alpha), in one pass on the pool: a run
    // of a large picture starts without two single-threaded passes over it.
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    CQuickBitmap& board = output->m_output;
    if (board.GetWidth() != width || board.GetHeight() != height || !board.IsValid())
        board.Attach(static_cast<BYTE*>(VsAllocPixels(static_cast<size_t>(width) * height * 4)), width, height);
    board.CopyExtraFrom(*image);
    const BYTE* in = image->GetBits();
    BYTE* out = board.GetBits();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    CWorkerPool::Shared().ForBands(static_cast<size_t>(height), CWorkerPool::RowsPerBand(rowBytes),
                                   [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* source = in + y * rowBytes;
            BYTE* target = out + y * rowBytes;
            // Whole cells at a time: a division per pixel costs more than the pass.
            bool odd = ((static_cast<int>(y) / cell) & 1) != 0;
            for (int x = 0; x < width; x += cell, odd = !odd) {
                const COLORREF colour = odd ? kPlaceholderDark : kPlaceholderLight;
                // A pixel at a time as one word (B, G, R in its low bytes,
                // alpha in its top byte), so that the cell's loop vectorises.
                const uint32_t board = uint32_t(GetBValue(colour)) | uint32_t(GetGValue(colour)) << 8 |
                                       uint32_t(GetRValue(colour)) << 16;
                for (int end = std::min(width, x + cell), i = x; i < end; ++i) {
                    uint32_t pixel;
                    std::memcpy(&pixel, source + 4 * i, sizeof pixel);
                    pixel = (pixel & 0xFF000000u) | board;
                    std::memcpy(target + 4 * i, &pixel, sizeof pixel);
                }
            }
        }
    });
}

} // namespace torvane
