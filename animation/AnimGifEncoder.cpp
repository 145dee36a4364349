/*
 * Turns pictures into GIF frames in two stages: Encode quantises and codes them side by side on
 * the worker pool, and Write puts the results into the stream in order on the calling thread. The
 * calls run Open or Start, then AddFrame or AddFrames, then Finish. PrepareSize fixes the screen
 * size from the first picture before any Encode, since all frames are coded at that size. Encode
 * is const and reads the shared settings, so these must not change while AddFrames runs; the
 * encoder's own state moves on only as frames are written.
 */
#include "animation/AnimGifEncoder.h"

#include "animation/NeuQuant.h"
#include "platform/framework/ReplacementFile.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GifLzwEncoder.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Stand in for a first picture whose width or height is 0.
constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
constexpr BYTE kOutsideIndex = 255; // screen pixels that a smaller frame does not cover
constexpr int kColourDepth = 8;
constexpr int kPaletteSizeCode = 7; // 2^(7+1) = 256 entries
// The first row of a band has no row above to copy from, so smaller bands mean more palette
// searches but the same indexes.
constexpr size_t kMapRowsPerBand = 64;

// GIF stores 16-bit values low byte first: 320 (0x0140) becomes 40 01.
void Put16(std::vector<BYTE>& out, int value)
{
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE((value >> 8) & 0xFF));
}

bool WriteAll(FILE* stream, const BYTE* data, size_t size)
{
    // Every frame after the first has an empty head, whose data pointer may be null, so size 0
    // never reaches fwrite.
    return size == 0 || fwrite(data, 1, size, stream) == size;
}

// Maps the frame's pixels (rows of rowBytes bytes) to palette indexes on
// the worker pool; used[i] is set for every index a pixel got.
void MapPixels(const CNeuQuant& quantiser, const BYTE* pixels, size_t rowBytes, int width, int height, BYTE* indexes,
               int screenWidth, bool used[CNeuQuant::kNetSize])
{
    // Each band collects into its own seen array and merges it once at the end. Flags only ever go
    // from false to true, so relaxed order is enough for the merging.
    std::atomic<bool> seenAnywhere[CNeuQuant::kNetSize] = {};
    CWorkerPool::Shared().ForBands(size_t(height), kMapRowsPerBand, [&](size_t firstRow, size_t lastRow) {
        bool seen[CNeuQuant::kNetSize] = {};
        for (size_t y = firstRow; y < lastRow; ++y) {
            const BYTE* p = pixels + y * rowBytes;
            // Input rows are rowBytes apart but output rows are a screen width apart, as the
            // indexes fill the left part of a screen-sized buffer.
            BYTE* out = indexes + y * size_t(screenWidth);
            // Neighbours of one colour are common: a pixel like the one to
            // its left or above it (in this band) takes that one's index.
            const BYTE* above = y > firstRow ? p - rowBytes : nullptr;
            const BYTE* outAbove = above ? out - screenWidth : nullptr;
            // Colours take up 24 bits, so this value matches none of them and the first pixel of a
            // row always goes through the lookup.
            uint32_t lastColour = 0xFFFFFFFF;
            int lastIndex = 0;
            for (int x = 0; x < width; ++x, p += 4) {
                const uint32_t colour = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
                if (colour != lastColour) {
                    lastColour = colour;
                    // Alpha is left out of the comparison, as it is of the colour. Rows of a band
                    // run top to bottom, so outAbove[x] is already filled in.
                    if (above && above[4 * x] == p[0] && above[4 * x + 1] == p[1] && above[4 * x + 2] == p[2])
                        lastIndex = outAbove[x];
                    else
                        lastIndex = quantiser.Map(p[0], p[1], p[2]);
                }
                out[x] = BYTE(lastIndex);
                seen[lastIndex] = true;
            }
        }
        for (int i = 0; i < CNeuQuant::kNetSize; ++i)
            if (seen[i]) seenAnywhere[i].store(true, std::memory_order_relaxed);
    });
    for (int i = 0; i < CNeuQuant::kNetSize; ++i) used[i] = seenAnywhere[i].load(std::memory_order_relaxed);
}

