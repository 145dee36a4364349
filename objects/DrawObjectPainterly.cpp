// The painterly stage: the brush dragged along the outline as pen strokes,
// the fill mixed with paper in one of the media modes, the pen's ink merged
// into the picture and the drop shadow painted with the same paper.
//
// Media lookups, resizes and the strokes (whose variant and phase run in
// order along each path) stay on the rendering thread; the per-pixel paper
// and ink pass runs in row bands on the worker pool, every pixel on its own,
// so the result does not depend on the number of threads.

#include "objects/DrawObject.h"

#include "engine/imaging/GaussianRecBlur.h"
#include "objects/CurveMath.h"
#include "objects/PainterlyInk.h"
#include "objects/PainterlyMedia.h"
#include "objects/PaperMix.h"
#include "objects/RenderPass.h"
#include "objects/StageKernels.h"
#include "platform/framework/Exceptions.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
const char16_t kNone[] = u"None.jpg";
// Small text is painted where a line is this high (60 × 1.5), then brought back.
constexpr double kTextLinePixels = 60.0;
constexpr double kTextEnlargeShare = 1.5;
// A node-path animation frame this short draws no pen.
constexpr int kFramePenNodes = 14;
// The enlarged work image of small text is not made past this size: the
// text is then painted at its own size.
constexpr unsigned long long kMaxWorkBytes = 1ull << 30;
constexpr int kMaxRenderScale = 64;

// The image resampled to width × height (two-pass bilinear).
void ResizeImage(CDIBSection& image, int width, int height)
{
    CDIBSection resized;
    resized.Create(width, height);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(image.GetBits(), UINT(image.GetWidth()),
                                                          UINT(image.GetHeight()), resized.GetBits(), UINT(width),
                                                          UINT(height));
    image.Swap(resized);
}

// The fill drawn smaller by margin on every side, so that it stays inside
// the band the strokes cover; the frame it leaves turns transparent.
void ShrinkFill(CDIBSection& image, int margin)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    const int w = W - 2 * margin < 2 ? W : W - 2 * margin;
    const int h = H - 2 * margin < 2 ? H : H - 2 * margin;
    CDIBSection shrunk;
    shrunk.Create(w, h);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(image.GetBits(), UINT(W), UINT(H), shrunk.GetBits(),
                                                          UINT(w), UINT(h));
    BYTE* bits = image.GetBits();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            BYTE* pixel = bits + (size_t(y) * W + x) * 4;
            const int sx = x - margin, sy = y - margin;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                std::memcpy(pixel, shrunk.GetBits() + (size_t(sy) * w + sx) * 4, 4);
            else
                pixel[3] = 0;
        }
    }
}

// A paper tiled over the work image from (originX, originY): the texel
// of each column is looked up once, of each row per row.
class CPaperTiles {
public:
    CPaperTiles() = default;
    CPaperTiles(const CStagePicture& paper, int64_t originX, int64_t originY, int width)
        : m_paper(paper.width >= 1 && paper.height >= 1 ? paper.pixels : nullptr), m_width(paper.width),
          m_height(paper.height), m_originY(originY)
    {
        if (!m_paper) return;
        m_columns.resize(size_t(std::max(width, 0)));
        for (int c = 0; c < width; ++c) m_columns[size_t(c)] = size_t((originX + c) % m_width) * 3;
    }
    // Null for an absent paper.
    const BYTE* Row(int r) const
    {
        return m_paper ? m_paper + size_t((m_originY + r) % m_height) * size_t(m_width) * 3 : nullptr;
    }
    const BYTE* At(const BYTE* row, int c) const { return row ? row + m_columns[size_t(c)] : nullptr; }

private:
    const BYTE* m_paper = nullptr;
    int m_width = 0;
    int m_height = 0;
    int64_t m_originY = 0;
    std::vector<size_t> m_columns;
};

CPaperMix PaperMixOf(const CDrawObject& o, double strength)
{
    CPaperMix mix;
    mix.mode = o.NPRPaperMode;
    mix.tonal = o.NPRMultistage;
    mix.offset = o.NPRMultiStageCoef;
    mix.strength = strength;
    return mix;
}

