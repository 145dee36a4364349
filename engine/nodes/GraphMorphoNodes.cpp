/*
 * Holds five filters that share one course: the constructor sets up the parameters in the order of
 * the header's enum, and Process copies the input into m_output, returns 0 if that fails, then
 * rewrites the copy in place. The first two scale their pixel sizes by m_view.scale, so a zoomed
 * preview resembles the full render. Thinning and the distance field first reduce the picture to a
 * two-valued mask, while the bevel spreads distances inward from black pixels. Drawing only picks
 * a caption and hands it to shared helpers.
 */
#include "engine/nodes/GraphMorphoNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/AnisotropicSmoothing.h"
#include "engine/imaging/DistanceTransform.h"
#include "engine/imaging/FloatImg.h"
#include "engine/imaging/QuickBitmap8.h"
#include "engine/nodes/NodeDrawNames.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "engine/nodes/NodeResize.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace torvane {

namespace {

// The imaging kit's bicubic filter.
constexpr int kBicubicFilter = 17;

} // namespace

// Morpho Erode/Dilate ------------------------------------------------------------------------

CGraphMorpho::CGraphMorpho()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Simple rectgangular Erode and Dilate functions";
    AddParameter(u"Erode|Dilate", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Element Size", 10, 0, 100, kParamSlider, 0);
}

int CGraphMorpho::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The element shrinks with the view: size 10 at scale 0.5 gives 5 pixels. Size 0 is lifted to
    // 1, and an element of 1 changes nothing, so the copied input is returned without the round
    // trip through floats.
    const unsigned n = static_cast<unsigned>(std::max(1, WholePixels(ParamWithin(*this, kSize, 0, 100) * m_view.scale)));
    if (n == 1)
        return 1;
    CFloatImg image;
    image.FromBGRA(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight());
    if (ParamItem(*this, kMode, kDilate) == kDilate)
        image.Dilate(n, n, 1);
    else
        image.Erode(n, n, 1);
    image.ToBGRA(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight());
    return 1;
}

int CGraphMorpho::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    const bool dilate = ParamItem(*this, kMode, kDilate) == kDilate;
    return DrawCaptionThenRename(*this, dilate ? u"Dilate" : u"Erode", u"Basic Morphological Functions", dc, offsetX,
                                 offsetY, currentId, zoom);
}

void CGraphMorpho::ResetParams()
{
    // Reset makes the node neutral instead of restoring the constructor's size of 10: size 0 ends
    // as a one-pixel element, for which Process returns the plain copy.
    SetParamValue(kMode, 0);
    SetParamValue(kSize, 0);
}

// Shrink / Expand --------------------------------------------------------------------------------

CGraphThinExpand::CGraphThinExpand()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Shrink or Expand mask or any single channel. Shrink will contract white, Expand will expand it";
    AddParameter(u"Expand Black|Shrink Black", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Pixels", 2, 0, 30, kParamSlider, 0);
}

int CGraphThinExpand::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // With 0 pixels the copy passes through with its colours, because the spreading of byte 0 at
    // the end is skipped too.
    const int n = WholePixels(ParamWithin(*this, kPixels, 0, 30) * m_view.scale);
    if (n <= 0)
        return 1;
    const int w = m_output.GetWidth();
    const int h = m_output.GetHeight();
    CAnisotropicSmoothing disc;
    // Channel 1 is byte 0 alone. Expanding black is a disc minimum.
    if (ParamItem(*this, kMode, kShrinkBlack) == kShrinkBlack)
        disc.Expand(m_output.GetBits(), w, h, n, 1, 4);
    else
        disc.Thin(m_output.GetBits(), w, h, n, 1, 4);
    // The disc worked on byte 0 alone, so its result is repeated in the other two colour bytes to
    // give a grey mask. Byte 3 is not written here.
    ForEachRow(m_output, [](BYTE* row, int width) {
        for (int x = 0; x < width; ++x, row += 4)
            row[1] = row[2] = row[0];
    });
    return 1;
}

