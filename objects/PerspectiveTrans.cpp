// The forward matrix of the perspective mapping: the classic
// square-to-quadrilateral construction of projective texture mapping,
// composed with the scaling of the source rectangle onto the unit square.
#include "objects/PerspectiveTrans.h"

#include <cmath>

namespace {

const CPerspectiveTrans::Matrix kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

} // namespace

CPerspectiveTrans::CPerspectiveTrans() : m_forward(kIdentity) {}

// Corner 3 is bottom-right, so the unit square's (1,1) lands there. For corners (0,0), (4,0),
// (0,4), (3,3): px = py = -1, del = -8, g = h = 0.5, and (1,1) goes to 6 / 2 = 3 in both x and y.
CPerspectiveTrans::Matrix CPerspectiveTrans::SquareToQuad(const double corners[8])
{
    const double x0 = corners[0], y0 = corners[1], x1 = corners[2], y1 = corners[3];
    const double x2 = corners[4], y2 = corners[5], x3 = corners[6], y3 = corners[7];
    const double px = x0 - x1 + x3 - x2;
    const double py = y0 - y1 + y3 - y2;
    if (px == 0 && py == 0) {
        // A parallelogram: the mapping is affine.
        return {{x1 - x0, x3 - x1, x0, y1 - y0, y3 - y1, y0, 0, 0, 1}};
    }
    const double dx1 = x1 - x3, dx2 = x2 - x3, dy1 = y1 - y3, dy2 = y2 - y3;
    double del = dx1 * dy2 - dy1 * dx2;
    // del is 0 when corners 1, 2 and 3 lie on one line; dividing by 1 instead avoids a division by
    // zero in g and h.
    if (del == 0) del = 1;
    const double g = (px * dy2 - py * dx2) / del;
    const double h = (dx1 * py - dy1 * px) / del;
    return {{x1 - x0 + g * x1, x2 - x0 + h * x2, x0, y1 - y0 + g * y1, y2 - y0 + h * y2, y0, g, h, 1}};
}

CPerspectiveTrans::Matrix CPerspectiveTrans::Multiply(const Matrix& left, const Matrix& right)
{
    Matrix product;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            product.m[row * 3 + col] = left.m[row * 3] * right.m[col] + left.m[row * 3 + 1] * right.m[3 + col] +
                                       left.m[row * 3 + 2] * right.m[6 + col];
    return product;
}

bool CPerspectiveTrans::Invert(const Matrix& matrix, Matrix& inverse)
{
    const double a = matrix.m[0], b = matrix.m[1], c = matrix.m[2];
    const double d = matrix.m[3], e = matrix.m[4], f = matrix.m[5];
    const double g = matrix.m[6], h = matrix.m[7], i = matrix.m[8];
    const double adjugate[9] = {e * i - f * h, c * h - b * i, b * f - c * e,
                                f * g - d * i, a * i - c * g, c * d - a * f,
                                d * h - e * g, b * g - a * h, a * e - b * d};
    // Expands along the first row, whose cofactors are the adjugate's first column.
    const double det = a * adjugate[0] + b * adjugate[3] + c * adjugate[6];
    // NaN compares unequal to 0, so the finite test is what stops it.
    if (det == 0 || !std::isfinite(det)) return false;
    for (int k = 0; k < 9; ++k)
        inverse.m[k] = adjugate[k] / det;
    return true;
}

void CPerspectiveTrans::TransformPoint(const Matrix& matrix, double& x, double& y)
{
    const double* m = matrix.m;
    double w = m[6] * x + m[7] * y + m[8];
    if (w == 0) w = 1;
    // Both results are formed before x is overwritten, as the second still needs the old x.
    const double tx = (m[0] * x + m[1] * y + m[2]) / w;
    const double ty = (m[3] * x + m[4] * y + m[5]) / w;
    x = tx;
    y = ty;
}

// Sets the size and matrix that Warp reads, so it has to run before Warp. A corner fraction of
// 0.25 at width 200 becomes x = 50.
void CPerspectiveTrans::BuildForward(int width, int height, const float corners[8])
{
    m_width = width;
    m_height = height;
    m_source = {0, 0, width, height};
    for (int k = 0; k < 8; k += 2) {
        m_corners[k] = width * static_cast<double>(corners[k]);
        m_corners[k + 1] = height * static_cast<double>(corners[k + 1]);
    }
    // The source rectangle onto the unit square: move its top-left corner to
    // the origin, then scale each extent to 1 (an empty extent keeps scale 1).
    const int extentX = m_source.right - m_source.left, extentY = m_source.bottom - m_source.top;
    const double scaleX = extentX ? 1.0 / extentX : 1.0;
    const double scaleY = extentY ? 1.0 / extentY : 1.0;
    const Matrix toSquare = {{scaleX, 0, -m_source.left * scaleX, 0, scaleY, -m_source.top * scaleY, 0, 0, 1}};
    // toSquare applies first: at width 200 a pixel at x = 100 becomes 0.5 on the unit square, and
    // SquareToQuad's matrix carries that into the quadrilateral.
    m_forward = Multiply(SquareToQuad(m_corners), toSquare);
}

bool CPerspectiveTrans::TestCorners(int width, int height, float x0, float y0, float x1, float y1, float x2,
                                    float y2, float x3, float y3)
{
    const float corners[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    BuildForward(width, height, corners);
    // A left-right mirror at width 200 puts corner 0 at x = 200 and corner 1 at 0, so a = -1 and
    // the answer is false. The call has by then replaced the stored size, corners and matrix.
    return m_forward.m[0] >= 0 && m_forward.m[4] >= 0;
}

void CPerspectiveTrans::Apply(const BYTE* sourceAlpha, BYTE* destinationAlpha, const BYTE* sourcePixels,
                              BYTE* destinationPixels, int width, int height, float x0, float y0, float x1,
                              float y1, float x2, float y2, float x3, float y3)
{
    // Returns before any member or destination byte changes; missing alpha planes are no reason to
    // stop, as Warp then maps the colour pixels alone.
    if (!sourcePixels || !destinationPixels || width <= 0 || height <= 0) return;
    const float corners[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    BuildForward(width, height, corners);
    Warp(sourceAlpha, destinationAlpha, sourcePixels, destinationPixels);
}