// The stroke image's alpha through the Liquify grid, at the work size.
void WarpStrokes(const CDrawObject& o, CDIBSection& stroke)
{
    const int W = stroke.GetWidth(), H = stroke.GetHeight();
    const float* field = o.WarpGrid.get();
    VsPixelBuffer resized;
    if (o.WarpGridCols != W || o.WarpGridRows != H) {
        resized = VsPixelBuffer(size_t(W) * size_t(H) * 2 * sizeof(float));
        if (!resized) AfxThrowMemoryException();
        o.WarpByGrid(reinterpret_cast<float*>(resized.Data()), W, H);
        field = reinterpret_cast<const float*>(resized.Data());
    }
    VsPixelBuffer plane = ZeroPlane(size_t(W) * size_t(H));
    BYTE* bits = stroke.GetBits();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) plane.Data()[size_t(y) * W + x] = bits[(size_t(H - 1 - y) * W + x) * 4 + 3];
    CDrawObject::WarpPlaneByGrid(field, plane.Data(), W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) bits[(size_t(H - 1 - y) * W + x) * 4 + 3] = plane.Data()[size_t(y) * W + x];
}

void StrokeOutline(CDrawObject& o, CDIBSection& stroke, const CStagePicture& brush, int variant)
{
    const int overlap = o.NPROverlapEnds;
    if (o.IsBezier())
        o.DrawPenStrokesBezier(stroke, brush.pixels, brush.width, brush.height, overlap, variant);
    else if (o.IsPolynome() && o.PathParts >= 2)
        o.DrawPenStrokesSubpaths(stroke, brush.pixels, brush.width, brush.height, overlap, variant);
    else if (o.IsPolynome())
        o.DrawPenStrokesPath(stroke, brush.pixels, brush.width, brush.height, overlap, variant);
}

// The brush's thickness rule: ps from NPRPenSize (growing with the object
// with NPRChangeWithSize, at most 1), both sides scaled for an enlarged render.
void SizeBrush(const CDrawObject& o, int W, int H, CStagePicture& brush)
{
    // A scale past any real enlarged render comes only from a damaged file.
    const int scale = std::clamp(o.RenderScale, 1, kMaxRenderScale);
    double ps = o.NPRPenSize;
    if (o.NPRChangeWithSize) ps = ((H / scale) + (W / scale)) / 600.0 * ps;
    ps = std::min(ps, 1.0);
    double f = 1;
    if (scale > 1) {
        f = scale;
        ps *= scale;
    }
    if (ps == 1.0 || brush.width < 1 || brush.height < 1) return;
    brush.Resize(std::max(1, TruncToInt(brush.width * f)), std::max(1, TruncToInt(brush.height * ps)));
}

// Paper and ink over the work image, row bands on the worker pool.
void PaintFill(CDrawObject& o, const CPainterlyMedia& media, const CDIBSection& stroke)
{
    CDIBSection& image = o.RenderedImage;
    const int W = image.GetWidth(), H = image.GetHeight();
    const int64_t left = std::abs(int64_t(o.Box.Left)), top = std::abs(int64_t(o.Box.Top));
    CPaperTiles tiles[3];
    for (int k = 0; k < 3; ++k)
        if (media.papers[k].pixels) tiles[k] = CPaperTiles(media.papers[k], left, top, W);
    const bool paper = media.HasPaper();
    const CPaperMix mix = PaperMixOf(o, o.NPRFillStrength);
    CPainterlyInk ink;
    ink.strength = o.NPRPenStrength;
    ink.colouring = o.UseFColor;
    ink.colour = o.NPRPenColor;
    BYTE* bits = image.GetBits();
    const BYTE* strokes = stroke.GetBits();
    ForRowBands(H, size_t(W) * 64, [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            const BYTE* rows[3] = {tiles[0].Row(r), tiles[1].Row(r), tiles[2].Row(r)};
            BYTE* pixel = bits + size_t(r) * W * 4;
            const BYTE* alpha = strokes + size_t(r) * W * 4 + 3;
            for (int c = 0; c < W; ++c, pixel += 4, alpha += 4) {
                if (paper)
                    MixPaperPixel(pixel, tiles[0].At(rows[0], c), tiles[1].At(rows[1], c), tiles[2].At(rows[2], c),
                                  mix);
                ApplyInk(pixel, *alpha, ink);
            }
        }
    });
}

