/*
 * Resizes, flips and turns bitmaps for three nodes, each of which reads its parameters by index
 * and leaves its result in m_output. Scale turns a width and height meant for the full image into
 * a size for the bitmap at hand, so previews are reduced in proportion while a final run gets the
 * exact figures. Resize takes a percentage of the main image's size, which SetViewContext must
 * supply first; until then the input's own size serves. Its range selector also changes the
 * slider's limits and the meaning of one button. Flip and Rotate flips first and turns afterwards,
 * swapping width and height for quarter turns.
 */
#include "engine/nodes/GraphScaleNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeResize.h"
#include "platform/framework/PixelMemory.h"
#include "platform/imaging/KitOperations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace torvane {

// Scale ---------------------------------------------------------------------------------

CGraphRescale::CGraphRescale()
{
    // The AddParameter calls must stay in the order of the Param enum, whose values are used as
    // indexes everywhere else; likewise the selector's items follow the Mode enum.
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Scale Full Image to fit W and H. During the preview the image will be shown with relative "
                    u"dimensions to the (preview/full size) ratio.";
    m_keywords = u"resize";
    AddParameter(u"Constant Width|Constant Height|Fit Inside W and H|Crop into W and H|Scale to Exact W and H", 2, 0,
                 4, kParamSelector, 0);
    AddParameter(kResizeFilterItems, 0, 0, 17, kParamDropDown, 0);
    AddParameter(u"Width", 1250, 0, 8000, kParamInteger, 0);
    AddParameter(u"Height", 800, 0, 8000, kParamInteger, 0);
    // Pressed from the start: the first parameter change of a new node takes
    // the current full size.
    AddParameter(u"Set Current W and H", 1, 0, 1, kParamButton, 0);
    AddParameter(u"Transparent BG (Fit Inside)", 1, 0, 1, kParamOnOff, -7);
    AddParameter(u"BG color", 255, 0, 16777215, kParamColor, 9868167);
}

// Handles the two constant modes and the exact one, and leaves the others to Fit. The input is
// copied to m_output first because the resize works on m_output in place.
int CGraphRescale::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int mode = static_cast<int>(GetParamValue(kMode));
    const int filter = KitFilterForItem(static_cast<int>(GetParamValue(kFilter)));
    if (mode == kFitInside || mode == kCropInto) {
        Fit(*in, mode, filter);
        return 1;
    }
    const double wi = in->GetWidth();
    const double hi = in->GetHeight();
    const double wp = static_cast<int>(GetParamValue(kWidth));
    const double hp = static_cast<int>(GetParamValue(kHeight));
    const double wf = m_view.fullWidth;
    const double hf = m_view.fullHeight;
    const bool final = m_view.IsFinal();
    double w = wi;
    double h = hi;
    const double ratio = wi / hi;
    switch (mode) {
    case kConstantWidth:
        // In a preview the asked width is taken relative to the full image. With Width 1250, a
        // full width of 5000 and a 1000 x 800 preview, the factor is 0.25 and the result 250 x
        // 200. Without a full size the input's size stays.
        if (wf > 0) {
            w = std::trunc(wi * (wp / wf));
            h = std::trunc(hi * (wp / wf));
        }
        // The final size is set from the parameter itself: a product a hair under 1250 would be
        // truncated to 1249. The other side follows from the input's proportions.
        if (final) {
            w = wp;
            h = std::trunc(wp / ratio);
        }
        break;
    case kConstantHeight:
        if (hf > 0) {
            w = std::trunc(wi * (hp / hf));
            h = std::trunc(hi * (hp / hf));
        }
        if (final) {
            w = std::trunc(hp * ratio);
            h = hp;
        }
        break;
    // Each axis has its own factor here, so the proportions of the image may change.
    case kExact:
        if (wf > 0 && hf > 0) {
            w = std::trunc(wp / wf * wi);
            h = std::trunc(hp / hf * hi);
        }
        if (final) {
            w = wp;
            h = hp;
        }
        break;
    // An unknown mode passes the copied input on unchanged.
    default:
        return 1;
    }
    // Width and Height may be 0, and truncation can reach 0 on a small preview, hence AtLeastOne
    // on both sides.
    ResizeBitmapWithFilter(this, &m_output, AtLeastOne(w), AtLeastOne(h), filter);
    return 1;
}

