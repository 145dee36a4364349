// The Image node's preparation at the view context: cache check, finding and
// loading the file (camera RAW files through a JPEG copy), flips, turn and
// crop, then the fit to the main image.

#include "engine/nodes/GraphInput.h"

#include "engine/imaging/CameraRaw.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/NodeResize.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Paths.h"
#include "platform/imaging/KitOperations.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace torvane {

namespace {

constexpr double kTwoPi = 2 * kPi;

// A final resize uses the two-pass bilinear resampler, a preview the kit's
// bicubic; the same size, or a side of 0 or less, changes nothing.
void ResizeFor(CQuickBitmap& image, int width, int height, bool final)
{
    if (!image.IsValid() || width <= 0 || height <= 0 || (width == image.GetWidth() && height == image.GetHeight()))
        return;
    if (final)
        image.Resize(width, height);
    else
        ResizeBitmapWithFilter(nullptr, &image, width, height, IS6_RESIZE_BICUBIC);
}

// Cuts the fraction toward zero. The limits keep a huge value within int, where the conversion
// would otherwise be undefined.
int Truncated(double v)
{
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

void CentreOnCanvas(CQuickBitmap& image, int width, int height, COLORREF colour, BOOL transparent)
{
    CQuickBitmap source;
    source.CopyFrom(image);
    image.FromBGRACentred(width, height, source.GetBits(), source.GetWidth(), source.GetHeight(), colour, transparent);
}

} // namespace

// Compares the settings that shaped the cached output with the current ones. Settings that matter
// to one mode are checked in that mode alone, so moving Tile Factor in Stretch mode costs no
// rebuild. m_lastFit starts at -1, which matches no mode.
bool CGraphInput::CacheStillValid(int imageWidth, int imageHeight, double left, double top, double right,
                                  double bottom, double scale) const
{
    const int fit = static_cast<int>(GetParamValue(kFit));
    if (fit != m_lastFit)
        return false;
    if (fit == kTile && GetParamValue(kTileFactor) != m_lastTileFactor)
        return false;
    // Rebuild stores these with the same * 0.01, so an exact comparison of doubles holds.
    if (fit == kSizeAndPlace &&
        (static_cast<int>(GetParamValue(kAlign)) != m_lastAlign || GetParamValue(kOffsetX) * 0.01 != m_lastOffsetX ||
         GetParamValue(kOffsetY) * 0.01 != m_lastOffsetY || GetParamValue(kSize) * 0.01 != m_lastSize))
        return false;
    if (m_output.GetWidth() != imageWidth || m_output.GetHeight() != imageHeight)
        return false;
    if (left != m_viewLeft || right != m_viewRight || top != m_viewTop || bottom != m_viewBottom ||
        scale != m_viewScale)
        return false;
    if (GetParamText(kFile) != m_path)
        return false;
    if ((IsParamOn(kFlipH) ? 1 : 0) != m_lastFlipH || (IsParamOn(kFlipV) ? 1 : 0) != m_lastFlipV)
        return false;
    // Both modes that paint the background show a change of its colour.
    if ((m_lastFit == kFitInside || m_lastFit == kSizeAndPlace) &&
        static_cast<int>(GetParamValue(kBackground)) != m_lastBackground)
        return false;
    return static_cast<int>(GetParamValue(kPreserveAlpha)) == m_preserveAlpha;
}

// Runs the preparation: a stale output is freed, an absent one is rebuilt, and the result is
// brought to the image size before the node is marked valid. Sizes of 0 return 0 and leave the
// cached output as it is.
int CGraphInput::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left,
                                double top, double right, double bottom, double scale)
{
    if (fullWidth == 0 || fullHeight == 0 || imageWidth == 0 || imageHeight == 0)
        return 0;
    if (m_output.IsValid() && !CacheStillValid(imageWidth, imageHeight, left, top, right, bottom, scale))
        m_output.Free();
    m_missing = 0;
    if (!m_output.IsValid()) {
        // FillOutput reads the view from these fields, so they are set before Rebuild.
        m_viewLeft = left;
        m_viewRight = right;
        m_viewTop = top;
        m_viewBottom = bottom;
        m_viewScale = scale;
        Rebuild(fullWidth, fullHeight, imageWidth, imageHeight, scale);
    }
    if (!m_output.IsValid()) {
        m_dirty = 1;
        m_state = 1;
        return 0;
    }
    if (m_output.GetWidth() != imageWidth || m_output.GetHeight() != imageHeight)
        ResizeBitmapWithFilter(this, &m_output, imageWidth, imageHeight, IS6_RESIZE_BICUBIC);
    SetValid();
    m_state = 0;
    // Rebuild frees the preview, so it is made anew after a rebuild and kept on a cache hit. With
    // transparency kept it is laid over a checker pattern.
    if (!m_preview.IsValid()) {
        CQuickBitmap thumbnail;
        thumbnail.MakeThumbnail(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight(), 50);
        if (m_preserveAlpha && thumbnail.IsValid())
            m_preview.FromBGRAOverChecker(thumbnail.GetBits(), thumbnail.GetWidth(), thumbnail.GetHeight());
        else
            m_preview.CopyFrom(thumbnail);
    }
    return 1;
}

