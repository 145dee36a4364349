// Texture mapping and feathering stages of the render. A still texture is
// laid over the fill through scale, two axis angles, a tiling shift and an
// optional perspective tilt of the texture plane, sampled bilinearly with
// wrap-around; animated frames are tiled or stretched. Each texel is mixed
// into the pixel by Color Fill (or colours it through Grain), and may cut
// into the mask. Feathering softens the mask with a Gaussian blur.

#include "objects/DrawObject.h"
#include "objects/RenderPass.h"
#include "platform/framework/Constants.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GaussianBlur.h"
#include "raster/GenericFilter.h"
#include "raster/ProductTable.h"
#include "raster/TwoPassData.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Enlarged or stretched copies of textures larger than this keep their size.
constexpr unsigned long long kMaxCopyBytes = 1ull << 30;
// Texel coordinates beyond this are not finite in any useful sense; they sample texel 0.
constexpr double kCoordinateLimit = 4e15;

// The colour mix every texture stage ends with. Pixels are B, G, R, A;
// texels R, G, B.
struct TextureMix {
    int amount;  // Color Fill, 0..255
    bool grain;
    bool towardsBack;  // F-B
    BYTE back[3];      // BackColor as B, G, R

    TextureMix(const CDrawObject& o)
        : amount(std::clamp(o.ColorFill, 0, 255)), grain(o.Grain != 0), towardsBack(o.FB != 0),
          back{GetBValue(o.BackColor), GetGValue(o.BackColor), GetRValue(o.BackColor)}
    {
    }

    static int Luminance(const BYTE* texel) { return (texel[0] + texel[1] + texel[2]) / 3; }

    BYTE Cut(BYTE mask, const BYTE* texel) const
    {
        return BYTE(std::max(int(mask) - ((Luminance(texel) * amount) >> 8), 0));
    }

    void Mix(BYTE* pixel, const BYTE* texel) const
    {
        if (grain) {
            const int g = Luminance(texel) * amount / 255;
            for (int i = 0; i < 3; ++i) {
                pixel[i] = towardsBack ? BYTE((pixel[i] * (255 - g) + g * back[i]) >> 8)
                                       : BYTE(255 - ((255 - pixel[i]) * (255 - g)) / 255);
            }
            return;
        }
        const BYTE colour[3] = {texel[2], texel[1], texel[0]};
        for (int i = 0; i < 3; ++i) pixel[i] = BYTE(ProductTable[colour[i]][amount] + ProductTable[pixel[i]][255 - amount]);
    }
};

// A picture of bytesPerPixel bytes a pixel, either the caller's or an owned copy.
struct Picture {
    const BYTE* pixels = nullptr;
    int width = 0;
    int height = 0;
    VsPixelBuffer copy;
};

// Resamples the picture to width × height (two-pass bilinear) unless it has
// that size already, the size is empty or the copy would be too large.
template <class Data>
void ResizePicture(Picture& picture, long long width, long long height)
{
    constexpr int channels = Data::Channels;
    if (width < 1 || height < 1 || (width == picture.width && height == picture.height)) return;
    if (picture.width < 1 || picture.height < 1) return;
    const unsigned long long bytes = (unsigned long long)width * (unsigned long long)height * channels;
    if (bytes > kMaxCopyBytes) return;
    VsPixelBuffer target{size_t(bytes)};
    if (!target) AfxThrowMemoryException();
    if (!C2PassScale<CBilinearFilter, Data>().Scale(picture.pixels, UINT(picture.width), UINT(picture.height),
                                                    target.Data(), UINT(width), UINT(height)))
        return;
    picture.copy = std::move(target);
    picture.pixels = picture.copy.Data();
    picture.width = int(width);
    picture.height = int(height);
}

// The factor textures and frames are enlarged by: RenderScale under the texture-scale flag, else 1.
int TextureScale(const CDrawObject& o)
{
    return o.RenderScale >= 2 && o.RenderFlags[RENDER_FLAG_TEXTURE_SCALE] ? o.RenderScale : 1;
}

