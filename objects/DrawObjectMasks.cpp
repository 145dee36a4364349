// The coverage masks the render starts from: the object's outline drawn white
// on black into a supersampled bitmap through the device-context layer, then
// box-filtered down to one byte per pixel of the outer box.

#include "objects/DrawObject.h"
#include "objects/ObjectMask.h"
#include "objects/PixelMemo.h"

#include "platform/framework/PixelMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiSurface.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {
// Slot of RenderFlags raised when an enlarged mask cannot be read back.
constexpr int kReadBackFailedFlag = 0;
constexpr int kBallInset = 11;
constexpr double kBlurInsetShare = 0.25;

// A memory context with a black bitmap of width x height: a DIB section at
// normal size, a device bitmap read back afterwards for enlarged renders, or
// zeroed pixels the caller keeps.
class MaskCanvas {
public:
    MaskCanvas(int width, int height, bool deviceBitmap) : m_device(deviceBitmap)
    {
        if (!GetDesktopWindow() || width < 1 || height < 1) return;
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        if (m_dc) {
            m_bitmap = deviceBitmap ? CreateCompatibleBitmap(screen, width, height)
                                    : image.CreateSection(CDC::FromHandle(m_dc), width, height);
        }
        ReleaseDC(nullptr, screen);
        if (!m_bitmap) return;
        m_previous = SelectObject(m_dc, m_bitmap);
        // A new section is already zeroed: black with alpha 0.
        if (deviceBitmap) PatBlt(m_dc, 0, 0, width, height, BLACKNESS);
    }
    // Bottom-up like a section; no bitmap is selected, the context draws
    // straight into the pixels.
    MaskCanvas(int width, int height, BYTE* keptPixels) : m_device(false)
    {
        if (!GetDesktopWindow() || width < 1 || height < 1 || !keptPixels) return;
        const std::ptrdiff_t rowBytes = std::ptrdiff_t(width) * 4;
        m_kept = true;
        m_dc = VsCreateDCOnPixels(keptPixels + rowBytes * (height - 1), -rowBytes, width, height);
    }
    ~MaskCanvas()
    {
        if (m_dc && m_previous) SelectObject(m_dc, m_previous);
        // The section belongs to the image; only a device bitmap is ours.
        if (m_device && m_bitmap) DeleteObject(m_bitmap);
        if (m_dc) DeleteDC(m_dc);
    }
    MaskCanvas(const MaskCanvas&) = delete;
    MaskCanvas& operator=(const MaskCanvas&) = delete;

    bool Ready() const { return m_bitmap != nullptr || (m_kept && m_dc != nullptr); }
    CDC* Dc() const { return CDC::FromHandle(m_dc); }
    // Brings a device bitmap's pixels into image; false when that fails.
    bool ReadBack()
    {
        GdiFlush();
        if (!m_device) return true;
        SelectObject(m_dc, m_previous);
        m_previous = nullptr;
        return image.CreateFromHBITMAP(m_bitmap, m_dc) != 0;
    }

    CDIBSection image;

private:
    bool m_device;
    bool m_kept = false;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};
} // namespace

int CDrawObject::GetTextLineCount() const
{
    int lines = 1;
    for (int i = 0; i < Text.GetLength(); ++i) lines += Text[i] == _T('\n');
    return lines;
}

double CDrawObject::GetTextLineHeight() const
{
    return double(Box.Height + 2 * Box.Border) / GetTextLineCount();
}

namespace {
struct MaskJob {
    int width;   // outer box
    int height;
    int factor;
    int margin;  // in supersampled pixels
    int inset;
};

int OutlineInset(const CDrawObject& o)
{
    int inset = o.GetBevelInset();
    if (o.NPRBlurTexture != 0 && CDrawObject::IsNPRSwitchOn(o.NPR_Fill_on)) {
        inset = static_cast<int>(o.NPRBlurTexture * kBlurInsetShare);
    }
    return inset;
}

// Draws one shape into a fresh canvas and hands the image to use. Answers 0
// when no canvas could be had, -1 when the read-back failed.
template <class DrawShape, class UseImage>
int DrawIntoCanvas(const MaskJob& job, bool deviceBitmap, DrawShape draw, UseImage use)
{
    MaskCanvas canvas(job.width * job.factor, job.height * job.factor, deviceBitmap);
    if (!canvas.Ready()) return 0;
    draw(canvas.Dc());
    if (!canvas.ReadBack()) return -1;
    use(canvas.image);
    return 1;
}

// The pixels a thread draws its normal-size masks into. They are zero
// whenever no mask is being drawn: the downsampling clears each row it has
// read. A fresh bitmap per mask would touch every page anew, and those first
// touches cost more than drawing and reading the mask together.
constexpr size_t kLargestKeptMaskBytes = size_t(32) << 20;

struct KeptMaskPixels {
    VsPixelBuffer buffer;
    bool busy = false;
};
thread_local KeptMaskPixels t_maskPixels;

// Hands the thread's kept pixels to one mask at a time and leaves them zero:
// cleared by the downsampling, or here when the drawing broke off.
class KeptMaskLease {
public:
    explicit KeptMaskLease(size_t bytes) : m_bytes(bytes)
    {
        KeptMaskPixels& kept = t_maskPixels;
        if (kept.busy || bytes == 0 || bytes > kLargestKeptMaskBytes) return;
        if (kept.buffer.Size() < bytes) {
            kept.buffer.Reset();
            kept.buffer = VsPixelBuffer(bytes, true);
            if (!kept.buffer) return;
        }
        kept.busy = true;
        m_pixels = kept.buffer.Data();
    }
    ~KeptMaskLease()
    {
        if (!m_pixels) return;
        if (!m_cleared) std::memset(m_pixels, 0, m_bytes);
        t_maskPixels.busy = false;
    }
    KeptMaskLease(const KeptMaskLease&) = delete;
    KeptMaskLease& operator=(const KeptMaskLease&) = delete;

