#pragma once
// Four-corner perspective mapping: maps an image onto any quadrilateral of
// its own box by the projective transform that carries the box's corners to
// the four given points, and warps the pixels by sampling backwards.
//
// Coordinates are pixels, x to the right and y downwards from the top row.
// Corners come as fractions of the width (x) and height (y), in the order
// top-left, top-right, bottom-left, bottom-right of the source image.

#include "platform/framework/Types.h"

class CPerspectiveTrans {
public:
    // A 3 × 3 matrix, row-major: a b c / d e f / g h i.
    struct Matrix {
        double m[9];
    };

    CPerspectiveTrans();

    // Warps width × height 32-bit pixels (B, G, R, A; bottom row first) onto
    // the corners, writing every destination pixel: nearest-pixel sampling
    // when the mapping is a unit-scale axis-aligned copy, mirror or quarter
    // turn, bilinear otherwise. Pixels whose source falls outside the image,
    // and every pixel of a mapping that cannot be inverted (corners on one
    // line or in one point), become transparent white. The 8-bit alpha planes
    // (top row first) are mapped alike when both are given. Source and
    // destination must be different buffers.
    void Apply(const BYTE* sourceAlpha, BYTE* destinationAlpha, const BYTE* sourcePixels, BYTE* destinationPixels,
               int width, int height, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
               float y3);

    // Whether the corners keep the image's orientation: true when the forward
    // matrix's a and e are both ≥ 0. Builds the forward matrix, warps nothing.
    bool TestCorners(int width, int height, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                     float y3);

    const Matrix& GetForwardMatrix() const { return m_forward; }

    // The unit square's (0,0), (1,0), (1,1), (0,1) onto corners 0, 1, 3, 2
    // (x, y pairs in the order top-left, top-right, bottom-left, bottom-right).
    static Matrix SquareToQuad(const double corners[8]);
    // left · right: right applies first.
    static Matrix Multiply(const Matrix& left, const Matrix& right);
    // The adjugate over the determinant; false, leaving inverse alone, when
    // the determinant is 0 or not finite.
    static bool Invert(const Matrix& matrix, Matrix& inverse);
    // (a·x + b·y + c) / w, (d·x + e·y + f) / w with w = g·x + h·y + i, w = 0 taken as 1.
    static void TransformPoint(const Matrix& matrix, double& x, double& y);

private:
    void BuildForward(int width, int height, const float corners[8]);
    void Warp(const BYTE* sourceAlpha, BYTE* destinationAlpha, const BYTE* sourcePixels, BYTE* destinationPixels);

    int m_width = 0;
    int m_height = 0;
    RECT m_source = {0, 0, 0, 0};
    double m_corners[8] = {};
    Matrix m_forward;
};