// Texel column or row of a coordinate: (floor + phase) mod size and its
// successor, with the fraction between them.
struct Tap {
    int first;
    int second;
    double fraction;
};

// Reduces whole + phase into 0..size-1. Near the texture (the usual case) a
// multiplication by the reciprocal finds the tile; far away fmod stays exact.
Tap WrapTap(double coordinate, double phase, int size, double inverseSize)
{
    double whole = std::floor(coordinate);
    double fraction = coordinate - whole;
    if (!(std::fabs(whole) < kCoordinateLimit)) {
        whole = 0;
        fraction = 0;
    }
    const double v = whole + phase;
    double r;
    if (std::fabs(v) < 2147483648.0) {
        r = v - std::floor(v * inverseSize) * size;
        if (r < 0) r += size;
        if (r >= size) r -= size;
    } else {
        r = std::fmod(v, double(size));
        if (r < 0) r += size;
    }
    const int i = int(r);
    return {i, i + 1 == size ? 0 : i + 1, fraction};
}

// Which way the texture plane tilts: u and v of image position (x, y).
void TiltCoordinates(double angle, double x, double y, int w, int h, double& u, double& v)
{
    const double fx = x / w, fy = y / h;
    if (angle > 0 && angle < 90) {
        u = fx, v = 1 - fy;
    } else if (angle >= 90 && angle <= 180) {
        u = fx, v = fy;
    } else if (angle > 180 && angle < 270) {
        u = 1 - fx, v = fy;
    } else {
        u = 1 - fx, v = 1 - fy;
    }
}
}  // namespace