// Works in two stages: the image is resized in proportion to tw x th, then centred on a canvas of
// cw x ch. Both sizes are worked out for the full image first and reduced for a preview
// afterwards.
void CGraphRescale::Fit(const CQuickBitmap& in, int mode, int filter)
{
    const double wi = in.GetWidth();
    const double hi = in.GetHeight();
    const double wp = static_cast<int>(GetParamValue(kWidth));
    const double hp = static_cast<int>(GetParamValue(kHeight));
    // Without a view context the input stands for the full image (the
    // aspect would otherwise be 0 / 0).
    const bool haveFull = m_view.fullWidth > 0 && m_view.fullHeight > 0;
    const double wf = haveFull ? m_view.fullWidth : wi;
    const double hf = haveFull ? m_view.fullHeight : hi;
    const double aspect = wf / hf;
    double tw = wp;
    double th = std::trunc(wp / aspect);
    // Starts from the full asked width and switches to the asked height if the result is too tall
    // to fit, or too short to fill. A 4000 x 3000 image into 1250 x 800 gives th = 937: Fit Inside
    // switches to 1066 x 800, while Crop keeps 1250 x 937 and loses the surplus rows on the
    // canvas.
    if (mode == kFitInside ? th > hp : th < hp) {
        tw = std::trunc(hp * aspect);
        th = hp;
    }
    double cw = wp;
    double ch = hp;
    // Brings image and canvas to the preview's scale. For a 1000 x 750 preview of that 4000 x 3000
    // image, 1066 x 800 becomes 266 x 200 and the 1250 x 800 canvas 312 x 200.
    if (!m_view.IsFinal()) {
        tw = std::trunc(tw * wi / wf);
        th = std::trunc(th * hi / hf);
        cw = std::trunc(wi * wp / wf);
        ch = std::trunc(hi * hp / hf);
    }
    ResizeBitmapWithFilter(this, &m_output, AtLeastOne(tw), AtLeastOne(th), filter);
    // Fit Inside with a transparent background needs no canvas, so the result keeps the fitted
    // size, which may be smaller than W x H on one side. Crop always goes on, as the canvas does
    // the cropping.
    if (mode == kFitInside && IsParamOn(kTransparent))
        return;
    // m_output is about to be rebuilt from these pixels, so they have to live in a bitmap of their
    // own.
    CQuickBitmap fitted;
    fitted.CopyFrom(m_output);
    m_output.FromBGRACentred(AtLeastOne(cw), AtLeastOne(ch), fitted.GetBits(), fitted.GetWidth(), fitted.GetHeight(),
                             static_cast<COLORREF>(GetParamValue(kBackground)), FALSE);
}

// Sets its own starting values, not the constructor's: the mode becomes Crop into W and H, where a
// new node has Fit Inside. The filter and the transparency switch are left alone.
void CGraphRescale::ResetParams()
{
    SetParamValue(kMode, kCropInto);
    SetParamValue(kWidth, 1250);
    SetParamValue(kHeight, 800);
    SetParamValue(kBackground, 0);
}

int CGraphRescale::OnButton(int index, int)
{
    if (index == kSetCurrent) {
        SetParamValue(kWidth, m_view.fullWidth);
        SetParamValue(kHeight, m_view.fullHeight);
    }
    return 1;
}

// Resize --------------------------------------------------------------------------------

CGraphResize::CGraphResize()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Resize the image by % of the main image.";
    m_keywords = u"scale resize";
    AddParameter(u"% of Main Image", 50, 10, 100, kParamSlider, 0);
    AddParameter(u"100% of Main Image ", 0, 0, 0, kParamButton, 0);
    AddParameter(u"50% of Main Image ", 0, 0, 0, kParamButton, 0);
    // The extra item lands at index 18, right after the shared filter items 0 to 17, and must
    // equal kTwoPassItem. A change in the number of shared items would shift it.
    AddParameter(CString(kResizeFilterItems) + u"|2 Pass Smooth", 0, 0, 18, kParamDropDown, 0);
    AddParameter(u"Range  10%-100%|Range 100%-200%|Range 100%-400%", 0, 0, 2, kParamSelector, 0);
}

int CGraphResize::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double, double,
                                 double, double, double scale)
{
    // Leaving before the first assignment keeps the sizes of the last complete call together.
    if (fullWidth == 0 || fullHeight == 0 || imageWidth == 0 || imageHeight == 0)
        return 0;
    m_mainWidth = imageWidth;
    m_mainHeight = imageHeight;
    m_fullWidth = fullWidth;
    m_fullHeight = fullHeight;
    m_scale = scale;
    return 1;
}

// The target size comes from the main image, not from the input: with a 1000 x 800 main image, 50%
// gives 500 x 400 whatever size an earlier node has passed in.
int CGraphResize::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    // The fraction is dropped, so 50.7 counts as 50, the same figure Draw shows.
    const double percent = std::trunc(GetParamValue(kPercent)) * 0.01;
    // Before any view context the input stands for the main image.
    const int mainWidth = m_mainWidth > 0 ? m_mainWidth : in->GetWidth();
    const int mainHeight = m_mainHeight > 0 ? m_mainHeight : in->GetHeight();
    const int width = AtLeastOne(mainWidth * percent);
    const int height = AtLeastOne(mainHeight * percent);
    const int item = static_cast<int>(GetParamValue(kFilter));
    // This item is no kit filter and must be caught before KitFilterForItem. It resamples straight
    // from the input, so the extra data is copied separately.
    if (item == kTwoPassItem) {
        m_output.ResizeFrom(*in, width, height);
        m_output.CopyExtraFrom(*in);
        return 1;
    }
    m_output.CopyFrom(*in);
    ResizeBitmapWithFilter(this, &m_output, width, height, KitFilterForItem(item));
    return 1;
}

