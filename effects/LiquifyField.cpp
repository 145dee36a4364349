/*
 * Keeps a picture and a grid of offsets, one pair per pixel, and paints brushes into that grid
 * while redrawing the warped picture. A load copies the source, resets the grid, takes in any
 * stored offsets and renders the whole output once. From then on ApplyStroke splits a stroke into
 * ApplyBrush calls, each of which works out new offsets in a scratch square, draws the affected
 * pixels and only then stores the offsets. Until a load has set the size, the picture counts as
 * empty and a brush returns an empty rectangle before touching the grid.
 */
#include "effects/LiquifyField.h"

#include "objects/DrawObject.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The falloff's exponent widens the brush's strong core a little beyond a
// plain raised cosine.
const double kFalloffPower = 0.7;
// Bloat, pucker and the twirls move by a tenth of the node's offset.
const double kRadialShare = 0.1;
// Pushes fade to nothing over the last fifth of the radius before a border.
const double kTaperShare = 0.2;
// Brushes of this many rows and more spread their rows over the worker pool.
const size_t kParallelRows = 64, kBandRows = 16;

// A position far outside reads as the nearest edge would; NaN reads as 0.
double ClampPosition(double v, int size)
{
    // NaN has to go first: the comparisons in min and max are false for it, so it would pass
    // through them and reach an integer cast that has no defined result.
    if (std::isnan(v))
        return 0.0;
    return std::min(std::max(v, -1.0), static_cast<double>(size));
}

bool Displaced(double dx, double dy) { return dx != 0.0 || dy != 0.0; }

} // namespace

CLiquifyField::CLiquifyField() = default;

// A radius of 0 becomes 1 and 400 becomes 250. ApplyBrush relies on this both for its division by
// the squared radius and for the size of the scratch square.
void CLiquifyField::SetBrushRadius(int radius) { m_radius = std::clamp(radius, 1, kMaxRadius); }

void CLiquifyField::SetBrushKind(int kind)
{
    if (kind >= Bloat && kind <= TwirlOtherWay)
        m_kind = kind;
}

void CLiquifyField::LoadBitmapSource(const BYTE* pixels, int width, int height, const float* field)
{
    LoadSource(pixels, width, height, field, true);
}

void CLiquifyField::LoadShapeSource(const BYTE* pixels, int width, int height, const float* field)
{
    LoadSource(pixels, width, height, field, false);
}

void CLiquifyField::LoadSource(const BYTE* pixels, int width, int height, const float* field, bool bitmap)
{
    // A null picture or a size below 1 loads as an empty one, which the painting and drawing
    // methods recognise by the zero width and height.
    if (!pixels || width < 1 || height < 1)
        width = height = 0;
    m_source.Create(width, height);
    m_width = width;
    m_height = height;
    BYTE* target = m_source.GetBits();
    const size_t count = size_t(width) * size_t(height);
    CWorkerPool::Shared().ForBands(count, 1 << 15, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const BYTE* p = pixels + i * 4;
            BYTE* q = target + i * 4;
            const int a = p[3];
            // Blending over white divides by 256 with a shift, so the result always fits a byte:
            // 200 at alpha 255 gives 51000 >> 8 = 199, and a fully transparent pixel gives 65025
            // >> 8 = 254. A shape ignores its colours, so alpha 255 becomes black and alpha 0
            // becomes 255.
            for (int c = 0; c < 3; ++c)
                q[c] = bitmap ? BYTE((p[c] * a + (255 - a) * 255) >> 8) : BYTE(255 - a);
            q[3] = BYTE(a);
        }
    });
    m_output.CopyFrom(&m_source);
    // ResetField sizes the grid from m_width and m_height, so they must already be set. The stored
    // offsets go in after it, and ApplyField comes last because it reads them.
    ResetField();
    if (field) {
        // The stored field comes from a file: what is not a number moves nothing.
        CWorkerPool::Shared().ForBands(count * 2, 1 << 16, [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i)
                m_field[i] = std::isfinite(field[i]) ? field[i] : 0.0f;
        });
    }
    ApplyField();
}