void CGraphInput::Rebuild(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double scale)
{
    const int preserve = static_cast<int>(GetParamValue(kPreserveAlpha));
    // These copies serve both Compose, which works from them, and the next CacheStillValid.
    m_lastSize = GetParamValue(kSize) * 0.01;
    m_lastOffsetX = GetParamValue(kOffsetX) * 0.01;
    m_lastOffsetY = GetParamValue(kOffsetY) * 0.01;
    m_lastAlign = static_cast<int>(GetParamValue(kAlign));
    // Held at 1 or more because FillOutput divides by it.
    m_lastTileFactor = std::max(1.0, GetParamValue(kTileFactor));
    m_preview.Free();
    m_preserveAlpha = preserve;
    CWaitCursor wait;

    const CString stored = GetParamText(kFile);
    const CString path = ResolveFile(stored);
    const CString shown = stored == u"<file>" ? CString() : stored;
    CQuickBitmap working;
    if (path.IsEmpty() || !LoadWorkingImage(path, working)) {
        // Nothing is remembered, so every run looks for the file again.
        MakePlaceholder(shown, imageWidth, imageHeight);
        m_missing = 1;
        return;
    }
    // The text as stored, not the resolved path: CacheStillValid compares it with the parameter.
    m_path = stored;

    // In a preview the target is the whole picture at the view's scale: 4000 by 3000 at 0.25 gives
    // 1000 by 750, of which the view may show a part. At full size the image size is used as it
    // stands, which avoids truncation.
    const bool final = fullWidth == imageWidth && fullHeight == imageHeight;
    const int targetWidth = final ? imageWidth : Truncated(fullWidth * scale);
    const int targetHeight = final ? imageHeight : Truncated(fullHeight * scale);
    const int fit = static_cast<int>(GetParamValue(kFit));
    m_lastFit = fit;
    for (int i = kSize; i <= kAlign; ++i)
        GetParams().ShowEntry(i, fit == kSizeAndPlace ? 1 : 0);
    GetParams().ShowEntry(kTileFactor, fit == kTile ? 1 : 0);
    m_lastBackground = static_cast<int>(GetParamValue(kBackground));

    // Compose lays the picture out for the whole frame and FillOutput then cuts the view from it,
    // except for tiles, which Compose leaves alone.
    Compose(working, targetWidth, targetHeight, final, fit);
    FillOutput(working, imageWidth, imageHeight, scale, final);
    // Comes last, as the steps before can leave alpha below 255.
    if (!preserve)
        m_output.SetAlpha(255);
}

