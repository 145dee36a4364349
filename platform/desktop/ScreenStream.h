#pragma once
// The screen as a stream of frames on a Wayland desktop, for the screen
// recorder: the desktop portal's ScreenCast service shares one monitor
// (the desktop may ask the person which, and whether) as a PipeWire video
// stream, and the stream keeps the latest frame the desktop sent. The
// desktop sends a frame only when the screen changed, and the frame is kept
// as the desktop's own buffer until a newer one comes: an unchanged screen
// costs nothing, and a read copies only the rectangle it asks for.
//
// Open and Close on the toolkit's thread (the portal answers through its
// events); Read and Sequence from any thread.

#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CScreenStream {
public:
    CScreenStream();
    ~CScreenStream();
    CScreenStream(const CScreenStream&) = delete;
    CScreenStream& operator=(const CScreenStream&) = delete;

    // Asks the desktop for the monitor that holds most of the rectangle
    // (X screen coordinates) and waits for its first frame. cursor: the
    // desktop draws the pointer into the frames. The portal's restore token
    // is kept in the profile, so a desktop that supports it asks once. False
    // when the portal or PipeWire is missing, the desktop refuses, or no
    // frame comes; *why then says why, in words to follow "Screen recording
    // did not start: ".
    bool Open(const RECT& rect, bool cursor, CString* why);
    void Close();
    // Open and its stream still running.
    bool IsOpen() const;

    // Copies the X screen rectangle from the latest frame into 32-bit words
    // B, G, R, A (alpha 255), topRow being its top row; false when no frame
    // is there or the stream has ended.
    bool Read(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) const;
    // Counts the frames the desktop sent: the same number, the same picture.
    uint64_t Sequence() const;
    // Milliseconds from the desktop's permission to the first frame of the last Open.
    double FirstFrameMs() const;

    // The stream's state, known to the source file alone (PipeWire's
    // callbacks reach it there).
    struct Impl;

private:
    std::unique_ptr<Impl> m;
};
