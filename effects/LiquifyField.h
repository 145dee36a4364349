#pragma once
// The liquify editor's model without its window: the source picture, one
// displacement (dx, dy) per source pixel, the six brush kinds that paint that
// field, and the warped picture the editor shows.
//
// The field is a backward map: the shown pixel p is the source sampled at
// p + d(p). Coordinates are the images' storage order: x the column, y the
// row counted from the bottom. A brush visits only its square, recomputes
// only its circle and rewrites only those output pixels, so painting never
// re-warps the whole picture.

#include "platform/framework/PixelMemory.h"
#include "platform/framework/Rect.h"
#include "raster/DIBSection2.h"

#include <functional>
#include <memory>

class CLiquifyField {
public:
    // The scratch square holds brushes up to this radius; a larger one would
    // write past it and 0 would divide by zero, so the radius stays in range.
    static constexpr int kMaxRadius = 250;
    static constexpr int kFalloffSteps = 250;

    enum BrushKind { Bloat = 0, Pucker = 1, Push = 2, Reconstruct = 3, TwirlOneWay = 4, TwirlOtherWay = 5 };

    CLiquifyField();
    CLiquifyField(const CLiquifyField&) = delete;
    CLiquifyField& operator=(const CLiquifyField&) = delete;

    // B, G, R, A pixels of width x height (rows bottom-up) and the stored
    // field of width x height pairs, or null for none. A bitmap shows over
    // white; a shape shows its alpha in black on white. Raises
    // CMemoryException when the picture is too large.
    void LoadBitmapSource(const BYTE* pixels, int width, int height, const float* field);
    void LoadShapeSource(const BYTE* pixels, int width, int height, const float* field);

    void SetBrushRadius(int radius);
    int GetBrushRadius() const { return m_radius; }
    void SetStrength(double strength) { m_strength = strength; }
    double GetStrength() const { return m_strength; }
    // Kinds outside 0..5 leave the brush as it was.
    void SetBrushKind(int kind);
    int GetBrushKind() const { return m_kind; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const float* Field() const { return m_field; }
    const CDIBSection2& Output() const { return m_output; }
    const CDIBSection2& Source() const { return m_source; }

    // The field at a real position, bilinear between nodes; (0, 0) outside
    // 0 <= x < width - 1, 0 <= y < height - 1.
    void FieldAt(double x, double y, double& dx, double& dy) const;
    // The source at a real position, bilinear; neighbours past the last
    // column or row count as 0, 0, 0, 0.
    void SampleSource(double x, double y, BYTE pixel[4]) const;
    // Rebuilds the whole output from the field.
    void ApplyField();
    // width x height pairs of the field into destination.
    void CopyField(float* destination) const;
    // Zero field, fresh scratch and falloff, for the source's size.
    void ResetField();

    // One brush application at (cx, cy) with the stroke direction (ux, uy).
    // Returns the field rectangle it visited (empty when none).
    CRect ApplyBrush(int cx, int cy, double ux, double uy);
    // A stroke from (x0, y0) to (x1, y1): pushes lay applications along it,
    // the other kinds one at the end. Each application's visited rectangle
    // goes to touched, when given.
    void ApplyStroke(int x0, int y0, int x1, int y1, const std::function<void(const CRect&)>& touched = nullptr);

    double Falloff(int i) const { return m_falloff[i]; }

private:
    void LoadSource(const BYTE* pixels, int width, int height, const float* field, bool bitmap);
    float* Node(int x, int y) { return m_field + (size_t(y) * m_width + x) * 2; }
    void WriteOutput(int x, int y, double dx, double dy);

    int m_radius = 30;
    double m_strength = 0.8;
    int m_kind = Push;
    VsPixelBuffer m_fieldMemory;
    float* m_field = nullptr;  // width x height pairs, in m_fieldMemory
    std::unique_ptr<float[]> m_scratch;
    double m_falloff[kFalloffSteps] = {};
    int m_width = 0;
    int m_height = 0;
    CDIBSection2 m_output;
    CDIBSection2 m_source;
};