// Loads the file, then flips, turns and crops it in that order, since the crop fractions are
// measured on the turned image. The result is then converted to the node's own pixel form. A false
// return makes Rebuild show the placeholder.
bool CGraphInput::LoadWorkingImage(const CString& path, CQuickBitmap& working)
{
    CISImageEx image;
    image.m_turnUpright = 1;
    image.m_readWithAlpha = 1;
    if (IsRawFileName(path)) {
        const CString copy = RawCopyPath(path);
        if (copy.IsEmpty())
            return false;
        // A copy already in the folder is loaded without decoding again. It is not added to
        // m_tempFiles here, so deleting it is left to the node that made it.
        if (!VsFileExists(copy)) {
            int width = 0;
            int height = 0;
            BYTE* rgb = DecodeRawFile(path.ToUtf8().c_str(), width, height);
            if (!rgb)
                return false;
            CISImageEx decoded;
            const bool made = decoded.Create(width, height, 24) == CISImageEx::resultOk;
            if (made)
                std::memcpy(decoded.GetPixels(), rgb, static_cast<size_t>(width) * height * 3);
            delete[] rgb;
            if (!made)
                return false;
            decoded.m_jpegQuality = 98;
            if (decoded.SaveFile(copy, CISImageEx::typeJpeg) != CISImageEx::resultOk)
                return false;
            m_tempFiles.push_back(copy);
        }
        image.LoadFile(copy, CISImageEx::typeUnknown);
    } else {
        image.LoadFile(path, CISImageEx::typeUnknown);
    }
    if (!image.HasPixels() || (image.GetBits() != 24 && image.GetBits() != 32))
        return false;

    m_lastFlipH = IsParamOn(kFlipH) ? 1 : 0;
    m_lastFlipV = IsParamOn(kFlipV) ? 1 : 0;
    if (m_lastFlipH)
        image.Flip(1);
    if (m_lastFlipV)
        image.Flip(2);

    if (m_rotation != 0 && std::isfinite(m_rotation)) {
        UINT turnedWidth = 0;
        UINT turnedHeight = 0;
        _is6_GetRotatedPixelSize(m_rotation, static_cast<UINT>(image.GetWidth()), static_cast<UINT>(image.GetHeight()),
                                 &turnedWidth, &turnedHeight);
        CISImageEx original;
        if (original.CopyFrom(image) == CISImageEx::resultOk &&
            image.Create(static_cast<int>(turnedWidth), static_cast<int>(turnedHeight), original.GetBits()) ==
                CISImageEx::resultOk) {
            const size_t bytes = static_cast<size_t>(image.GetRowBytes()) * image.GetHeight();
            // The corners that the turned picture does not cover keep this fill: white, and in
            // 32-bit images also transparent.
            std::memset(image.GetPixels(), 255, bytes);
            if (image.GetBits() == 32)
                for (size_t i = 3; i < bytes; i += 4)
                    image.GetPixels()[i] = 0;
            const UINT bpp = static_cast<UINT>(original.GetBits() / 8);
            // 2 pi minus the angle is the same turn in the opposite sense: 0.5 becomes about 5.78.
            _is6_RotateImage(original.GetPixels(), static_cast<UINT>(original.GetWidth()),
                             static_cast<UINT>(original.GetHeight()), bpp, static_cast<UINT>(original.GetRowBytes()),
                             image.GetPixels(), static_cast<UINT>(image.GetRowBytes()), 0, 0, kTwoPi - m_rotation, 0);
        }
    }
    if (m_cropLeft != 0 || m_cropTop != 0 || m_cropRight != 1 || m_cropBottom != 1)
        image.CropFractions(m_cropLeft, m_cropTop, m_cropRight, m_cropBottom);
    if (!image.HasPixels())
        return false;
    if (image.GetBits() == 24)
        working.FromRGB24(image.GetPixels(), image.GetWidth(), image.GetHeight());
    else
        working.FromRGBAFlipped(image.GetPixels(), image.GetWidth(), image.GetHeight());
    return working.IsValid();
}

void CGraphInput::Compose(CQuickBitmap& working, int targetWidth, int targetHeight, bool final, int fit)
{
    const double aspect = static_cast<double>(working.GetWidth()) / working.GetHeight();
    const COLORREF colour = static_cast<COLORREF>(m_lastBackground);
    const BOOL transparent = m_preserveAlpha ? TRUE : FALSE;
    switch (fit) {
    case kStretch:
        ResizeFor(working, targetWidth, targetHeight, final);
        break;
    case kFitInside:
    case kFitOutside: {
        // For an aspect of 2 and a target of 1000 by 800, fittedHeight is 500. Fit Inside goes by
        // width, 1000 by 500, and leaves bands; Fit Outside goes by height, 1600 by 800, and
        // overlaps the sides.
        const int fittedHeight = Truncated(targetWidth / aspect);
        const bool byHeight = fit == kFitInside ? targetHeight < fittedHeight : fittedHeight < targetHeight;
        if (byHeight)
            ResizeFor(working, Truncated(aspect * targetHeight), targetHeight, final);
        else
            ResizeFor(working, targetWidth, fittedHeight, final);
        CentreOnCanvas(working, targetWidth, targetHeight, colour, transparent);
        break;
    }
    case kSizeAndPlace: {
        CQuickBitmap canvas;
        canvas.Create(targetWidth, targetHeight);
        canvas.Fill(colour, m_preserveAlpha ? 0 : 255);
        // Size is a share of the target width, and the height follows from the aspect: 0.25 of
        // 1000 is 250, and 125 at an aspect of 2. A side that comes to 0 leaves the bare canvas.
        const int sw = Truncated(targetWidth * m_lastSize);
        const int sh = Truncated(sw / aspect);
        if (sw > 0 && sh > 0 && canvas.IsValid()) {
            ResizeFor(working, sw, sh, final);
            const double tw = targetWidth;
            const double th = targetHeight;
            const bool right = m_lastAlign == kTopRight || m_lastAlign == kBottomRight;
            const bool bottom = m_lastAlign == kBottomLeft || m_lastAlign == kBottomRight;
            for (int j = 0; j < working.GetHeight(); ++j) {
                for (int k = 0; k < working.GetWidth(); ++k) {
                    int x;
                    int y;
                    if (m_lastAlign == kMiddle) {
                        x = targetWidth / 2 + k - sw / 2;
                        y = targetHeight / 2 + j - sh / 2;
                    } else {
                        x = right ? Truncated(tw + k - sw - tw * m_lastOffsetX) : Truncated(k + tw * m_lastOffsetX);
                        // Row 0 is the bottom of the picture, so the bottom alignments count up
                        // from it. With a target height of 800, sh = 125 and an offset of 0.1,
                        // bottom starts at row 80 and top at 595, ending at 719, 80 rows short of
                        // the upper edge.
                        y = bottom ? Truncated(j + th * m_lastOffsetY) : Truncated(j + (th - sh) - th * m_lastOffsetY);
                    }
                    // Parts placed beyond the canvas are dropped; the rest replaces the canvas
                    // pixel, alpha included, without blending.
                    if (x < 0 || y < 0 || x >= targetWidth || y >= targetHeight)
                        continue;
                    std::memcpy(canvas.GetBits() + (static_cast<size_t>(y) * targetWidth + x) * 4,
                                working.GetBits() + (static_cast<size_t>(j) * working.GetWidth() + k) * 4, 4);
                }
            }
        }
        working.CopyFrom(canvas);
        break;
    }
    // Tile changes nothing here, as FillOutput lays it out.
    default:
        break;
    }
}