    BYTE* Pixels() const { return m_pixels; }
    void Cleared() { m_cleared = true; }

private:
    size_t m_bytes;
    BYTE* m_pixels = nullptr;
    bool m_cleared = false;
};

// The supersampled rows drawn and box-filtered at a time. A whole canvas of
// a few hundred pixels at three samples a side is megabytes, more than a
// core's own cache: filled, read and cleared in one go, each of the three
// passes went out to shared memory, and side-by-side renders queued for it.
// A strip this size stays in the core's cache through all three.
constexpr size_t kMaskStripBytes = size_t(512) << 10;

// Draws one shape and box-filters it into mask: at normal size in the
// thread's kept pixels, otherwise (enlarged, or while they are in use) in a
// canvas of its own. Answers as DrawIntoCanvas. With inStrips, a shape cheap
// to draw again (an outline of a few curves, not a text) goes a strip of rows
// at a time, drawn again for each strip clipped to its rows: every row is
// scanned alone whatever the clip, so the strips make the pixels one drawing
// makes.
template <class DrawShape>
int DrawDownsampled(const MaskJob& job, bool deviceBitmap, DrawShape draw, BYTE* mask, bool inStrips = false)
{
    const int width = job.width * job.factor;
    const int height = job.height * job.factor;
    const size_t bytes = width > 0 && height > 0 ? size_t(width) * size_t(height) * 4 : 0;
    KeptMaskLease lease(deviceBitmap ? 0 : bytes);
    if (!lease.Pixels())
        return DrawIntoCanvas(job, deviceBitmap, draw,
                              [&](const CDIBSection& image) { DownsampleMask(mask, image, job.factor); });
    const size_t rowBytes = size_t(width) * 4;
    const int factor = job.factor;
    // Whole output rows to a strip, at least one.
    const int strip =
        inStrips ? std::max(factor, static_cast<int>(kMaskStripBytes / rowBytes) / factor * factor) : height;
    MaskCanvas canvas(width, height, lease.Pixels());
    if (!canvas.Ready()) return 0;
    HDC dc = canvas.Dc()->GetSafeHdc();
    for (int top = 0; top < height; top += strip) {
        const int bottom = std::min(height, top + strip);
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, 0, top, width, bottom);
        draw(canvas.Dc());
        RestoreDC(dc, saved);
        GdiFlush();
        // Rows top .. bottom - 1 lie bottom-up from storage row height - bottom.
        BYTE* rows = lease.Pixels() + size_t(height - bottom) * rowBytes;
        DownsampleAndClear(mask + size_t(top / factor) * size_t(job.width), rows, width, bottom - top, factor);
    }
    lease.Cleared();
    return 1;
}

// The pen width of a mask builder: line size and scale come from files, so
// their product is taken wide and held to the int range.
int MaskLineWidth(int lineSize, int renderScale, int factor)
{
    const double width = std::trunc(double(lineSize) * renderScale * factor / 3);
    return static_cast<int>(std::clamp(width, double(INT_MIN), double(INT_MAX)));
}

// The builder's answer: a failed read-back keeps the mask and raises the flag.
int MaskResult(int made, int (&renderFlags)[6])
{
    if (made < 0) renderFlags[kReadBackFailedFlag] = 1;
    return made == 0 ? 0 : 1;
}
} // namespace

