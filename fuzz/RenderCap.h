#pragma once
// For the targets whose readers render the objects they read: a render past
// a megapixel (counting the drop image's margin on every side, and the
// enlargement of painterly text), a bitmap layer or its enlarged working copy
// past two megapixels (a stored blank picture can be huge yet tiny in the
// file), lighting past 8 million light-pixels, a mask past 16 million samples,
// or one whose glow, shadow and bevel blurs reach so far that the direct
// Gaussian would take seconds under the sanitizers, ends the input as if the
// data were damaged (the target is about the reader); message boxes answer
// silently.

#include "fuzz/FuzzSupport.h"
#include "objects/DrawObject.h"
#include "objects/ObjectMask.h"
#include "objects/StageKernels.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace fuzz {

[[noreturn]] inline void RefuseRender()
{
    ++CappedRenders();
    AfxThrowMemoryException();
}

constexpr long long kMaxRenderPixels = 1 << 20;
constexpr double kMaxBlurTaps = double(1 << 27);
constexpr long long kMaxMaskSamples = 1 << 24;
constexpr double kMaxBitmapLayerPixels = double(1 << 21);
constexpr double kMaxLitPixels = double(1 << 23);

inline void LimitRenderSize()
{
    static const bool installed = [] {
        CDrawObject::SetRenderObserver([](const CDrawObject& object, int) {
            const CRect box = object.GetOuterRect();
            const long long margin = object.DropType ? DropImageMarginOf(object.DropImageMargin) : 0;
            const long long width = box.Width() + 2 * margin, height = box.Height() + 2 * margin;
            if (width * height > kMaxRenderPixels) RefuseRender();
            // Painterly text is painted enlarged.
            const double npr = object.UsesNPR() ? object.GetTextNPRScale() : 1.0;
            if (!(double(width * height) * npr * npr <= double(kMaxRenderPixels))) RefuseRender();
            // The bitmap layer is resampled to the object whole, and enlarged first when both factors exceed 1.
            const double sx = std::fabs(object.BitmapWidthScale), sy = std::fabs(object.BitmapHeightScale);
            const double working = sx > 1 && sy > 1 ? double(box.Width()) * sx * double(box.Height()) * sy : 0;
            if (!object.Bitmap.IsEmpty() &&
                !(double(object.Bitmap.GetWidth()) * object.Bitmap.GetHeight() <= kMaxBitmapLayerPixels &&
                  working <= kMaxBitmapLayerPixels))
                RefuseRender();
            // Every light is worked out at every pixel.
            if (!(double(width * height) * object.GetLightCount() <= kMaxLitPixels)) RefuseRender();
            // Masks are drawn supersampled; a damaged edge mode asks for up to 16 × 16 samples a pixel.
            const int w = object.GetOuterWidth(), h = object.GetOuterHeight();
            const double lineHeight = object.IsPolynomeText() ? object.GetTextLineHeight() : -1;
            const int samples = std::max({MaskSupersampling(MaskBuilder::Bezier, w, h, object.EdgeMode, -1),
                                          MaskSupersampling(MaskBuilder::Ball, w, h, object.EdgeMode, -1),
                                          MaskSupersampling(MaskBuilder::NodePath, w, h, object.EdgeMode, lineHeight)});
            if (!(double(w) * h * samples * samples <= double(kMaxMaskSamples))) RefuseRender();
            // Kernel taps of the widest glow (size / 20), of the shadow blur and of the bevel's
            // height field (width / 3), all ±3 sigma.
            const double reach = 6.0 * std::max(1, object.RenderScale) *
                                 (std::fabs(double(object.OutlineSize)) / 20.0 + std::fabs(object.DropWidthD) +
                                  std::fabs(double(object.BevelWidth)) / 3.0);
            if (!(double(width * height) * (1.0 + reach) <= kMaxBlurTaps)) RefuseRender();
        });
        return true;
    }();
    (void)installed;
}

inline void CapRendersAndSilenceMessages()
{
    LimitRenderSize();
    static const bool silenced = [] {
        VsSetMessageBoxHandler([](const CString&, const CString&, UINT type) { return VsDefaultMessageBoxAnswer(type); });
        return true;
    }();
    (void)silenced;
}

} // namespace fuzz
