#pragma once
// Where the pixels of a rectangle of the X screen lie in the frames of the
// desktop's screen stream. The program's windows, the recorder's hole and
// the pointer are in XWayland's coordinates; the stream carries one monitor
// in the desktop's own pixels, twice as many each way on a desktop scaled
// by 2. Each X pixel takes the stream pixel at its top-left corner, as the
// portal's screenshots are brought to XWayland's size.

#include "platform/gdi/GdiTypes.h"

#include <vector>

struct ScreenStreamMap {
    // The stream pixel each column (left to right) and row (top first) of
    // the rectangle reads; always inside the stream's frame.
    std::vector<int> columns;
    std::vector<int> rows;
    // True when the rectangle reads a run of whole stream pixels one to one,
    // columns[0] onwards: a plain copy of each row.
    bool direct = false;

    // The rectangle (x, y, width, height, X coordinates) on the monitor
    // (X coordinates) whose stream frames are streamWidth x streamHeight.
    // What lies beyond the monitor reads the monitor's nearest edge.
    static ScreenStreamMap Of(const RECT& monitor, int streamWidth, int streamHeight, int x, int y, int width,
                              int height);

    // The monitor the stream shows, among the monitors (X coordinates): the
    // one at the stream's position and size where the desktop tells them
    // (logical coordinates, which XWayland shares), else the one holding most
    // of the rectangle, else the first.
    static RECT Monitor(const std::vector<RECT>& monitors, bool placed, const RECT& streamPlace, const RECT& rect);
};