int CGraphResize::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    CString caption;
    caption.Format(u"%d%%", static_cast<int>(GetParamValue(kPercent)));
    return DrawUnderName(*this, caption.GetString(), dc, offsetX, offsetY, currentId, zoom);
}

void CGraphResize::ResetParams()
{
    SetParamValue(kPercent, 50);
    SetParamValue(kFilter, 0);
}

// The second button's value depends on the range selector: 50, 200 or 400. These numbers must
// match the captions in kResizeRanges; the range check keeps the index within the table.
int CGraphResize::OnButton(int index, int)
{
    static constexpr int kHalfButtonValues[3] = {50, 200, 400};
    const int range = static_cast<int>(GetParamValue(kRange));
    if (index == kFull)
        SetParamValue(kPercent, 100);
    else if (index == kHalf && range >= 0 && range <= 2)
        SetParamValue(kPercent, kHalfButtonValues[range]);
    return 1;
}

namespace {

// One row per item of the range selector, in its order: the slider's limits and the second
// button's caption.
const struct {
    double min, max;
    const char16_t* caption;
} kResizeRanges[3] = {{10, 100, u"50% of Main Image"}, {100, 200, u"200% of Main Image"},
                      {100, 400, u"400% of Main Image"}};

} // namespace

// Extends the given limits to cover all three ranges, since OnParamChanged moves the slider's
// limits at run time. Limits of 10 and 100 become 10 and 400; wider ones stay.
void CGraphResize::WidenDeclaredRange(int index, double* min, double* max) const
{
    if (index != kPercent)
        return;
    for (const auto& range : kResizeRanges) {
        *min = std::min(*min, range.min);
        *max = std::max(*max, range.max);
    }
}

// Runs for a change of any parameter and applies the selected range each time, so it must give the
// same result when repeated.
int CGraphResize::OnParamChanged(int)
{
    const auto& kRanges = kResizeRanges;
    const int range = static_cast<int>(GetParamValue(kRange));
    if (range < 0 || range > 2)
        return 0;
    // Read before SetRange and written back after it, so the value does not depend on what
    // changing the limits does to it.
    const double old = std::trunc(GetParamValue(kPercent));
    GetParams().SetRange(kPercent, kRanges[range].min, kRanges[range].max);
    GetParams().SetText(kHalf, kRanges[range].caption);
    GetParams().SetValue(kPercent, old);
    return 0;
}

// Flip and Rotate ---------------------------------------------------------------------------

CGraphFlip::CGraphFlip()
{
    // The labels take up indexes 0 and 2, which is why the selectors are at 1 and 3.
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Flip and Rotate the incoming image";
    AddParameter(u"Flip", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"No Flip|Horizontal Flip|Vertical Flip", 0, 0, 2, kParamSelector, 0);
    AddParameter(u"Simple Rotate", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"No Rotation|Clockwise >>|Counter Clockwise <<|Upside Down", 0, 0, 3, kParamSelector, 0);
}

// The flip comes before the turn, and the order matters: a horizontal flip followed by a quarter
// turn differs from the same steps reversed. Rows are passed to the kit as w * 4 bytes, without
// padding.
int CGraphFlip::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const UINT w = static_cast<UINT>(m_output.GetWidth());
    const UINT h = static_cast<UINT>(m_output.GetHeight());
    switch (static_cast<int>(GetParamValue(kFlip))) {
    case 1: _is6_FlipHorizontalImage(m_output.GetBits(), w, h, 4, w * 4); break;
    case 2: _is6_FlipVerticalImage(m_output.GetBits(), h, w * 4); break;
    default: break;
    }
    // The kit turns top-down rows; ours run bottom-up, so a clockwise turn as
    // displayed is the kit's counter-clockwise one.
    static constexpr UINT kKitDegrees[4] = {0, 270, 90, 180};
    const int rotation = static_cast<int>(GetParamValue(kRotate));
    if (rotation < 1 || rotation > 3)
        return 1;
    // Widened before multiplying, because 40000 x 30000 pixels of 4 bytes exceed what 32 bits can
    // hold.
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    // Owned until handed over: a stop of the run throws out of the kit's loops.
    VsPixelBuffer turned(bytes);
    if (turned) {
        std::memcpy(turned.Data(), m_output.GetBits(), bytes);
        _is6_QuickRotateImageInPlace(turned.Data(), w, h, 4, kKitDegrees[rotation]);
    }
    // Quarter turns swap the sides, so 600 x 400 becomes 400 x 600; upside down keeps them.
    const bool across = rotation != 3;
    m_output.Attach(static_cast<BYTE*>(turned.Release()), static_cast<int>(across ? h : w),
                    static_cast<int>(across ? w : h));
    return 1;
}

int CGraphFlip::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Flip/Rot", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphFlip::ResetParams()
{
    SetParamValue(kFlip, 0);
    SetParamValue(kRotate, 0);
}

} // namespace torvane