void CLiquifyField::ResetField()
{
    // Two floats per pixel, so 100 x 50 takes 40000 bytes. The lower limit of one pair keeps the
    // request above zero for an empty picture.
    const size_t bytes = std::max<size_t>(size_t(m_width) * size_t(m_height) * 2 * sizeof(float), sizeof(float) * 2);
    VsPixelBuffer memory(bytes, true);
    if (!memory)
        AfxThrowMemoryException();
    m_fieldMemory = std::move(memory);
    m_field = reinterpret_cast<float*>(m_fieldMemory.Data());
    // The scratch square is made for the largest radius, 501 x 501 pairs, so a later radius change
    // needs no new allocation.
    const int side = 2 * kMaxRadius + 1;
    m_scratch.reset(new float[size_t(side) * side * 2]());
    // The table is indexed by squared distance, which spares the brush a square root per pixel;
    // the root taken here turns the step back into a share of the radius. Step 0 gives 1, and half
    // way out, near step 62, it is 0.5 to the power 0.7, about 0.62.
    for (int i = 0; i < kFalloffSteps; ++i)
        m_falloff[i] = std::pow((std::cos(std::sqrt(i / double(kFalloffSteps)) * kPi) + 1) * 0.5, kFalloffPower);
}

void CLiquifyField::FieldAt(double x, double y, double& dx, double& dy) const
{
    CDrawObject::SampleWarpGrid(m_field, m_width, m_height, x, y, dx, dy);
}

void CLiquifyField::SampleSource(double x, double y, BYTE pixel[4]) const
{
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    if (m_width < 1 || m_height < 1)
        return;
    // After the clamp, x = width gives tx = width and a fraction of 0, and i is held at width - 1,
    // so the last column is read unblended. At width - 0.5 the fraction is 0.5 and the last column
    // blends half with kNothing.
    x = ClampPosition(x, m_width);
    y = ClampPosition(y, m_height);
    const int tx = static_cast<int>(x), ty = static_cast<int>(y);
    const double fx = x - tx, fy = y - ty;
    const int i = std::clamp(tx, 0, m_width - 1), j = std::clamp(ty, 0, m_height - 1);
    static const BYTE kNothing[4] = {0, 0, 0, 0};
    const BYTE* bits = m_source.GetBits();
    auto at = [&](int col, int row) -> const BYTE* {
        // Only the upper limits need testing, since i and j are already at least 0.
        return col < m_width && row < m_height ? bits + (size_t(row) * m_width + col) * 4 : kNothing;
    };
    const BYTE *p00 = at(i, j), *p10 = at(i + 1, j), *p01 = at(i, j + 1), *p11 = at(i + 1, j + 1);
    for (int c = 0; c < 4; ++c) {
        const double a = p00[c] + (p10[c] - p00[c]) * fx;
        const double b = p01[c] + (p11[c] - p01[c]) * fx;
        // A fraction below 0 (just left of the first column) extrapolates;
        // the byte keeps to its range rather than wrapping.
        pixel[c] = static_cast<BYTE>(std::clamp(static_cast<int>(a + (b - a) * fy), 0, 255));
    }
}

void CLiquifyField::WriteOutput(int x, int y, double dx, double dy)
{
    BYTE* pixel = m_output.GetBits() + (size_t(y) * m_width + x) * 4;
    SampleSource(x + dx, y + dy, pixel);
    pixel[3] = 0;
}