int CDrawObject::BuildBezierMask(BYTE* mask)
{
    const int w = GetOuterWidth();
    const int h = GetOuterHeight();
    const int f = MaskSupersampling(MaskBuilder::Bezier, w, h, EdgeMode, -1);
    const int m = GetOutlineMargin() * f;
    const int inset = OutlineInset(*this);
    Bezier.SetLineWidth(MaskLineWidth(OpenLineSize, RenderScale, f));
    const bool deviceBitmap = RenderScale > 1;
    // The mask is the outline drawn at this size and no more: an animated
    // shape whose colour or opacity changes but not its size draws it once.
    const bool memo = CRenderMemoScope::Active();
    CMemoKey key("bezier-mask");
    if (memo) {
        key.Add(w).Add(h).Add(f).Add(m).Add(inset).Add(deviceBitmap).Add(Bezier.Closed).Add(Bezier.LineWidth);
        for (const auto& point : Bezier.Points) key.Add(point->X).Add(point->Y);
    }
    const size_t bytes = memo && w > 0 && h > 0 ? size_t(w) * size_t(h) : 0;
    if (bytes && RenderMemo().Find(key, mask, bytes)) return 1;
    const int made = DrawDownsampled(
        {w, h, f, m, inset}, deviceBitmap,
        [&](CDC* dc) { Bezier.DrawMask(dc, m, m, w * f - 2 * m, h * f - 2 * m, inset); }, mask, true);
    if (made > 0 && bytes) RenderMemo().Store(key, mask, bytes);
    return MaskResult(made, RenderFlags);
}

int CDrawObject::BuildBallMask(BYTE* mask)
{
    const int w = GetOuterWidth();
    const int h = GetOuterHeight();
    const int f = MaskSupersampling(MaskBuilder::Ball, w, h, EdgeMode, -1);
    const int r = kBallInset * RenderScale;
    const int made = DrawDownsampled(
        {w, h, f, 0, 0}, RenderScale > 1,
        [&](CDC* dc) {
            dc->SelectStockObject(WHITE_BRUSH);
            dc->SelectStockObject(BLACK_PEN);
            dc->Ellipse(r * f, r * f, (w - r) * f, (h - r) * f);
        },
        mask, true);
    return MaskResult(made, RenderFlags);
}

namespace {
// Factor, margin and inset of the node-path builders.
MaskJob NodePathJob(const CDrawObject& o)
{
    const int w = o.GetOuterWidth();
    const int h = o.GetOuterHeight();
    const double lineHeight = o.IsPolynomeText() ? o.GetTextLineHeight() : -1;
    const int f = MaskSupersampling(MaskBuilder::NodePath, w, h, o.EdgeMode, lineHeight);
    int m = o.GetOutlineMargin() * f;
    if (w * f - 2 * m < 1 || h * f - 2 * m < 1) m = 1;
    return {w, h, f, m, OutlineInset(o)};
}
} // namespace

int CDrawObject::BuildPathMask(BYTE* mask)
{
    const MaskJob job = NodePathJob(*this);
    if (job.width < 1 || job.height < 1) return 0;
    Polynome.drawnPerMille = PathProgress;
    Polynome.SetLineWidth(MaskLineWidth(OpenLineSize, RenderScale, job.factor));
    const int sw = job.width * job.factor - 2 * job.margin;
    const int sh = job.height * job.factor - 2 * job.margin;
    const int made = DrawDownsampled(
        job, RenderScale > 1,
        [&](CDC* dc) { Polynome.DrawMask(dc, job.margin, job.margin, sw, sh, job.inset, PathParts); }, mask);
    return MaskResult(made, RenderFlags);
}

int CDrawObject::BuildSubpathMask(BYTE* mask)
{
    const MaskJob job = NodePathJob(*this);
    CDIBSection accumulator;
    const int made = DrawCombinedParts(accumulator, job.factor, job.margin, job.inset);
    if (made <= 0) return made < 0 ? MaskResult(made, RenderFlags) : 0;
    DownsampleMask(mask, accumulator, job.factor);
    return 1;
}

int CDrawObject::DrawCombinedParts(CDIBSection& accumulator, int factor, int margin, int inset)
{
    const MaskJob job{GetOuterWidth(), GetOuterHeight(), factor, margin, inset};
    const int fw = job.width * job.factor;
    const int fh = job.height * job.factor;
    if (!GetDesktopWindow() || fw < 1 || fh < 1) return 0;
    Polynome.drawnPerMille = PathProgress;
    Polynome.SetLineWidth(MaskLineWidth(OpenLineSize, RenderScale, job.factor));
    accumulator.Create(fw, fh);
    accumulator.FillOpaque(RGB(0, 0, 0));
    const int parts = Polynome.CountPartMarkers() + 1;
    for (int k = 0; k < parts; ++k) {
        int mode = 0;
        const int made = DrawIntoCanvas(
            job, RenderScale > 1,
            [&](CDC* dc) {
                mode = Polynome.DrawPart(dc, job.margin, job.margin, fw - 2 * job.margin, fh - 2 * job.margin,
                                         job.inset, k);
            },
            [&](const CDIBSection& image) { CombineMasks(accumulator, image, mode); });
        if (made <= 0) return made;
    }
    return 1;
}
