// GIF animations: counting and checking the frames, and composing them one by one.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitGif.h"
#include "platform/imaging/KitLimits.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

struct KitGifFrames {
    UINT count = 0;
};

// One running animation: the file's bytes, a parser standing at the next frame, and the canvas as
// the last drawn frame left it. Frames build on one another, so they can only be taken in file
// order.
struct KitGifRender {
    std::vector<BYTE> bytes;
    HISSRC source = nullptr;
    std::unique_ptr<kit::GifParser> parser;
    UINT width = 0;
    UINT height = 0;
    std::vector<BYTE> canvas;     // RGBA
    std::vector<BYTE> saved;      // the canvas before a frame that restores it
    kit::GifFrame previous;
    bool hasPrevious = false;

    ~KitGifRender()
    {
        // The parser reads from the source, so it goes first. The bytes are released after this
        // body, as a member, when the source opened over them is already closed.
        parser.reset();
        if (source) _is6_CloseSource(source);
    }
};

namespace {

using kit::GifFrame;
using kit::GifParser;

// The renderer keeps its own copy of the file; no real animation comes near this.
constexpr uint64_t kMaxAnimationBytes = uint64_t(1) << 30;

// Reads every frame once; gives their number and the canvas that holds them all.
UINT ScanFrames(KitSource& source, UINT& count, UINT& width, UINT& height)
{
    GifParser parser(source);
    if (UINT error = parser.ReadScreen()) return error;
    width = parser.screenWidth;
    height = parser.screenHeight;
    count = 0;
    GifFrame frame;
    UINT error = IS_ERR_OK;
    while (parser.NextFrame(frame, error)) {
        // With null indices this checks the pixel data and moves the reader past it; without the
        // call NextFrame would take pixel data for the next block.
        if (UINT decodeError = parser.DecodeFrame(frame, nullptr)) return decodeError;
        // The canvas starts as the logical screen and grows to the frames' far edges: a screen 100
        // wide with a frame at left 90, 20 wide, gives 110.
        width = std::max(width, frame.Right());
        height = std::max(height, frame.Bottom());
        ++count;
    }
    if (error) return error;
    if (!count || !kit::SizeAllowed(width, height)) return IS_ERR_BADGIF;
    return IS_ERR_OK;
}

// Zeroing all four bytes leaves the area fully transparent, not painted in the colour of the
// background index.
void ClearRect(KitGifRender& r, const GifFrame& f)
{
    for (UINT y = f.top; y < f.Bottom() && y < r.height; ++y) {
        const UINT right = std::min(f.Right(), r.width);
        if (f.left < right) std::memset(&r.canvas[(size_t(y) * r.width + f.left) * 4], 0, size_t(right - f.left) * 4);
    }
}

void Draw(KitGifRender& r, const GifFrame& f, const BYTE* indices)
{
    for (UINT y = 0; y < f.height && f.top + y < r.height; ++y) {
        const BYTE* in = indices + size_t(y) * f.width;
        BYTE* out = &r.canvas[(size_t(f.top + y) * r.width) * 4];
        for (UINT x = 0; x < f.width && f.left + x < r.width; ++x) {
            // Without a transparent index the value is -1, which no byte equals, so nothing is
            // skipped. A skipped pixel keeps what earlier frames left there.
            if (int(in[x]) == f.transparent) continue;
            const RGBQUAD& c = f.palette[in[x]];
            BYTE* p = out + size_t(f.left + x) * 4;
            // Entries beyond a short colour table are zero, so an index past its end paints black.
            // With no table at all the index itself serves as a grey level.
            if (f.paletteBits) {
                p[0] = c.rgbRed;
                p[1] = c.rgbGreen;
                p[2] = c.rgbBlue;
            } else {
                p[0] = p[1] = p[2] = in[x];
            }
            p[3] = 255;
        }
    }
}

} // namespace

HISGIFFRAMES _is6_ReadMultiFrameGIF(HISSRC source, UINT flags)
{
    if (!source) return kit::FailNull(IS_ERR_BADPARAM);
    UINT count = 0, width = 0, height = 0;
    if (UINT error = ScanFrames(*source, count, width, height)) return kit::FailNull(error);
    auto* frames = new (std::nothrow) KitGifFrames;
    if (frames) frames->count = count;
    _is6_SetLastError(frames ? IS_ERR_OK : IS_ERR_MEM);
    return frames;
}

