#pragma once
// The stamp of a brush stroke: a strip of the brush texture laid along one
// segment, turned to the segment's direction and pressed into the alpha of a
// 32-bit picture. Bezier paths and node paths stroke with the same stamp.
//
// Destination: B, G, R, A bytes, rows packed, first row in memory = bottom
// row. Brush: R, G, B bytes, rows top-down; each channel holds one variant of
// the brush, 0 full ink and 255 none. Its height is the stroke's thickness.
// Segment ends come in hundredths of a pixel.

#include "platform/framework/Types.h"

#include <vector>

class CBrushStamp {
public:
    // The strip and its turned copy are kept between segments of one stroke.
    CBrushStamp(BYTE* destination, int destinationWidth, int destinationHeight, const BYTE* brush, int brushWidth,
                int brushHeight, BOOL fixedOffset);

    // The stroke state of one path: the variant in use and the direction of
    // the previous stamped segment.
    struct State {
        int channel = 0;
        double lastAngle = 0;
    };

    // Stamps from (x0, y0) to (x1, y1) starting at texture column offset.
    // Answers the offset for the next segment, or -1 for a segment under 2
    // pixels (or nothing to stamp with), which is not stamped and leaves the
    // state as it was.
    int Stamp(double x0, double y0, double x1, double y1, int offset, State& state);

    // Stamps every point of a polyline from the previous one; a piece that
    // is too short is merged into the next. previous and offset carry on.
    void StampPolyline(const std::vector<POINT>& line, POINT& previous, int& offset, State& state);

    static int FirstChannel(int channel) { return channel < 0 ? 0 : channel > 2 ? 2 : channel; }

private:
    bool Ready() const;
    // One byte a pixel: the given variant of the brush.
    void BuildStrip(int length, int offset, int channel);
    // Turns the strip; false when the turned picture cannot be made.
    bool TurnStrip(double angle, int& width, int& height);
    void Press(const BYTE* picture, int width, int height, double left, double top);

    BYTE* m_destination;
    int m_width;
    int m_height;
    const BYTE* m_brush;
    int m_brushWidth;
    int m_brushHeight;
    BOOL m_fixedOffset;
    int m_stripWidth = 0;
    std::vector<BYTE> m_strip;
    std::vector<BYTE> m_turned;
    std::vector<int> m_columns;
};
