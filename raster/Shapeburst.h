#pragma once
// Shading that follows a shape: every covered pixel of an 8-bit coverage mask
// gets its distance to the nearest uncovered pixel, normalised so the deepest
// point is 1, and that distance drives either a two-colour gradient fill or a
// soft inner shading of the rendered object's colour or alpha.
//
// Masks are one byte a pixel, 0 uncovered, first row the top row; outputs are
// 32-bit pixels (blue, green, red, alpha) with the first row the bottom row,
// so output row r belongs to mask row height − 1 − r.

#include "platform/framework/Types.h"

#include <vector>

class CShapeburst {
public:
    // Shape kinds 6, 7 and 8 build the distance field from the mask; every
    // caller passes 6. Other kinds build no field and render nothing.
    static constexpr int kFirstDistanceKind = 6;
    static constexpr int kLastDistanceKind = 8;

    CShapeburst() = default;
    virtual ~CShapeburst() = default;

    // Shades output by the distance: with writeAlpha the blurred shading
    // becomes the output's alpha and is written back into the mask, else it
    // lightens the colour bytes. strength 1..255: a smaller strength reaches
    // full shading nearer the edge; 0 does nothing. invert turns the shading
    // round.
    void Render(BYTE* output, BYTE* mask, int width, int height, int kind, int strength, int writeAlpha, int invert);

    // Fills the colour bytes of output from colour2 at the shape's edge to
    // colour1 at its deepest point; curve 0..255 bends the mix, 128 is linear.
    // Alpha is not touched.
    void RenderGradient(BYTE* output, BYTE* mask, int width, int height, int kind, COLORREF colour1,
                        COLORREF colour2, int curve);

    // The normalised distance field of the last call, in mask row order;
    // empty when the call built none.
    const std::vector<float>& DistanceField() const { return m_distanceField; }
    int FieldWidth() const { return m_fieldWidth; }
    int FieldHeight() const { return m_fieldHeight; }

private:
    // Takes the mask and its size; false, with the field emptied, when the
    // kind builds no field.
    bool BuildDistanceField(const BYTE* mask, int width, int height, int kind);

    const BYTE* m_mask = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_kind = 0;
    std::vector<float> m_distanceField;
    int m_fieldWidth = 0;
    int m_fieldHeight = 0;
};