UINT _is6_GetGIFFrameCount(HISGIFFRAMES frames)
{
    _is6_SetLastError(frames ? IS_ERR_OK : IS_ERR_BADPARAM);
    return frames ? frames->count : 0;
}

void _is6_DestroyMultiFrameGIF(HISGIFFRAMES frames)
{
    delete frames;
}

HISGIFRENDER _is6_AnimatedGIFRenderInit(HISSRC source, UINT* canvasWidth, UINT* canvasHeight, UINT flags)
{
    if (!source) return kit::FailNull(IS_ERR_BADPARAM);
    if (source->Remaining() > kMaxAnimationBytes) return kit::FailNull(IS_ERR_MEM);
    std::unique_ptr<KitGifRender> render(new (std::nothrow) KitGifRender);
    if (!render) return kit::FailNull(IS_ERR_MEM);
    render->bytes.resize(size_t(source->Remaining()));
    if (source->Read(render->bytes.data(), render->bytes.size()) != render->bytes.size()) {
        return kit::FailNull(IS_ERR_FILEREAD);
    }
    UINT count = 0;
    HISSRC scan = _is6_OpenMemorySource(render->bytes.data(), UINT(render->bytes.size()));
    // The scan uses up its source, so rendering opens a second one over the same bytes and starts
    // again at the header.
    const UINT error = scan ? ScanFrames(*scan, count, render->width, render->height) : UINT(IS_ERR_MEM);
    if (scan) _is6_CloseSource(scan);
    render->source = error ? nullptr : _is6_OpenMemorySource(render->bytes.data(), UINT(render->bytes.size()));
    if (error || !render->source) return kit::FailNull(error ? error : UINT(IS_ERR_MEM));
    render->parser = std::make_unique<GifParser>(*render->source);
    // The scan has already accepted this header. The call is still needed: it loads the global
    // colour table and leaves the reader at the first block, where NextFrame starts.
    render->parser->ReadScreen();
    if (!render->parser->CanFill(render->width, render->height)) return kit::FailNull(IS_ERR_BADGIF);
    render->canvas.assign(size_t(render->width) * render->height * 4, 0);
    if (canvasWidth) *canvasWidth = render->width;
    if (canvasHeight) *canvasHeight = render->height;
    _is6_SetLastError(IS_ERR_OK);
    return render.release();
}

BOOL _is6_AnimatedGIFRenderNextFrame(HISGIFRENDER render, BYTE* rgba, UINT rowBytes, UINT* delay, UINT flags)
{
    if (!render || !rgba || rowBytes < uint64_t(render->width) * 4) return kit::Fail(IS_ERR_BADPARAM);
    KitGifRender& r = *render;
    GifFrame frame;
    UINT error = IS_ERR_OK;
    // The end of the file comes with error 0 and damage with an error code; both leave through
    // this return, so the error is what tells them apart.
    if (!r.parser->NextFrame(frame, error)) return kit::Fail(error);
    // The previous frame's disposal waits until the next frame is asked for. The order is dispose,
    // save, draw: saving before the disposal would keep remains of the previous frame, and saving
    // after Draw would make the later restore bring back the very frame it should remove.
    if (r.hasPrevious && r.previous.disposal == 2) ClearRect(r, r.previous);
    if (r.hasPrevious && r.previous.disposal == 3 && r.saved.size() == r.canvas.size()) r.canvas = r.saved;
    if (frame.disposal == 3) r.saved = r.canvas;
    std::vector<BYTE> indices(size_t(frame.width) * frame.height);
    if (UINT decodeError = r.parser->DecodeFrame(frame, indices.data())) return kit::Fail(decodeError);
    Draw(r, frame, indices.data());
    r.previous = frame;
    r.hasPrevious = true;
    for (UINT y = 0; y < r.height; ++y) {
        // The whole canvas goes out, not just the frame's rectangle, so the caller's buffer need
        // not keep the previous picture. Padding past width × 4 in a row is left alone.
        std::memcpy(rgba + size_t(rowBytes) * y, &r.canvas[size_t(y) * r.width * 4], size_t(r.width) * 4);
    }
    if (delay) *delay = frame.delay;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

void _is6_DestroyAnimatedGIFRender(HISGIFRENDER render)
{
    delete render;
}
