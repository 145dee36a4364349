// One stamp of a brush stroke: the strip is cut from the brush texture at the
// stroke's running offset, faded to white over its last columns so that
// successive stamps blend, turned with the imaging kit's rotation and
// pressed into the destination's alpha as a union of coverages. Only the
// variant in use is cut and turned: the rotation treats channels alone, so
// the result is that of turning all three.

#include "objects/BrushStamp.h"

#include "objects/CurveMath.h"

#include "platform/framework/Constants.h"
#include "platform/imaging/KitOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Columns past the segment's length over which the strip fades to white.
constexpr int kFadeColumns = 6;
constexpr int kShortestSegment = 2;
// Pulls the turned strip's corner a hair towards the segment, as the
// placement has always done.
constexpr double kCentreBias = 0.005;
// A strip beyond this many pixels is not made: only damaged geometry asks
// for one, and the stroke goes on without that segment.
constexpr uint64_t kMaxStripPixels = uint64_t(1) << 24;
}  // namespace

CBrushStamp::CBrushStamp(BYTE* destination, int destinationWidth, int destinationHeight, const BYTE* brush,
                         int brushWidth, int brushHeight, BOOL fixedOffset)
    : m_destination(destination), m_width(destinationWidth), m_height(destinationHeight), m_brush(brush),
      m_brushWidth(brushWidth), m_brushHeight(brushHeight), m_fixedOffset(fixedOffset)
{
}

bool CBrushStamp::Ready() const
{
    return m_destination && m_brush && m_width > 0 && m_height > 0 && m_brushWidth > 0 && m_brushHeight > 0;
}

int CBrushStamp::Stamp(double x0, double y0, double x1, double y1, int offset, State& state)
{
    if (!Ready()) return -1;
    // Ends are pulled in by a quarter of the brush so the stroke's edge stays
    // inside the picture.
    const int margin = m_brushHeight / 4 + 1;
    const double scaleX = double(m_width - 2 * margin) / m_width;
    const double scaleY = double(m_height - 2 * margin) / m_height;
    const double ax = x0 / 100 * scaleX + margin;
    const double ay = y0 / 100 * scaleY + margin;
    const double bx = x1 / 100 * scaleX + margin;
    const double by = y1 / 100 * scaleY + margin;
    const int length = TruncToInt(std::hypot(bx - ax, by - ay) + 0.5);
    if (length < kShortestSegment) return -1;

    int end = offset + length;
    if (offset > m_brushWidth) {
        state.channel = (state.channel + 1) % 3;
        offset = 0;
        end = length;
    }
    const double angle = std::atan2(by - ay, bx - ax);
    if (std::fabs(angle - state.lastAngle) > kStampVariantTurn) {
        state.channel = (state.channel + 1) % 3;
        offset = 0;
        end = length;
    }
    state.lastAngle = angle;

    if (uint64_t(length + kFadeColumns) * uint64_t(m_brushHeight) > kMaxStripPixels) return end;
    BuildStrip(length, offset, state.channel);
    int width = m_stripWidth;
    int height = m_brushHeight;
    const BYTE* picture = m_strip.data();
    if (angle != 0) {
        if (!TurnStrip(angle, width, height)) return end;
        picture = m_turned.data();
    }
    const double sx = m_fixedOffset ? 1.0 : std::fabs(std::sin(angle)) - kCentreBias;
    const double sy = m_fixedOffset ? 1.0 : std::fabs(std::cos(angle)) - kCentreBias;
    const double left = TruncToInt(std::min(ax, bx)) - m_brushHeight * sx / 2;
    const double top = TruncToInt(std::min(ay, by)) - m_brushHeight * sy / 2;
    Press(picture, width, height, left, top);
    return end;
}

void CBrushStamp::StampPolyline(const std::vector<POINT>& line, POINT& previous, int& offset, State& state)
{
    for (const POINT& q : line) {
        const int next = Stamp(previous.x, previous.y, q.x, q.y, offset, state);
        if (next < 0) continue;
        previous = q;
        offset = next;
    }
}

void CBrushStamp::BuildStrip(int length, int offset, int channel)
{
    m_stripWidth = length + kFadeColumns;
    m_strip.resize(size_t(m_stripWidth) * size_t(m_brushHeight));
    // The ink share of each column: whole along the segment, fading over the
    // columns past its end. Dividing by 255 keeps a white brush white.
    int fade[kFadeColumns] = {};
    for (int c = length + 1; c < m_stripWidth; ++c) {
        fade[c - length - 1] = static_cast<int>(double(m_stripWidth - c) / kFadeColumns * 255);
    }
    BYTE* out = m_strip.data();
    for (int r = 0; r < m_brushHeight; ++r) {
        const BYTE* row = m_brush + size_t(r) * size_t(m_brushWidth) * 3 + channel;
        int column = offset % m_brushWidth;
        for (int c = 0; c < m_stripWidth; ++c, ++out) {
            const int v = row[size_t(column) * 3];
            if (c <= length) {
                *out = BYTE(v);
            } else {
                const int f = fade[c - length - 1];
                *out = BYTE((v * f + (255 - f) * 255) / 255);
            }
            if (++column == m_brushWidth) column = 0;
        }
    }
}

bool CBrushStamp::TurnStrip(double angle, int& width, int& height)
{
    UINT turnedWidth = 0;
    UINT turnedHeight = 0;
    if (!_is6_GetRotatedPixelSize(angle, UINT(m_stripWidth), UINT(m_brushHeight), &turnedWidth, &turnedHeight)) {
        return false;
    }
    if (uint64_t(turnedWidth) * turnedHeight > 2 * kMaxStripPixels) return false;
    // White where no strip pixel lands.
    m_turned.assign(size_t(turnedWidth) * turnedHeight, 255);
    if (!_is6_RotateImage(m_strip.data(), UINT(m_stripWidth), UINT(m_brushHeight), 1, UINT(m_stripWidth),
                          m_turned.data(), turnedWidth, 0, 0, angle, 0)) {
        return false;
    }
    width = int(turnedWidth);
    height = int(turnedHeight);
    return true;
}

void CBrushStamp::Press(const BYTE* picture, int width, int height, double left, double top)
{
    // Columns rise with c, so the ones inside the destination are one run.
    m_columns.resize(size_t(width));
    int first = width;
    int last = -1;
    for (int c = 0; c < width; ++c) {
        const int column = TruncToInt(c + left);
        m_columns[size_t(c)] = column;
        if (column < 0 || column >= m_width) continue;
        first = std::min(first, c);
        last = c;
    }
    for (int r = 0; r < height; ++r) {
        const int row = TruncToInt(m_height - (top + r) - 1);
        if (row < 0 || row >= m_height) continue;
        BYTE* destinationRow = m_destination + size_t(row) * size_t(m_width) * 4;
        const BYTE* source = picture + size_t(r) * size_t(width);
        for (int c = first; c <= last; ++c) {
            BYTE* p = destinationRow + size_t(m_columns[size_t(c)]) * 4;
            // Screen of coverages: a' = a (1 - t) + t with t = (255 - v) / 255,
            // in whole numbers exactly as 255 - v + a v / 255.
            const int v = source[c];
            p[0] = p[1] = p[2] = 0;
            p[3] = BYTE(255 - v + p[3] * v / 255);
        }
    }
}