void CDrawObject::ApplyStillTexture(const BYTE* texture, int width, int height, int textureTransp, BYTE* mask)
{
    if (RenderedImage.IsEmpty() || RenderedImage.GetHeight() == 0 || !texture || width < 1 || height < 1) return;
    const int w = RenderedImage.GetWidth(), h = RenderedImage.GetHeight();
    Picture picture{texture, width, height, {}};
    const int scale = TextureScale(*this);
    if (scale > 1) ResizePicture<CDataRGB_UBYTE>(picture, (long long)width * scale, (long long)height * scale);
    const int tw = picture.width, th = picture.height;

    if (TextureScaleX == 0) TextureScaleX = 0.001;
    if (TextureScaleY == 0) TextureScaleY = 0.001;
    if (TextureDepthAngle < 0) TextureDepthAngle = 0;
    const double depthAngle = TextureDepthAngle;
    const float c1 = float(std::cos((360 - TextureAngleX) * kObjectAnglePi / 180));
    const float s1 = float(std::sin((360 - TextureAngleX) * kObjectAnglePi / 180));
    const float c2 = float(std::cos(TextureAngleY * kObjectAnglePi / 180));
    const float s2 = float(std::sin(TextureAngleY * kObjectAnglePi / 180));
    double tilt = std::fmod(std::trunc(depthAngle + 90), 90.0);
    if ((depthAngle >= 0 && depthAngle < 90) || (depthAngle >= 180 && depthAngle < 270)) tilt = 90 - tilt;
    const float c3 = float(std::cos(tilt * kObjectAnglePi / 180));
    const float s3 = float(std::sin(tilt * kObjectAnglePi / 180));

    const double sx = std::fabs(TextureScaleX), sy = std::fabs(TextureScaleY);
    long long phx = (long long)tw - TextureShiftX;
    if (phx < 0) phx += tw;
    long long phy = (long long)th - TextureShiftY;
    if (phy < 0) phy += th;
    const long long ux = w / 2 - (w - tw) / 2 + (long long)TextureShiftX;
    const long long uy = h / 2 - (h - th) / 2 + (long long)TextureShiftY;
    const double px0 = (ux - c1 * ux - s1 * uy) / sx;
    const double py0 = (s2 * ux + uy - c2 * uy) / sy;
    const bool tilted = TextureDepth != 1.0;
    const bool turned = TextureAngleX != 0 || TextureAngleY != 0;
    const double centreX = double(TextureShiftX) + w / 2, centreY = double(TextureShiftY) + h / 2;

    const TextureMix mix(*this);
    const bool cut = textureTransp != 0 && mask;
    const size_t stride = size_t(tw) * 3;
    const double inverseW = 1.0 / tw, inverseH = 1.0 / th;
    // Without tilt or turn a column's texel column is the same in every row.
    const bool separable = !tilted && !turned;
    std::vector<Tap> columns;
    if (separable) {
        columns.resize(size_t(w));
        for (int x = 0; x < w; ++x) columns[size_t(x)] = WrapTap(x / sx, double(phx), tw, inverseW);
    }
    BYTE* bits = RenderedImage.GetBits();
    // Rows are independent: bands of them run on the worker pool.
    CWorkerPool::Shared().ForBands(size_t(h), CWorkerPool::RowsPerBand(size_t(w) * 4), [&](size_t first,
                                                                                          size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            BYTE* pixel = bits + size_t(h - 1 - y) * size_t(w) * 4;
            BYTE* maskRow = mask ? mask + size_t(y) * size_t(w) : nullptr;
            const Tap rowTap = separable ? WrapTap(y / sy, double(phy), th, inverseH) : Tap{};
            for (int x = 0; x < w; ++x, pixel += 4) {
                Tap column, row;
                if (separable) {
                    column = columns[size_t(x)];
                    row = rowTap;
                } else {
                    double X = x, Y = y;
                    if (tilted) {
                        double u = 0, v = 0;
                        TiltCoordinates(depthAngle, x, y, w, h, u, v);
                        const double q = 1 / (1 - (c3 * u + s3 * v) * (1 - TextureDepth));
                        X = (x - centreX) * q;
                        Y = (y - centreY) * q;
                    }
                    X /= sx;
                    Y /= sy;
                    if (turned) {
                        const double turnedX = c1 * X + s1 * Y + px0;
                        Y = c2 * Y - s2 * X + py0;
                        X = turnedX;
                    }
                    column = WrapTap(X, double(phx), tw, inverseW);
                    row = WrapTap(Y, double(phy), th, inverseH);
                }
                const BYTE* r0 = picture.pixels + size_t(row.first) * stride;
                const BYTE* r1 = picture.pixels + size_t(row.second) * stride;
                const BYTE* t00 = r0 + size_t(column.first) * 3;
                const BYTE* t01 = r0 + size_t(column.second) * 3;
                const BYTE* t10 = r1 + size_t(column.first) * 3;
                const BYTE* t11 = r1 + size_t(column.second) * 3;
                const double fx = column.fraction, fy = row.fraction;
                const double w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy, w11 = fx * fy;
                BYTE texel[3];
                for (int c = 0; c < 3; ++c) texel[c] = BYTE(w00 * t00[c] + w01 * t01[c] + w10 * t10[c] + w11 * t11[c]);
                if (cut) maskRow[x] = mix.Cut(maskRow[x], texel);
                mix.Mix(pixel, texel);
            }
        }
    });
}

