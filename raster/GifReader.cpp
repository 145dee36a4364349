// Reading the first image of a GIF file.

#include "raster/GifCodec.h"

#include "raster/GifLzwDecoder.h"

#include "platform/imaging/DataBounds.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Lets FilePtr close the file on each of ReadGif's many return paths; unique_ptr does not call it
// for a null pointer, so a failed fopen needs no extra care.
struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Zeroed, so indices beyond a local table with fewer than 256 entries come out black.
struct ColorTable {
    BYTE red[256] = {};
    BYTE green[256] = {};
    BYTE blue[256] = {};
};

// Low byte first: 0x40, 0x01 gives 64 + 256 = 320.
int Little16(const BYTE* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

bool ReadColorTable(FILE* file, int entries, BYTE* red, BYTE* green, BYTE* blue)
{
    // The file stores R, G, B triples, while the callers keep one array per channel. All triples
    // are read before any is stored, so a short read leaves the arrays as they were. entries must
    // not exceed 256; both callers derive it from three bits, which gives 2 to 256.
    BYTE rgb[256 * 3];
    if (fread(rgb, 3, size_t(entries), file) != size_t(entries))
        return false;
    for (int i = 0; i < entries; ++i) {
        red[i] = rgb[i * 3];
        green[i] = rgb[i * 3 + 1];
        blue[i] = rgb[i * 3 + 2];
    }
    return true;
}

unsigned long long BytesLeft(FILE* file)
{
    // Measures by seeking to the end and back. The old position has to be restored because the
    // colour table and image data are read from there next. A position that cannot be told counts
    // as nothing left.
    const long at = ftell(file);
    if (at < 0 || fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = ftell(file);
    fseek(file, at, SEEK_SET);
    return end > at ? static_cast<unsigned long long>(end - at) : 0;
}

// One data sub-block into buffer; its length, or -1 when the file fails.
int ReadSubBlock(FILE* file, BYTE* buffer)
{
    // The length is a single byte, so buffer must have room for 255 bytes. A length of 0 is
    // returned as such and marks the end of a chain.
    int length = fgetc(file);
    if (length == EOF)
        return -1;
    if (length > 0 && fread(buffer, 1, size_t(length), file) != size_t(length))
        return -1;
    return length;
}

void SkipSubBlocks(FILE* file)
{
    BYTE scratch[256];
    // Stops at the zero-length block or at a failed read. The failure is not reported here;
    // ReadGif meets the end of the file at its next fgetc.
    while (ReadSubBlock(file, scratch) > 0)
        ;
}

void ReadExtension(FILE* file, int label, GifDecodeState* state)
{
    // Only the graphic control extension (label 0xF9) matters to the reader; comments, application
    // data and the like are passed over.
    if (label != 0xF9) {
        SkipSubBlocks(file);
        return;
    }
    // Zeroed because the block may be shorter than the four bytes looked at below; missing fields
    // then read as 0.
    BYTE scratch[256] = {};
    int length = ReadSubBlock(file, scratch);
    if (length < 0)
        return;
    state->zeroBlockSeen = length == 0 ? 1 : 0;
    if (length == 0)
        return; // that was the terminator already
    // The first byte packs three fields: 0x09 gives disposal 2, user input 0 and a set
    // transparency flag.
    state->disposal = (scratch[0] >> 2) & 7;
    state->userInput = (scratch[0] >> 1) & 1;
    state->delay = Little16(scratch + 1);
    if (scratch[0] & 1)
        state->transparentIndex = scratch[3];
    SkipSubBlocks(file);
}

// Where the next row of an image goes: rows in order, or the four passes of
// interlaced images (every 8th row from 0, every 8th from 4, every 4th from
// 2, every 2nd from 1), skipping passes that start below the image.
class CRowOrder {
public:
    CRowOrder(int height, bool interlaced) : m_height(height), m_interlaced(interlaced) {}
    int Row() const { return m_row; }
    // False when the image is full.
    bool Advance()
    {
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        if (!m_interlaced)
            return ++m_row < m_height;
        // Height 3 shows the skipping: row 0 steps to 8, pass 1 would start at row 4, so pass 2
        // takes row 2, then pass 3 takes row 1, and the step to 3 ends the image. A plain step
        // without the loop would hand out rows beyond the pixels.
        m_row += kStep[m_pass];
        while (m_row >= m_height) {
            if (++m_pass > 3)
                return false;
            m_row = kStart[m_pass];
        }
        return true;
    }

private:
    int m_height;
    bool m_interlaced;
    int m_pass = 0;
    // Row 0 is valid from the start because ReadGif refuses images of height 0.
    int m_row = 0;
};

bool DecodeImage(FILE* file, GifDecodeState* state, BYTE* pixels, int width, int height, bool interlaced,
                 const BYTE* red, const BYTE* green, const BYTE* blue)
{
    // The size is checked before the decoder is built, since its tables hold 4096 entries and the
    // largest accepted size, 11, already needs 12-bit codes. This is the one case that returns
    // false; data that ends early still counts as an image.
    int minCodeSize = fgetc(file);
    if (minCodeSize == EOF || minCodeSize > CGifLzwDecoder::kMaxCodeSize) {
        state->error = GIF_READ_ERROR;
        return false;
    }
    // Large tables: keep them off the stack.
    auto decoder = std::make_unique<CGifLzwDecoder>(file, minCodeSize, state->zeroBlockSeen);
    CRowOrder rows(height, interlaced);
    int column = 0;
    bool full = false;
    while (!full) {
        int value = decoder->NextValue();
        if (value < 0)
            break;
        // A value of 256 or more has no palette entry. It still uses up its pixel position, so the
        // pixels after it stay in place and this one keeps the black of the zeroed block.
        if (value < 256) {
            BYTE* pixel = pixels + (size_t(rows.Row()) * size_t(width) + size_t(column)) * 3;
            pixel[0] = red[value];
            pixel[1] = green[value];
            pixel[2] = blue[value];
        }
        if (++column == width) {
            column = 0;
            // Once the last row is complete the loop must end here, because Row() no longer names
            // a row inside the image and surplus data would be written past the block.
            full = !rows.Advance();
        }
    }
    decoder->NextValue(); // lets the decoder read past the end code
    return true;
}

} // namespace

// Reads in file order: signature, screen descriptor, global table, extensions, image descriptor,
// local table, image data. width, height and transparent may each be null and are written only on
// success, so a failed call leaves them untouched.
HGLOBAL ReadGif(GifDecodeState* state, const char* path, int* width, int* height, COLORREF* transparent)
{
    // Everything starts afresh, so a state used before cannot leak into this file.
    *state = GifDecodeState();
    if (!path || !*path) {
        state->error = GIF_EMPTY_PATH;
        return nullptr;
    }
    FilePtr file(fopen(path, "rb"));
    if (!file) {
        state->error = GIF_CANNOT_OPEN;
        return nullptr;
    }

    BYTE signature[6];
    if (fread(signature, 1, 6, file.get()) != 6 || memcmp(signature, "GIF", 3) != 0 ||
        (memcmp(signature + 3, "87a", 3) != 0 && memcmp(signature + 3, "89a", 3) != 0)) {
        state->error = GIF_NOT_A_GIF;
        return nullptr;
    }
    BYTE screen[7];
    if (fread(screen, 1, 7, file.get()) != 7) {
        state->error = GIF_NOT_A_GIF;
        return nullptr;
    }
    state->screenWidth = Little16(screen);
    state->screenHeight = Little16(screen + 2);
    int screenFlags = screen[4];
    state->backgroundIndex = screen[5];
    state->aspectRatio = screen[6];
    // Three bits give the size: 0 means 2 entries, 7 means 256. The table itself is present only
    // if the top flag bit is set; otherwise the global colours stay black.
    state->tableSize = 2 << (screenFlags & 7);
    state->colorResolution = ((screenFlags & 0x70) >> 3) + 1;
    if ((screenFlags & 0x80) &&
        !ReadColorTable(file.get(), state->tableSize, state->globalRed, state->globalGreen, state->globalBlue)) {
        state->error = GIF_NOT_A_GIF;
        return nullptr;
    }

    // Looks for the first image separator (0x2C) and handles extensions (0x21) on the way. Other
    // bytes are skipped, so a file without an image runs to its end and gives GIF_READ_ERROR.
    for (;;) {
        int byte = fgetc(file.get());
        if (byte == EOF) {
            state->error = GIF_READ_ERROR;
            return nullptr;
        }
        if (byte == 0x2C)
            break;
        if (byte == 0x21) {
            int label = fgetc(file.get());
            if (label == EOF) {
                state->error = GIF_READ_ERROR;
                return nullptr;
            }
            ReadExtension(file.get(), label, state);
        }
    }

    BYTE descriptor[9];
    if (fread(descriptor, 1, 9, file.get()) != 9) {
        state->error = GIF_READ_ERROR;
        return nullptr;
    }
    // The first four descriptor bytes, the position on the screen, are not used: the result has
    // the image's own size, not the screen's.
    int imageWidth = Little16(descriptor + 4);
    int imageHeight = Little16(descriptor + 6);
    int imageFlags = descriptor[8];
    if (imageWidth == 0 || imageHeight == 0) {
        state->error = GIF_NOT_A_GIF;
        return nullptr;
    }
    // 3ull makes the product 64 bits wide; 65535 x 65535 x 3 is about 12.9 thousand million and
    // would not fit 32. After the limit check the plain pixel count fits an unsigned int.
    unsigned long long bytes = 3ull * unsigned(imageWidth) * unsigned(imageHeight);
    if (bytes > kGifMaxImageBytes) {
        state->error = GIF_OUT_OF_MEMORY;
        return nullptr;
    }
    // A file too short for the image it claims is refused before any pixel memory is taken.
    if (!kit::DataCanHold(unsigned(imageWidth) * unsigned(imageHeight), BytesLeft(file.get()), kit::kLzw12)) {
        state->error = GIF_NOT_A_GIF;
        return nullptr;
    }
    // GHND gives a movable, zeroed block. Movable means it has to be locked for a pointer, and the
    // zeros are what leaves undecoded pixels black.
    HGLOBAL block = GlobalAlloc(GHND, size_t(bytes));
    BYTE* pixels = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!pixels) {
        if (block)
            GlobalFree(block);
        state->error = GIF_OUT_OF_MEMORY;
        return nullptr;
    }
    auto fail = [&](int error) -> HGLOBAL {
        // An error set closer to the cause wins: DecodeImage's GIF_READ_ERROR is not replaced by
        // the GIF_NOT_A_GIF passed here.
        if (state->error == GIF_OK)
            state->error = error;
        GlobalUnlock(block);
        GlobalFree(block);
        return nullptr;
    };

    ColorTable local;
    bool hasLocalTable = (imageFlags & 0x80) != 0;
    if (hasLocalTable && !ReadColorTable(file.get(), 1 << ((imageFlags & 7) + 1), local.red, local.green, local.blue))
        return fail(GIF_NOT_A_GIF);
    // A local table replaces the global one entirely. The same three pointers serve the pixels and
    // the transparent colour, so both come from one palette.
    const BYTE* red = hasLocalTable ? local.red : state->globalRed;
    const BYTE* green = hasLocalTable ? local.green : state->globalGreen;
    const BYTE* blue = hasLocalTable ? local.blue : state->globalBlue;

    if (!DecodeImage(file.get(), state, pixels, imageWidth, imageHeight, (imageFlags & 0x40) != 0, red, green, blue))
        return fail(GIF_NOT_A_GIF);

    if (width)
        *width = imageWidth;
    if (height)
        *height = imageHeight;
    if (transparent) {
        // The index came from a single byte, so it is either -1 or within the 256 entries.
        int index = state->transparentIndex;
        *transparent = index >= 0 ? RGB(red[index], green[index], blue[index]) : 0xFFFFFFFF;
    }
    // Balances the lock taken above; pixels must not be used after this.
    GlobalUnlock(block);
    return block;
}
