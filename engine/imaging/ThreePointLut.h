#pragma once
// A bump on the unit interval (position, height, width) drawn as a smooth
// cardinal spline through five control points into a 256-entry byte table,
// read back at any place between two bounds. By default (wrap on) the part
// of a bump beyond one end comes back at the other, which suits cyclic
// quantities such as hue.

#include "platform/framework/Types.h"

namespace torvane {

class CThreePointLut {
public:
    static constexpr int kEntries = 256;
    static constexpr int kPoints = 5;

    // The table starts at zero, so Eval before Build reads a flat curve.
    CThreePointLut();
    virtual ~CThreePointLut();
    CThreePointLut(const CThreePointLut&) = delete;
    CThreePointLut& operator=(const CThreePointLut&) = delete;

    // A bump of height value (1.0 is the top of the table) centred at
    // position, width capped at 1. A width of 0 (or less, or NaN) gives an
    // all-zero table.
    void Build(double position, double value, double width);
    // The table at the place of x between low and high, interpolated;
    // table[0] below low, table[255] at or above high.
    double Eval(double x, double low, double high) const;
    // The spline through the five control points into the table.
    void DrawCurve();
    // A straight line in the table from the last point drawn to (index, value).
    void LineTo(int index, int value);

    void SetWrap(BOOL wrap) { m_wrap = wrap ? 1 : 0; }
    BOOL GetWrap() const { return m_wrap; }
    const BYTE* GetTable() const { return m_table; }
    double GetPointX(int i) const { return i >= 0 && i < kPoints ? m_x[i] : 0; }
    double GetPointY(int i) const { return i >= 0 && i < kPoints ? m_y[i] : 0; }

private:
    BYTE* m_table;
    double m_tension = 0.1;
    int m_wrap = 1;
    double m_x[kPoints] = {0, 0.25, 0.5, 0.75, 1.0};
    double m_y[kPoints] = {0, 0, 0, 0, 0};
    int m_lastIndex = 0;
};

} // namespace torvane
