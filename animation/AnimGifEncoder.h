#pragma once
// CAnimGifEncoder: writes an animated GIF89a file frame by frame. Each frame
// is reduced to its own 256-colour palette by NeuQuant and coded with GIF's
// LZW; the first frame's palette is the global table, every later frame
// carries a local one. Because no frame depends on another, several frames
// can be quantised and coded side by side (AddFrames) and written in order;
// the bytes are the same as frame by frame.
//
// Every frame is coded at the logical screen size taken from the first frame:
// a smaller frame sits at the top-left with index 255 beyond its pixels, a
// larger one is cropped to the screen.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class CISImageEx;
class CReplacementFile;

class CAnimGifEncoder {
public:
    CAnimGifEncoder();
    ~CAnimGifEncoder();
    CAnimGifEncoder(const CAnimGifEncoder&) = delete;
    CAnimGifEncoder& operator=(const CAnimGifEncoder&) = delete;

    // Creates the file (written beside the path and put in its place by
    // Finish) and starts it; false when it cannot be created.
    bool Open(const CString& path);
    // Writes the header to the caller's stream; false for no stream or a
    // failed write. Finish closes the stream.
    bool Start(FILE* stream);
    // Writes one frame; delay in hundredths of a second, 0 for the encoder's
    // delay. False without a picture, before the start, or on a write error.
    bool AddFrame(const CISImageEx* picture, int frameDelay);
    // The frames in order, as AddFrame on each, quantised and coded on the
    // worker pool ahead of the writing. False at the first frame that fails
    // (the frames before it are written). When given, written(i) runs after
    // frame i is written and its preview made; its false ends the writing
    // there (the frames coded ahead are dropped) without a failure.
    bool AddFrames(const CISImageEx* const* pictures, size_t count, int frameDelay,
                   const std::function<bool(size_t)>& written = {});
    // The same with a delay of its own for each frame.
    bool AddFrames(const CISImageEx* const* pictures, const int* frameDelays, size_t count,
                   const std::function<bool(size_t)>& written = {});
    // Writes the trailer, closes the file and makes the encoder ready for a
    // new file; false when no file was open or writing or closing failed.
    bool Finish();

    bool IsStarted() const { return m_started; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // ---- set by the caller ----
    COLORREF transparentColour = 0;
    bool transparencyOff = true;
    int transparentIndex = 0; // found per frame while transparency is on
    int repeat = -1;          // "NETSCAPE2.0" loop count; below 0: no such block
    int delay = 0;            // hundredths of a second
    int disposal = -1;        // below 0: the default for the transparency
    int samplingFactor = 10;
    // Receives each quantised frame (8 bits, screen size, the frame's palette).
    CISImageEx* previewPicture = nullptr;

private:
    struct Frame;
    void PrepareSize(const CISImageEx* picture);
    std::unique_ptr<Frame> Encode(const CISImageEx& picture, bool first, int frameDelay) const;
    bool Write(const Frame& frame);
    void ShowPreview(const Frame& frame);

    FILE* m_stream = nullptr;
    std::unique_ptr<CReplacementFile> m_file; // when Open made the stream
    bool m_started = false;
    bool m_firstFrame = true;
    bool m_sizeSet = false;
    int m_width = 0;
    int m_height = 0;
};