void CGraphInput::FillOutput(CQuickBitmap& working, int imageWidth, int imageHeight, double scale, bool final)
{
    if (static_cast<int>(GetParamValue(kFit)) == kTile) {
        const double factor = m_lastTileFactor;
        // A larger factor gives smaller tiles: 800 wide at scale 0.5 and factor 2 becomes 200. The
        // lower limit of 2 also keeps the modulo below from dividing by 0.
        ResizeBitmapWithFilter(this, &working, std::max(2, Truncated(working.GetWidth() * scale / factor)),
                               std::max(2, Truncated(working.GetHeight() * scale / factor)), IS6_RESIZE_BICUBIC);
        m_output.Create(imageWidth, imageHeight);
        const int tw = working.GetWidth();
        const int th = working.GetHeight();
        for (int j = 0; j < imageHeight; ++j) {
            BYTE* out = m_output.GetBits() + static_cast<size_t>(j) * imageWidth * 4;
            const BYTE* tileRow = working.GetBits() + static_cast<size_t>(j % th) * tw * 4;
            for (int k = 0; k < imageWidth; ++k, out += 4) {
                // Colour alone is copied; a tiled output is opaque whatever alpha the file had.
                std::memcpy(out, tileRow + static_cast<size_t>(k % tw) * 4, 3);
                out[3] = 255;
            }
        }
        return;
    }
    if (m_viewLeft != 0 || m_viewTop != 0 || m_viewRight != 1 || m_viewBottom != 1) {
        const int w = working.GetWidth();
        const int h = working.GetHeight();
        const int x0 = Truncated(m_viewLeft * w);
        // Rows run bottom up while the view is given from the top, hence 1 - m_viewBottom. With h
        // = 600, top 0.25 and bottom 0.75, y0 is 150 and rows is 300. At least 10 rows and columns
        // are cut, so a tiny view can reach past the picture.
        const int y0 = Truncated((1 - m_viewBottom) * h);
        const int rows = std::max(10, Truncated((1 - m_viewTop) * h) - y0);
        const int columns = std::max(10, Truncated(w * m_viewRight) - x0);
        CQuickBitmap cut;
        cut.Create(columns, rows);
        // m_output is still invalid on this return, which SetViewContext reports as a failure.
        if (!cut.IsValid())
            return;
        for (int j = 0; j < rows; ++j) {
            BYTE* out = cut.GetBits() + static_cast<size_t>(j) * columns * 4;
            for (int k = 0; k < columns; ++k, out += 4) {
                const int sx = x0 + k;
                const int sy = y0 + j;
                if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                    std::memcpy(out, working.GetBits() + (static_cast<size_t>(sy) * w + sx) * 4, 4);
                } else {
                    // Outside the picture the pixel is blue with alpha 0, so it stays unseen while
                    // transparency is preserved.
                    out[0] = 255;
                    out[1] = out[2] = out[3] = 0;
                }
            }
        }
        ResizeFor(cut, imageWidth, imageHeight, final);
        m_output.CopyFrom(cut);
        return;
    }
    ResizeFor(working, imageWidth, imageHeight, final);
    m_output.CopyFrom(working);
}

} // namespace torvane
