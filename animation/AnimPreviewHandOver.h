#pragma once
// The preview of an animation export's frames: a full-size frame reduced to
// the screen pixels it is shown at, made on whichever thread holds the frame
// (the thread that writes its file, while the UI thread renders the next
// one) and handed to the UI thread, which shows the newest frame handed over.

#include "platform/framework/Types.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

class CDIBSection;

// About once per frame a screen shows: previews are made and shown no more often.
constexpr std::chrono::microseconds kAnimPreviewPeriod(1000000 / 60);

// Top-down R, G, B rows of the size the preview shows.
struct CAnimPreviewPixels {
    std::vector<BYTE> rgb;
    int width = 0;
    int height = 0;
};

// Where the preview shows a frame: a box of maxW × maxH units (0: the
// frame's own size) at pixelScale pixels per unit.
struct CAnimPreviewBox {
    int maxW = 0;
    int maxH = 0;
    int pixelScale = 1;
};

// One pixel of R, G, B over the checkerboard of the cell size by its alpha
// (0..255); cell 0 is a plain light background.
void OverCheckerPixel(BYTE* out, BYTE r, BYTE g, BYTE b, BYTE a, int x, int y, int cell);

// The bottom-up B, G, R, A frame as the box shows it, over the checkerboard
// of the cell size when checkerCell > 0 (else opaque). With parallel the
// work is shared with the worker pool; without, it runs on the calling
// thread alone (a thread that must not take the pool's hands from the UI).
// Empty for an empty frame, or when memory runs out.
CAnimPreviewPixels MakeAnimPreview(const CDIBSection& frame, int checkerCell, const CAnimPreviewBox& box,
                                   bool parallel);

// The newest preview made, from any thread, until the UI thread takes it.
class CAnimPreviewHandOver {
public:
    // The number of the next frame, counting in the order frames are made.
    size_t NextOrder();
    // False once a newer frame's preview was handed over or the frame was dropped.
    bool IsWanted(size_t order) const;
    // Wanted and worth making now: the newest frame numbered so far (the
    // last of a rendering is always shown), or a period has passed since the
    // last preview was handed over.
    bool IsDue(size_t order) const;
    // Keeps the pixels when they are still wanted.
    void Offer(size_t order, CAnimPreviewPixels pixels);
    // The pixels handed over since the last take; false when none came.
    bool Take(CAnimPreviewPixels& pixels);
    // Forgets what was handed over and refuses every frame numbered so far.
    void Drop();

private:
    mutable std::mutex m_lock;
    size_t m_next = 0;     // the number NextOrder gives next
    size_t m_refused = 0;  // frames numbered below are not wanted
    size_t m_newest = 0;   // frames numbered below are older than the one held
    bool m_held = false;
    std::chrono::steady_clock::time_point m_offered; // when the last pixels were kept
    CAnimPreviewPixels m_pixels;
};
