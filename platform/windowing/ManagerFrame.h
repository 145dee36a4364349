#pragma once
// Private to the windowing layer: the frame the window manager puts around a
// top-level window, as the X server tells it in the screen's pixels, and in
// units.

#include <QMargins>
#include <QWidget>

// The frame around a top-level window in the screen's pixels
// (_NET_FRAME_EXTENTS); false when the window has none on the server or the
// display is not X11.
bool VsReadFrameExtents(WId window, QMargins& pixels);

// The frame the window manager puts around a captioned top-level window, in
// the screen's pixels, asked before any has shown (_NET_REQUEST_FRAME_EXTENTS
// for a window of our own that never shows); waits at most milliseconds for
// the answer. False when the manager does not offer it or does not answer
// in time.
bool VsAskManagerFrame(QMargins& pixels, int milliseconds);

// Waits at most milliseconds until the window's top-most ancestor below the
// root (the manager's frame, or the window itself without one) is no longer
// viewable; false at the limit or without an X display.
bool VsWaitFrameUnmapped(WId window, int milliseconds);

// A frame of pixels in units of a screen with ratio pixels per unit. Each
// side is rounded as the toolkit rounds the window's place, while the two
// sides of an axis together are their pixels' sum rounded: at a ratio of 2
// a manager's one-pixel borders are one unit together, not two, so a frame
// set to a size in units comes out that size on the screen.
QMargins VsFrameInUnits(const QMargins& pixels, qreal ratio);