void CLiquifyField::ApplyField()
{
    if (m_width < 1 || m_height < 1)
        return;
    const BYTE* source = m_source.GetBits();
    BYTE* output = m_output.GetBits();
    // Each row reads the source and the field and writes its own output pixels alone, so the bands
    // need no locking.
    CWorkerPool::Shared().ForBands(size_t(m_height), CWorkerPool::RowsPerBand(size_t(m_width) * 32),
                                   [&](size_t first, size_t last) {
                                       for (int y = int(first); y < int(last); ++y)
                                           for (int x = 0; x < m_width; ++x) {
                                               // FieldAt at a node: the node itself (every
                                               // value is finite), none on the last column or row.
                                               double dx = 0, dy = 0;
                                               if (x < m_width - 1 && y < m_height - 1) {
                                                   const float* node = m_field + (size_t(y) * m_width + x) * 2;
                                                   dx = node[0];
                                                   dy = node[1];
                                               }
                                               // Unmoved pixels are copied straight from the
                                               // source, which skips the bilinear sampling for the
                                               // untouched part of the picture.
                                               if (Displaced(dx, dy)) {
                                                   WriteOutput(x, y, dx, dy);
                                               } else {
                                                   const size_t at = (size_t(y) * m_width + x) * 4;
                                                   std::memcpy(output + at, source + at, 4);
                                               }
                                           }
                                   });
}

// The destination must hold width x height x 2 floats. A null destination or an empty picture
// copies nothing.
void CLiquifyField::CopyField(float* destination) const
{
    if (destination && m_width > 0 && m_height > 0)
        std::memcpy(destination, m_field, size_t(m_width) * size_t(m_height) * 2 * sizeof(float));
}