// The used palette entry nearest to the colour (squared RGB distance, first of equals).
int NearestUsedEntry(const BYTE* palette, const bool used[CNeuQuant::kNetSize], COLORREF colour)
{
    const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    // Starts above the largest possible distance, 3 * 255 * 255 = 195075, so the first used entry
    // always replaces it. With no used entry the answer is 0.
    int bestDistance = 256 * 256 * 3, best = 0;
    for (int i = 0; i < CNeuQuant::kNetSize; ++i) {
        if (!used[i]) continue;
        const int dr = palette[3 * i] - red, dg = palette[3 * i + 1] - green, db = palette[3 * i + 2] - blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

// All that Write and ShowPreview need of one coded frame, held apart from the encoder so that
// frames can be finished in any order and written in sequence.
struct CAnimGifEncoder::Frame {
    bool first = false;
    BYTE palette[CNeuQuant::kPaletteBytes] = {};
    // Released at the end of Encode unless a preview is wanted.
    std::unique_ptr<BYTE[]> indexes; // screen size, rows top-down
    size_t indexCount = 0;
    std::vector<BYTE> bytes;   // control extension, descriptor, local table, image data
    int transparentIndex = 0;
};

CAnimGifEncoder::CAnimGifEncoder() = default;

CAnimGifEncoder::~CAnimGifEncoder() = default; // an unfinished Open leaves no file behind

bool CAnimGifEncoder::Open(const CString& path)
{
    m_file.reset();
    m_started = false;
    if (path.IsEmpty()) return false;
    m_file = std::make_unique<CReplacementFile>(path.ToUtf8());
    FILE* stream = m_file->Open();
    if (!stream) {
        m_file.reset();
        return false;
    }
    m_started = Start(stream);
    if (!m_started) m_file.reset();
    return m_started;
}

bool CAnimGifEncoder::Start(FILE* stream)
{
    if (!stream) return false;
    m_stream = stream;
    // Only the signature is written here. The screen descriptor and global palette depend on the
    // first frame, so Write adds them with it.
    m_started = WriteAll(stream, reinterpret_cast<const BYTE*>("GIF89a"), 6);
    return m_started;
}

void CAnimGifEncoder::PrepareSize(const CISImageEx* picture)
{
    // Runs for the first frame of a file only; later pictures are fitted to this size.
    if (m_sizeSet || !m_firstFrame) return;
    // The file holds sizes in 16 bits, so a width of 70000 is cut to 65535.
    m_width = picture->width >= 1 ? int(std::min<UINT>(picture->width, 0xFFFF)) : kDefaultWidth;
    m_height = picture->height >= 1 ? int(std::min<UINT>(picture->height, 0xFFFF)) : kDefaultHeight;
    m_sizeSet = true;
}

std::unique_ptr<CAnimGifEncoder::Frame> CAnimGifEncoder::Encode(const CISImageEx& picture, bool first,
                                                                int frameDelay) const
{
    auto frame = std::make_unique<Frame>();
    frame->first = first;

    // The frame's own pixels, 32 bits, cut to the screen.
    CISImageEx converted;
    const CISImageEx* source = &picture;
    // A picture that is empty or cannot be converted counts as having no pixels: its visible size
    // is 0 by 0 and the fills below cover the whole screen.
    if (!picture.IsEmpty() && picture.bitCount != 32) {
        if (picture.To32(converted) == 0) source = &converted;
        else source = nullptr;
    }
    const bool hasPixels = source && !source->IsEmpty();
    const int frameWidth = hasPixels ? int(source->width) : 0;
    const int visibleWidth = std::min(frameWidth, m_width);
    const int visibleHeight = hasPixels ? std::min(int(source->height), m_height) : 0;
    const BYTE* pixels = hasPixels ? source->GetBits() : nullptr;
    std::vector<BYTE> cropped;
    // Learn takes one unbroken block, so hidden columns have to be copied out of the way, and
    // hidden pixels then have no say in the palette. A 100 x 50 frame on an 80 x 60 screen becomes
    // 80 x 50, or 16000 bytes.
    if (hasPixels && (visibleWidth < frameWidth || visibleHeight < int(source->height))) {
        cropped.resize(size_t(visibleWidth) * visibleHeight * 4);
        for (int y = 0; y < visibleHeight; ++y)
            std::memcpy(&cropped[size_t(y) * visibleWidth * 4], pixels + size_t(y) * frameWidth * 4,
                        size_t(visibleWidth) * 4);
        pixels = cropped.data();
    }
    const size_t rowBytes = size_t(cropped.empty() ? frameWidth : visibleWidth) * 4;

    // A quantiser for each frame keeps frames independent, which is what allows coding them in
    // parallel. Learn has to run before the palette is read and the pixels are mapped.
    CNeuQuant quantiser;
    quantiser.Learn(pixels, rowBytes * size_t(visibleHeight), samplingFactor);
    quantiser.GetPalette(frame->palette);

    // The screen beyond the frame's pixels reads 255.
    frame->indexCount = size_t(m_width) * m_height;
    // The buffer starts uninitialised; the right margin, the rows below and MapPixels together
    // fill every byte. For a 300 x 200 frame on a 320 x 240 screen that is 20 bytes in each of 200
    // rows, then 40 full rows.
    frame->indexes.reset(new BYTE[frame->indexCount]);
    if (visibleWidth < m_width)
        for (int y = 0; y < visibleHeight; ++y)
            std::memset(&frame->indexes[size_t(y) * m_width + visibleWidth], kOutsideIndex,
                        size_t(m_width - visibleWidth));
    std::memset(frame->indexes.get() + size_t(visibleHeight) * m_width, kOutsideIndex,
                size_t(m_height - visibleHeight) * m_width);
    bool used[CNeuQuant::kNetSize] = {};
    MapPixels(quantiser, pixels, rowBytes, visibleWidth, visibleHeight, frame->indexes.get(), m_width, used);
    // Considering only used entries makes the transparent index one that pixels of this frame
    // really have, not a nearer palette colour that none of them got.
    frame->transparentIndex =
        transparencyOff ? transparentIndex : NearestUsedEntry(frame->palette, used, transparentColour);
    const int transparent = frame->transparentIndex;

    std::vector<BYTE>& out = frame->bytes;
    out.reserve(frame->indexCount / 2 + 1024);
    // Graphic control extension.
    int flag = 0, method = 0;
    // Bit 0 marks the transparent index as valid and the bits from 2 up hold the disposal method.
    // Transparency alone gives method 2, restore to background, so the byte is 2 << 2 | 1 = 9; a
    // disposal of 0 or more replaces the method but not the flag.
    if (!transparencyOff) flag = 1, method = 2;
    if (disposal >= 0) method = disposal & 7;
    const BYTE control[4] = {0x21, 0xF9, 4, BYTE(method << 2 | flag)};
    out.insert(out.end(), control, control + 4);
    Put16(out, frameDelay != 0 ? frameDelay : delay);
    out.push_back(BYTE(std::clamp(transparent, 0, 255)));
    out.push_back(0);
    // Image descriptor, then the local table of every later frame.
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, m_width);
    Put16(out, m_height);
    // The first frame uses the global table, which Write fills with this frame's palette.
    if (first) {
        out.push_back(0);
    } else {
        out.push_back(0x80 | kPaletteSizeCode);
        out.insert(out.end(), frame->palette, frame->palette + CNeuQuant::kPaletteBytes);
    }
    // Image data.
    out.push_back(BYTE(std::max(2, kColourDepth)));
    CGifLzwEncoder lzw(out, CGifLzwEncoder::StopAtEmpty);
    lzw.Compress(frame->indexes.get(), frame->indexCount);
    // An empty sub-block ends the image data.
    out.push_back(0);
    // Frees a screen-sized buffer for each frame waiting to be written when no preview will read
    // it.
    if (!previewPicture) frame->indexes.reset();
    return frame;
}

bool CAnimGifEncoder::Write(const Frame& frame)
{
    std::vector<BYTE> head;
    if (frame.first) {
        Put16(head, m_width);
        Put16(head, m_height);
        // Comes to 0xF7; the low three bits must agree with the 256 entries written below.
        head.push_back(0x80 | 0x70 | kPaletteSizeCode); // global table, colour resolution 7, not sorted
        head.push_back(0);                               // background index
        head.push_back(0);                               // aspect ratio
        head.insert(head.end(), frame.palette, frame.palette + CNeuQuant::kPaletteBytes);
        // The block holds 3 bytes: the id 1 and the 16-bit count, where 0 means looping forever.
        // Without the block players show the animation once.
        if (repeat >= 0) {
            static const BYTE kLoop[14] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
            head.insert(head.end(), kLoop, kLoop + 14);
            head.push_back(3);
            head.push_back(1);
            Put16(head, repeat);
            head.push_back(0);
        }
    }
    return WriteAll(m_stream, head.data(), head.size()) && WriteAll(m_stream, frame.bytes.data(), frame.bytes.size());
}

void CAnimGifEncoder::ShowPreview(const Frame& frame)
{
    if (!previewPicture || !frame.indexes) return;
    // The frame is already in the file by now, so a preview that cannot be made is skipped without
    // failing the write.
    if (previewPicture->Create(UINT(m_width), UINT(m_height), 8) != 0) return;
    // One copy for the whole picture, relying on 8-bit rows of exactly m_width bytes.
    std::memcpy(previewPicture->GetBits(), frame.indexes.get(), frame.indexCount);
    previewPicture->paletteCount = 0;
    for (int i = 0; i < CNeuQuant::kNetSize; ++i)
        previewPicture->AddPaletteColour(frame.palette[3 * i], frame.palette[3 * i + 1], frame.palette[3 * i + 2]);
}

bool CAnimGifEncoder::AddFrame(const CISImageEx* picture, int frameDelay)
{
    return AddFrames(&picture, 1, frameDelay);
}

bool CAnimGifEncoder::AddFrames(const CISImageEx* const* pictures, size_t count, int frameDelay,
                                const std::function<bool(size_t)>& written)
{
    const std::vector<int> delays(count, frameDelay);
    return AddFrames(pictures, delays.data(), count, written);
}

bool CAnimGifEncoder::AddFrames(const CISImageEx* const* pictures, const int* frameDelays, size_t count,
                                const std::function<bool(size_t)>& written)
{
    if (count == 0) return true;
    if (!m_started) return false;
    // The list is cut at the first null picture. With 5 pictures and a null at index 3, frames 0
    // to 2 are written and the result is false; a null at index 0 writes nothing.
    const size_t present = size_t(std::find(pictures, pictures + count, nullptr) - pictures);
    if (present == 0) return false;
    PrepareSize(pictures[0]);

    // Frames are coded a few per thread ahead of the writer, so that memory
    // holds only those whatever the length of the list.
    const size_t batch = size_t(2 * CWorkerPool::Shared().ThreadCount());
    for (size_t done = 0; done < present; done += batch) {
        const size_t n = std::min(batch, present - done);
        std::vector<std::unique_ptr<Frame>> frames(n);
        // Only the very first frame of a file may carry the global table; later batches and later
        // calls find m_firstFrame false.
        const bool startsFile = m_firstFrame;
        try {
            CWorkerPool::Shared().ForBands(n, 1, [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i)
                    frames[i] = Encode(*pictures[done + i], startsFile && i == 0, frameDelays[done + i]);
            });
        } catch (const std::bad_alloc&) {
            // This batch is lost, but frames of earlier batches are already in the stream.
            return false; // a screen too large to hold
        }
        for (size_t i = 0; i < n; ++i) {
            if (!Write(*frames[i])) return false;
            m_firstFrame = false;
            // Lets the written callback read the index found for the frame just written.
            transparentIndex = frames[i]->transparentIndex;
            ShowPreview(*frames[i]);
            frames[i].reset();
            if (written && !written(done + i)) return true;
        }
    }
    return present == count;
}

bool CAnimGifEncoder::Finish()
{
    if (!m_started) return false;
    m_started = false;
    bool ok = fputc(0x3B, m_stream) != EOF;
    if (m_file) {
        ok = m_file->Commit() && ok;
        m_file.reset();
    } else {
        // fclose stands before ok so that the stream is closed even when the trailer could not be
        // written.
        ok = fclose(m_stream) == 0 && ok;
    }
    m_stream = nullptr;
    transparentIndex = 0;
    m_firstFrame = true;
    m_sizeSet = false; // a new file takes its size from its own first frame
    return ok;
}