int CGraphThinExpand::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    const bool shrink = ParamItem(*this, kMode, kShrinkBlack) == kShrinkBlack;
    return DrawRenamed(*this, shrink ? u"Shrink" : u"Expand", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphThinExpand::ResetParams()
{
    SetParamValue(kMode, 0);
    SetParamValue(kPixels, 0);
}

// Skeleton ------------------------------------------------------------------------------------------

void ThinZhangSuen(BYTE* plane, int width, int height)
{
    // Below 3 rows or columns no pixel has all eight neighbours, and with a height under 2 the
    // cast of height - 2 to size_t would wrap to a huge row count.
    if (!plane || width < 3 || height < 3)
        return;
    const size_t w = static_cast<size_t>(width);
    std::vector<BYTE> before(w * static_cast<size_t>(height));
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t rows = CWorkerPool::RowsPerBand(w * 8);
    // Pixels are only ever cleared, so the loop must end; it stops after a full pass in which
    // neither of the two steps removed a pixel.
    for (bool removedAny = true; removedAny;) {
        removedAny = false;
        for (int step = 0; step < 2; ++step) {
            // Decisions read this snapshot while clearing goes to plane. Testing plane itself
            // would make the result depend on the visiting order and on how the pool splits the
            // rows.
            std::memcpy(before.data(), plane, before.size());
            // Atomic because several bands may set it at once; each band gathers its own plain
            // flag first and touches this one at most once.
            std::atomic<bool> removed{false};
            pool.ForBands(static_cast<size_t>(height - 2), rows, [&](size_t first, size_t last) {
                bool any = false;
                // Bands count from 0 over height - 2 rows, so adding 1 skips the top border row
                // and stops before the bottom one.
                for (size_t y = first + 1; y < last + 1; ++y)
                    for (size_t x = 1; x + 1 < w; ++x) {
                        const BYTE* c = before.data() + y * w + x;
                        if (!*c)
                            continue;
                        // Neighbours run clockwise from the pixel above (p2) to the one above left
                        // (p9). The width is unsigned and is cast before it is negated to give a
                        // signed offset. The sums below need cells of exactly 0 or 1.
                        const int p2 = c[-static_cast<ptrdiff_t>(w)], p3 = c[1 - static_cast<ptrdiff_t>(w)],
                                  p4 = c[1], p5 = c[w + 1], p6 = c[w], p7 = c[w - 1], p8 = c[-1],
                                  p9 = c[-1 - static_cast<ptrdiff_t>(w)];
                        const int b = p2 + p3 + p4 + p5 + p6 + p7 + p8 + p9;
                        // Fewer than two neighbours means a lone pixel or the end of a line, which
                        // must stay or lines would shorten away. Seven or eight mean the pixel
                        // lies inside the shape or in a shallow notch.
                        if (b < 2 || b > 6)
                            continue;
                        // Counts the changes from 0 to 1 around the ring. Exactly one means the
                        // neighbours form a single run, so clearing the pixel does not split them.
                        // In a vertical line one pixel wide, p2 and p6 give 2 and the pixel stays.
                        const int a = (!p2 && p3) + (!p3 && p4) + (!p4 && p5) + (!p5 && p6) + (!p6 && p7) +
                                      (!p7 && p8) + (!p8 && p9) + (!p9 && p2);
                        if (a != 1)
                            continue;
                        // Step 0 takes pixels open to the right or below, or both above and left;
                        // step 1 mirrors this. Peeling both sides at once would erase a line two
                        // pixels wide. In a vertical one, step 0 clears the right column (p4 is 0)
                        // and keeps the left, where p2 * p4 * p6 is 1.
                        const bool clear = step == 0 ? (p2 * p4 * p6 == 0 && p4 * p6 * p8 == 0)
                                                     : (p2 * p4 * p8 == 0 && p2 * p6 * p8 == 0);
                        if (clear) {
                            plane[y * w + x] = 0;
                            any = true;
                        }
                    }
                if (any)
                    removed = true;
            });
            removedAny = removedAny || removed;
        }
    }
}

CGraphThining::CGraphThining()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Thin black on white patterns into the skeleton. This is computational expensive process so the "
                    u"Limits will size down the image to the 'Max. Calc Size' first, calculate, then resize back. The "
                    u"resizing can be bypassed by setting 'Max. Calc Size' to 0, but then final export may take a very "
                    u"long time. ";
    m_keywords = u"thinning";
    // Labels take up an index as well, which is why the size limit is parameter 3 and not 1.
    AddParameter(u"Method", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Zhang-Suen", 0, 0, 0, kParamSelector, 0);
    AddParameter(u"Limits", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Max. Calc Size", 600, 0, 1200, kParamInteger, 0);
    AddParameter(u"Threshold", 128, 0, 255, kParamSlider, 0);
    AddParameter(u"Thin Black Patterns|Thin White Patterns", 0, 0, 1, kParamSelector, 0);
}

int CGraphThining::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    const int m = WholePixels(ParamWithin(*this, kMaxSize, 0, 1200));
    int workW = w, workH = h;
    // Only pictures whose longer side exceeds the limit are reduced, and 0 switches the limit off.
    // For 1920 × 1080 and 600 the working size is 600 × 337, the fraction being cut.
    if (m > 0 && m < std::max(w, h)) {
        const double aspect = static_cast<double>(w) / h;
        if (w > h) {
            workW = m;
            workH = static_cast<int>(m / aspect);
        } else {
            workW = static_cast<int>(m * aspect);
            workH = m;
        }
        // A sliver of a picture keeps its size rather than vanish.
        if (workW < 1 || workH < 1) {
            workW = w;
            workH = h;
        }
    }
    if (workW != w || workH != h)
        ResizeBitmapWithFilter(this, &m_output, workW, workH, kBicubicFilter);
    m_working = SIZE{m_output.GetWidth(), m_output.GetHeight()};
    // The size is read back from the bitmap instead of taken from workW and workH, so the plane
    // and both loops fit the real buffer.
    const int pw = m_output.GetWidth();
    const int ph = m_output.GetHeight();
    const int threshold = static_cast<int>(ParamWithin(*this, kThreshold, 0, 255));
    const bool white = ParamItem(*this, kPattern, kThinWhite) == kThinWhite;
    std::vector<BYTE> plane(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    const BYTE* bits = m_output.GetBits();
    for (size_t i = 0; i < plane.size(); ++i) {
        const int v = (bits[i * 4] + bits[i * 4 + 1] + bits[i * 4 + 2]) / 3;
        // Stores the 1 or 0 that the thinning needs. Raising the threshold admits more pixels in
        // both modes: at 128, white patterns start at a mean of 127 and black ones end at 127.
        plane[i] = white ? v >= 255 - threshold : v < threshold;
    }
    ThinZhangSuen(plane.data(), pw, ph);
    // The skeleton in the opposite tone of the patterns.
    const BYTE foreground = white ? 0 : 255;
    BYTE* out = m_output.GetBits();
    for (size_t i = 0; i < plane.size(); ++i)
        out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = plane[i] ? foreground : static_cast<BYTE>(255 - foreground);
    // Back to the input's size. The bicubic filter blends neighbours, so a picture that was
    // reduced returns with greys between the two tones.
    if (pw != w || ph != h)
        ResizeBitmapWithFilter(this, &m_output, w, h, kBicubicFilter);
    return 1;
}

void CGraphThining::ResetParams()
{
    SetParamValue(kMethod, 0);
    // A limit of 0 means that thinning after a reset runs at full size, however large the picture.
    SetParamValue(kMaxSize, 0);
    SetParamValue(kThreshold, 0);
    SetParamValue(kPattern, 0);
}

// Distance Field ---------------------------------------------------------------------------------

CGraphDistance::CGraphDistance()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Calculates Distance Field from a threshold value";
    AddParameter(u"Threshold", 128, 0, 255, kParamSlider, 0);
    AddParameter(u"Inverse Input", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Signed Field", 0, 0, 1, kParamOnOff, 0);
}

int CGraphDistance::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    const double threshold = ParamWithin(*this, kThreshold, 0, 255);
    const bool inverse = ParamOn(*this, kInverse);
    CQuickBitmap8 mask;
    mask.Create(w, h);
    const BYTE* bits = in->GetBits();
    BYTE* m = mask.GetBits();
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // One index walks both bitmaps, which relies on rows without padding: 4 bytes a pixel in the
    // input, 1 in the mask.
    for (size_t i = 0; i < count; ++i) {
        const int v = static_cast<int>((bits[i * 4] + bits[i * 4 + 1] + bits[i * 4 + 2]) * 0.3333333333333333);
        // Inversion flips the test, not the picture: at threshold 128 a mean of 128 gives 255, and
        // 0 when inverted.
        m[i] = (v >= threshold) != inverse ? 255 : 0;
    }
    DistanceTransform field;
    field.Init(&mask, 255);
    field.Compute(0);
    if (!ParamOn(*this, kSigned)) {
        field.Render(&m_output, DistanceTransform::kPlain);
        return 1;
    }
    // The signed field is drawn in two halves into the same m_output. One field object serves
    // both, so the inside half is rendered before Compute(1) runs.
    field.Render(&m_output, DistanceTransform::kSignedInside);
    field.Compute(1);
    field.Render(&m_output, DistanceTransform::kSignedOutside);
    return 1;
}

int CGraphDistance::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawRenamed(*this, u"Distance", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphDistance::ResetParams()
{
    SetParamValue(kThreshold, 128);
    SetParamValue(kInverse, 0);
}

// Shape Burst ---------------------------------------------------------------------------------------

CGraphShapeBurst::CGraphShapeBurst()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Adds bevel to the BW image";
}

int CGraphShapeBurst::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<int> value(count);
    const BYTE* bits = in->GetBits();
    // White starts at 255 * 41 / 10 = 1045, a little over 25 straight steps. The start value
    // limits the bevel's reach: in the forward pass the right neighbour still holds its own, so no
    // pixel is set above 1045 + 41 = 1086.
    for (size_t i = 0; i < count; ++i)
        value[i] = ((bits[i * 4] + bits[i * 4 + 1] + bits[i * 4 + 2]) / 3) * 41 / 10;
    // The 16 neighbours of the 5 × 5 window that take part, with their weights.
    struct Tap {
        int dx, dy, weight;
    };
    static constexpr Tap kTaps[16] = {
        {-1, 0, kStraight}, {1, 0, kStraight}, {0, -1, kStraight}, {0, 1, kStraight},
        {-1, -1, kDiagonal}, {1, -1, kDiagonal}, {-1, 1, kDiagonal}, {1, 1, kDiagonal},
        {-2, -1, kKnight}, {-1, -2, kKnight}, {1, -2, kKnight}, {2, -1, kKnight},
        {-2, 1, kKnight}, {-1, 2, kKnight}, {1, 2, kKnight}, {2, 1, kKnight},
    };
    long long running = h;
    long long largest = 0;
    // Black pixels stay 0 and anchor the distances. Others take the smallest neighbour plus its
    // step weight, without regard to their own old value, so a value may rise as well as fall. A
    // white pixel beside black becomes 41, the next one inward 82.
    auto visit = [&](int x, int y) {
        int& v = value[static_cast<size_t>(y) * w + x];
        if (v <= 0)
            return;
        // The taps reach two pixels out, so the outer two rows and columns keep their starting
        // value; without this test the index would leave the buffer.
        if (x >= 2 && x <= w - 3 && y >= 2 && y <= h - 3) {
            int best = INT32_MAX;
            for (const Tap& tap : kTaps)
                best = std::min(best, value[static_cast<size_t>(y + tap.dy) * w + (x + tap.dx)] + tap.weight);
            v = best;
            running = v;
        }
        largest = std::max(largest, running);
    };
    // The forward pass carries distances from edges above and to the left, the reverse pass from
    // those below and to the right. Either alone would give a one-sided slope.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            visit(x, y);
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x)
            visit(x, y);
    const double normaliser = largest > 0 ? static_cast<double>(largest) : 1.0;
    BYTE* out = m_output.GetBits();
    for (size_t i = 0; i < count; ++i) {
        BYTE grey = 0;
        if (value[i] != 0) {
            // The clamp is needed because border pixels keep start values of up to 1045, which can
            // exceed largest in a picture with narrow shapes. The curve then eases both ends: 0.25
            // becomes 0.15625, grey 39.
            double x = std::clamp(value[i] / normaliser, 0.0, 1.0);
            x = x * x * (3 - 2 * x);
            grey = static_cast<BYTE>(x * 255);
        }
        out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = grey;
    }
    return 1;
}

int CGraphShapeBurst::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Burst", dc, offsetX, offsetY, currentId, zoom);
}

} // namespace torvane