CRect CLiquifyField::ApplyBrush(int cx, int cy, double ux, double uy)
{
    const int r = m_radius;
    // A centre further outside than the radius reaches nothing.
    if (cx < -r || cy < -r || cx > m_width + r || cy > m_height + r)
        return CRect();
    // The square is clipped to the picture in offsets from the centre. With width 100 and radius
    // 30, a centre at 10 gives -10 to 30, one at 90 gives -30 to 9, and one at -5 starts at 5.
    // Node and WriteOutput do no range check of their own and depend on this.
    const int left = -std::min(cx, r), right = cx + r < m_width ? r : m_width - cx - 1;
    const int bottom = -std::min(cy, r), top = cy + r < m_height ? r : m_height - cy - 1;
    if (left > right || bottom > top)
        return CRect();

    const int side = 2 * r + 1;
    const int r2 = r * r;
    const double s = m_strength, edge = kTaperShare * r;
    auto inside = [&](int dx, int dy, int& step) {
        // With radius 30, an offset of (15, 0) gives 250 * 225 / 900 = step 62. The rim at (30, 0)
        // gives 250 and is left out, so the index stays within the table.
        step = kFalloffSteps * (dx * dx + dy * dy) / r2;
        return step < kFalloffSteps;
    };
    auto row = [&](int dy) {
        for (int dx = left; dx <= right; ++dx) {
            int step;
            if (!inside(dx, dy, step))
                continue;
            const double a = m_falloff[step];
            const int px = cx + dx, py = cy + dy;
            double nx, ny;
            if (m_kind == Reconstruct) {
                const float* node = Node(px, py);
                // Reconstruct shrinks the existing offset toward zero instead of adding one: at
                // strength 0.8 the centre keeps 0.6 of it per application.
                const double keep = 1 - 0.5 * s * a;
                nx = node[0] * keep;
                ny = node[1] * keep;
            } else {
                double mx = 0, my = 0;
                const double radial = kRadialShare * a * s;
                // Because the map is backward, offsets point to where the colour comes from. Bloat
                // samples nearer the centre, which enlarges the picture there: with a * s = 0.5
                // and dx = 20, mx is -1. Pucker has the opposite sign, and the twirls move at
                // right angles to the radius.
                switch (m_kind) {
                case Push: mx = a * s * ux, my = a * s * uy; break;
                case Bloat: mx = -radial * dx, my = -radial * dy; break;
                case Pucker: mx = radial * dx, my = radial * dy; break;
                case TwirlOneWay: mx = -radial * dy, my = radial * dx; break;
                case TwirlOtherWay: mx = radial * dy, my = -radial * dx; break;
                }
                // The nearest border decides the taper. With radius 30 the edge zone is 6 pixels,
                // so a pixel 3 from a border moves by half and one on the border gets no new
                // movement.
                double k = 1;
                for (int distance : {px, py, m_width - 1 - px, m_height - 1 - py})
                    if (distance < edge)
                        k = std::min(k, distance / edge);
                mx *= k;
                my *= k;
                // The old field where the new offset points: strokes compose.
                double ox, oy;
                FieldAt(px + mx, py + my, ox, oy);
                nx = mx + ox;
                ny = my + oy;
                // The sampled position is kept inside the picture: at column 5 an offset of -8
                // becomes -5, which reads column 0.
                if (px + nx < 0)
                    nx = -px;
                else if (px + nx > m_width - 1)
                    nx = m_width - 1 - px;
                if (py + ny < 0)
                    ny = -py;
                else if (py + ny > m_height - 1)
                    ny = m_height - 1 - py;
            }
            float* cell = m_scratch.get() + (size_t(r + dy) * side + r + dx) * 2;
            cell[0] = static_cast<float>(nx);
            cell[1] = static_cast<float>(ny);
            // Drawing uses the floats from the cell rather than the doubles, so the pixel matches
            // the offset about to be stored.
            WriteOutput(px, py, cell[0], cell[1]);
        }
    };
    // Each node reads only old field values and writes only its own scratch
    // cell and output pixel: the rows of a large brush share the pool.
    const size_t rows = size_t(top - bottom + 1);
    if (rows >= kParallelRows)
        CWorkerPool::Shared().ForBands(rows, kBandRows, [&](size_t first, size_t last) {
            for (size_t k = first; k < last; ++k)
                row(bottom + int(k));
        });
    else
        for (int dy = bottom; dy <= top; ++dy)
            row(dy);
    // Only now into the field, so that the pass read old values alone.
    for (int dy = bottom; dy <= top; ++dy)
        for (int dx = left; dx <= right; ++dx) {
            int step;
            // The same circle test as in the pass above: scratch cells outside the circle were not
            // written by it and must not reach the field.
            if (!inside(dx, dy, step))
                continue;
            const float* cell = m_scratch.get() + (size_t(r + dy) * side + r + dx) * 2;
            float* node = Node(cx + dx, cy + dy);
            node[0] = cell[0];
            node[1] = cell[1];
        }
    // The last visited column and row get 1 added because the rectangle's right and bottom are
    // exclusive.
    return CRect(cx + left, cy + bottom, cx + right + 1, cy + top + 1);
}

void CLiquifyField::ApplyStroke(int x0, int y0, int x1, int y1, const std::function<void(const CRect&)>& touched)
{
    auto apply = [&](int x, int y, double ux, double uy) {
        const CRect rect = ApplyBrush(x, y, ux, uy);
        if (touched)
            touched(rect);
    };
    // Every kind but Push ignores the direction and the start point, so the number of applications
    // follows the number of calls, not the distance.
    if (m_kind != Push) {
        apply(x1, y1, 0, 0);
        return;
    }
    const double ex = double(x1) - x0, ey = double(y1) - y0;
    const double length = std::sqrt(ex * ex + ey * ey);
    // Two applications per radius keep a push's trail even.
    const int n = 1 - static_cast<int>(-2 * length / m_radius);
    const double sx = ex / n, sy = ey / n;
    // The first application lies one step past the start and the last one at the end, so strokes
    // chained end to start do not apply twice at the joint. The direction passed is the negated
    // step: the pixels sample from behind the pointer, and the picture appears to move along with
    // it.
    double x = x0 + sx, y = y0 + sy;
    for (int k = 0; k < n; ++k, x += sx, y += sy)
        apply(static_cast<int>(x), static_cast<int>(y), -sx, -sy);
}
