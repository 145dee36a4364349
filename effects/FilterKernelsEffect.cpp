// The Tweak effect filters: Ebossed, Oil Emboss and Aged Photo.

#include "effects/FilterKernels.h"

#include "platform/framework/Constants.h"
#include "platform/framework/Random.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using F = CFilterPixel;

// Light from the lower left of the red channel (rows are counted from the
// bottom of the picture), blended with the original.
void Ebossed(F& f)
{
    static const int kAhead[9] = {0, 0, 0, 0, 1, 1, 0, 1, 1};
    static const int kBehind[9] = {1, 1, 0, 1, 1, 0, 0, 0, 0};
    const int a = f.Convolve3x3(F::kRed, kAhead, 4);
    const int b = f.Convolve3x3(F::kRed, kBehind, 4);
    const int e = ((a - b) * (f.GetParam(0) + 1)) / 20;
    const int g = e + 2 * f.GetParam(1) - 255;
    const int original = f.GetParam(2);
    for (int c = 0; c < 3; ++c)
        f.PutChannel(c, int(float(255 - original) / 255.0f * float(g) + float(original) / 255.0f * float(f.Src(c))));
}

void OilEmboss(F& f)
{
    static const int kVertical[9] = {0, 2, 0, 0, 0, 0, 0, -2, 0};
    static const int kHorizontal[9] = {0, 0, 0, 2, 0, -2, 0, 0, 0};
    const int v = f.Convolve3x3(F::kRed, kVertical, 1);
    const int h = f.Convolve3x3(F::kRed, kHorizontal, 1);
    const int edge = 2 * std::abs(v) + 2 * std::abs(h);
    const int lv = int(f.GetParam(0) * (-2 * v) / 256.0 + v);
    const int lh = int(f.GetParam(1) * (-2 * h) / 256.0 + h);
    const int grey = f.Grey();
    for (int c = 0; c < 3; ++c) {
        const int value = f.Src(c);
        const int q = grey / 2 - int(f.GetParam(2 + RgbOrder(c)) * 0.3125 - 20.0) + edge;
        const int angle = q == 0 && value == 0 ? 0 : int(std::atan2(double(value), double(q)) * 512 / kPi);
        const int sum = lv + lh + 40 - value + angle;
        f.PutChannel(c, int(sum * 192 / 256.0 + value));
    }
}

int Draw(int half)
{
    return int(VsRand() / 32767.0 * 2 * half + 0.5) - half;
}

// Dust on every pixel, vertical scratches repeating every 255 columns (drawn
// on row 0, so the row order of the loop matters), desaturation and a fade
// toward the corners.
void AgedPhoto(F& f)
{
    const int x = f.X(), y = f.Y(), W = f.Width(), H = f.Height();
    f.Dust() = Draw(f.GetParam(1) / 2);
    const int col = x % CFilterPixel::kScratchColumns;
    if (y == 0 && x < CFilterPixel::kScratchColumns) f.Scratch(col) = Draw(f.GetParam(0) / 2);
    const int scratch = f.Scratch(col);

    const int64_t D = int64_t(std::sqrt(double(W) * W + double(H) * H) * 0.5);
    const double dx = x - W / 2, dy = y - H / 2;
    const int64_t r = int64_t(std::sqrt(dx * dx + dy * dy));
    // A picture whose half-diagonal is under 4 pixels has no room to fade.
    // The product is taken in 64 bits: it passes 2^31 on large pictures.
    const int64_t den = D * D / 12;
    auto fade = [&](int strength) { return den ? int(strength * r * r / den) : 0; };

    const float t = float(f.GetParam(2)) / 255.0f, u = float(255 - f.GetParam(2)) / 255.0f;
    const int grey = f.Grey();
    const int loss = f.Dust() + scratch;
    const int r0 = f.Src(F::kRed), g0 = f.Src(F::kGreen), b0 = f.Src(F::kBlue);
    f.PutChannel(F::kRed, int(t * float(grey + 30) + u * float(r0)) - loss + fade(f.GetParam(3)));
    f.PutChannel(F::kGreen, int(u * float(g0) + t * float(grey)) - loss + fade(f.GetParam(4)));
    f.PutChannel(F::kBlue, int(t * float(grey - 30) + u * float(b0)) - loss + fade(f.GetParam(5)));
}

} // namespace

FilterImageRunner EffectFilterRunner(int index)
{
    switch (index) {
    case 10: return RunFilterKernel<Ebossed>;
    case 11: return RunFilterKernel<OilEmboss>;
    case 12: return RunFilterKernel<AgedPhoto>;
    default: return nullptr;
    }
}