void CDrawObject::ApplyFrameTexture24(const BYTE* frame, int width, int height, int textureTransp, BYTE* mask)
{
    if (RenderedImage.IsEmpty() || RenderedImage.GetHeight() == 0 || !frame || width < 1 || height < 1) return;
    const int w = RenderedImage.GetWidth(), h = RenderedImage.GetHeight();
    Picture picture{frame, width, height, {}};
    const int scale = TextureScale(*this);
    if (FBF_stretchy) {
        // Stretched over the inner box.
        const long long border = 2LL * Box.Border;
        ResizePicture<CDataRGB_UBYTE>(picture, (w - border) * scale, (h - border) * scale);
    } else if (scale > 1) {
        ResizePicture<CDataRGB_UBYTE>(picture, (long long)width * scale, (long long)height * scale);
    }
    const TextureMix mix(*this);
    const bool cut = textureTransp != 0 && mask;
    BYTE* bits = RenderedImage.GetBits();
    for (int y = 0; y < h; ++y) {
        BYTE* pixel = bits + size_t(h - 1 - y) * size_t(w) * 4;
        const BYTE* texels = picture.pixels + size_t(y % picture.height) * size_t(picture.width) * 3;
        BYTE* maskRow = mask ? mask + size_t(y) * size_t(w) : nullptr;
        for (int x = 0; x < w; ++x, pixel += 4) {
            const BYTE* texel = texels + size_t(x % picture.width) * 3;
            if (cut) maskRow[x] = mix.Cut(maskRow[x], texel);
            mix.Mix(pixel, texel);
        }
    }
}

void CDrawObject::ApplyFrameTexture32(const BYTE* frame, int width, int height, BYTE* mask)
{
    if (RenderedImage.IsEmpty() || RenderedImage.GetHeight() == 0 || !frame || width < 1 || height < 1) return;
    const int w = RenderedImage.GetWidth(), h = RenderedImage.GetHeight();
    Picture picture{frame, width, height, {}};
    const int scale = TextureScale(*this);
    if (FBF_stretchy)
        ResizePicture<CDataRGBA_UBYTE>(picture, (long long)w * scale, (long long)h * scale);
    else if (scale > 1)
        ResizePicture<CDataRGBA_UBYTE>(picture, (long long)width * scale, (long long)height * scale);
    const TextureMix mix(*this);
    const bool premultiply = FBFPremultiplied == 1;
    BYTE* bits = RenderedImage.GetBits();
    for (int y = 0; y < h; ++y) {
        BYTE* pixel = bits + size_t(h - 1 - y) * size_t(w) * 4;
        const BYTE* texels = picture.pixels + size_t(y % picture.height) * size_t(picture.width) * 4;
        BYTE* maskRow = mask ? mask + size_t(y) * size_t(w) : nullptr;
        for (int x = 0; x < w; ++x, pixel += 4) {
            const BYTE* source = texels + size_t(x % picture.width) * 4;
            const int alpha = source[3];
            BYTE texel[3] = {source[0], source[1], source[2]};
            if (premultiply) {
                for (BYTE& c : texel) c = BYTE(c * alpha / 255);
            }
            const BYTE coverage = BYTE(std::min(alpha * (maskRow ? maskRow[x] : 255) / 255, 255));
            if (maskRow) maskRow[x] = coverage;
            pixel[3] = coverage;
            mix.Mix(pixel, texel);
        }
    }
}

void CDrawObject::ApplyFeather(BYTE* mask)
{
    if (BevelIntensity == 0 || !mask || RenderedImage.IsEmpty()) return;
    const int w = RenderedImage.GetWidth(), h = RenderedImage.GetHeight();
    const size_t bytes = size_t(w) * size_t(h);
    VsPixelBuffer blurred(bytes);
    if (!blurred) AfxThrowMemoryException();
    std::memcpy(blurred.Data(), mask, bytes);
    GaussianBlur blur;
    blur.SetProfile(0);
    blur.Apply(blurred.Data(), w, h, RenderScale * std::max(BevelWidth / 3.0, 1.0), 0);
    if (BevelIntensity == 100) {
        std::memcpy(mask, blurred.Data(), bytes);
        return;
    }
    const double share = (100 - BevelIntensity) / 200.0;
    const BYTE* b = blurred.Data();
    for (size_t i = 0; i < bytes; ++i) mask[i] = BYTE(std::clamp(std::trunc(b[i] + mask[i] * share), 0.0, 255.0));
}