// The drop shadow painted: strengthened with NPRShadowPaint, then mixed with
// paper 1, its brightness turned into alpha and its colour the drop colour.
void PaintShadow(CDrawObject& o, const CPainterlyMedia& media)
{
    CDIBSection& drop = o.DropImage;
    if (drop.IsEmpty()) return;
    const int W = drop.GetWidth(), H = drop.GetHeight();
    const bool paper = media.HasPaper() && o.NPRUsePaperShadow;
    if (!o.NPRShadowPaint && !paper) return;
    const CPaperTiles tiles = paper ? CPaperTiles(media.papers[0], 0, 0, W) : CPaperTiles();
    const CPaperMix mix = PaperMixOf(o, 1.0);
    const BYTE colour[3] = {GetBValue(o.DropColor), GetGValue(o.DropColor), GetRValue(o.DropColor)};
    BYTE* bits = drop.GetBits();
    ForRowBands(H, size_t(W) * 32, [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            const BYTE* row = tiles.Row(r);
            BYTE* pixel = bits + size_t(r) * W * 4;
            for (int c = 0; c < W; ++c, pixel += 4) {
                if (o.NPRShadowPaint) pixel[3] = BYTE(std::min(4 * pixel[3], 255));
                if (!paper) continue;
                MixPaperPixel(pixel, tiles.At(row, c), nullptr, nullptr, mix);
                const int grey = TruncToInt((pixel[0] + pixel[1] + pixel[2]) / 3.0);
                pixel[3] = BYTE((pixel[3] * (255 - grey)) >> 8);
                std::memcpy(pixel, colour, 3);
            }
        }
    });
}

// Back to the size the stage started with, then sharpened by an unsharp
// mask of radius 1 that grows with the enlargement.
void ReduceAndSharpen(CDIBSection& image, int width, int height, double scale)
{
    ResizeImage(image, width, height);
    if (width < 4 || height < 4) return;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    VsPixelBuffer original(bytes);
    if (!original) AfxThrowMemoryException();
    std::memcpy(original.Data(), image.GetBits(), bytes);
    CGaussianRecBlur::UnsharpMask(original.Data(), image.GetBits(), width, height, 1.0,
                                  std::min(0.2 * scale + 0.3, 1.0), 0, 4);
}
} // namespace

double CDrawObject::GetTextNPRScale() const
{
    if (!IsPolynomeText() || (NPRTextOn & 4) == 0) return 1.0;
    const int lineHeight = Box.Height / GetTextLineCount();
    if (lineHeight <= 0) return 1.0;
    const double k = kTextLinePixels / lineHeight * kTextEnlargeShare;
    return k >= 1.0 ? k : 1.0;
}

int CDrawObject::ApplyPainterly(int fillAllowed, int penAllowed)
{
    if (DropType == EFF_XRAY || DropType == EFF_SPARKLE) return 0;
    const bool fill = fillAllowed && IsNPRSwitchOn(NPR_Fill_on);
    bool pen = penAllowed && IsNPRSwitchOn(NPR_Pen_on);
    if (IsPackage()) return 0;
    if (FBFID != 0 && Polynome.GetCount() < kFramePenNodes && SubType == 0) pen = false;
    CDIBSection& image = RenderedImage;
    if (image.IsEmpty()) return 0;

    const int w = image.GetWidth(), h = image.GetHeight();
    double s = GetTextNPRScale();
    int W = TruncToInt(w * s), H = TruncToInt(h * s);
    if (s > 1.0 && (unsigned long long)W * (unsigned long long)H * 4 > kMaxWorkBytes) {
        s = 1.0;
        W = w;
        H = h;
    }
    if (s > 1.0) ResizeImage(image, W, H);

    CDIBSection stroke;
    stroke.Create(W, H);

    CPainterlyMedia media;
    if (NPRPen == kNone) NPRPen.Empty();
    const bool brushUsed = !NPRPen.IsEmpty() && !IsBitmap() && BevelType != BEVEL_FEATHER && pen &&
                           LoadPainterlyBrush(*this, media);
    if (brushUsed) {
        const int variant = BrushStartVariant(NPRPen, ObjectId);
        SizeBrush(*this, W, H, media.brush);
        if (BevelType != BEVEL_3DBALL) {
            StrokeOutline(*this, stroke, media.brush, variant);
            if (WarpGrid && (NPRTextOn & 2)) WarpStrokes(*this, stroke);
            if (NPRShakeTexture == 0) ShrinkFill(image, media.brush.height / 4 + 1);
        }
    }

    if (fill && LoadPainterlyPapers(*this, media) && RenderScale >= 2 && RenderScale <= kMaxRenderScale &&
        RenderFlags[RENDER_FLAG_TEXTURE_SCALE]) {
        for (CStagePicture& paper : media.papers)
            paper.Resize((long long)paper.width * RenderScale, (long long)paper.height * RenderScale);
    }
    if (!fill && NPRPaper == kNone) NPRPaper.Empty();

    if (brushUsed || media.HasPaper()) PaintFill(*this, media, stroke);
    if (DropType >= EFF_NORMALDROP && DropType <= EFF_DROPGRAD) PaintShadow(*this, media);
    if (s > 1.0) ReduceAndSharpen(image, w, h, s);
    return 0;
}
