/*
 * Walks a GIF's blocks in file order and hands out one frame at a time, its description first and
 * its pixels second. The position of the shared reader is the state that ties the calls together:
 * ReadScreen comes first, then NextFrame and DecodeFrame in turn, since each starts where the one
 * before stopped. The global colour table kept by ReadScreen is copied into frames that bring none
 * of their own. Reads are made in runs, with ok() checked after the run.
 */
#include "platform/imaging/KitGif.h"

#include "platform/imaging/KitLimits.h"

#include <cstring>

namespace kit {

namespace {

// bits is 1 to 8, so the buffer holds the largest table; 3 bits mean 8 entries and 24 bytes. The
// file stores red, green, blue, while RGBQUAD starts with blue. Callers check ok() afterwards.
void ReadTable(ByteReader& r, UINT bits, RGBQUAD* table)
{
    BYTE rgb[3 * 256];
    const UINT entries = 1u << bits;
    r.Bytes(rgb, 3 * entries);
    for (UINT i = 0; i < entries; ++i) table[i] = RGBQUAD{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
}

bool SkipSubBlocks(ByteReader& r)
{
    for (;;) {
        const BYTE length = r.U8();
        if (!r.ok()) return false;
        if (!length) return true;
        if (!r.Skip(length)) return false;
    }
}

} // namespace

UINT GifParser::ReadScreen()
{
    BYTE signature[6];
    m_reader.Bytes(signature, sizeof signature);
    screenWidth = m_reader.U16LE();
    screenHeight = m_reader.U16LE();
    const BYTE packed = m_reader.U8();
    background = m_reader.U8();
    m_reader.U8();
    if (!m_reader.ok() || (std::memcmp(signature, "GIF87a", 6) && std::memcmp(signature, "GIF89a", 6))) {
        return IS_ERR_BADGIF;
    }
    if (packed & 0x80) {
        m_globalBits = (packed & 7u) + 1;
        ReadTable(m_reader, m_globalBits, m_global);
    }
    return m_reader.ok() ? IS_ERR_OK : IS_ERR_BADGIF;
}

bool GifParser::NextFrame(GifFrame& frame, UINT& error)
{
    error = IS_ERR_OK;
    // Starting afresh keeps an earlier frame's delay, disposal and transparency from carrying
    // over. Values from a control extension then stay in the frame until its image descriptor
    // arrives.
    frame = GifFrame();
    for (;;) {
        const BYTE introducer = m_reader.U8();
        if (!m_reader.ok()) {
            error = IS_ERR_BADGIF;
            return false;
        }
        if (introducer == 0x21) {
            const BYTE label = m_reader.U8();
            // For other labels the length byte stays unread, so SkipSubBlocks begins with it;
            // after the four control bytes it meets the terminator. A packed value of 0x09 gives
            // disposal 2 with a transparent index.
            if (label == 0xF9 && m_reader.U8() == 4) {
                const BYTE packed = m_reader.U8();
                frame.delay = m_reader.U16LE();
                const BYTE transparent = m_reader.U8();
                frame.disposal = (packed >> 2) & 7u;
                frame.transparent = (packed & 1) ? transparent : -1;
            }
            if (!SkipSubBlocks(m_reader)) {
                error = IS_ERR_BADGIF;
                return false;
            }
            continue;
        }
        if (introducer != 0x2C) return false;  // the trailer, or trailing bytes that are not ours to read
        frame.left = m_reader.U16LE();
        frame.top = m_reader.U16LE();
        frame.width = m_reader.U16LE();
        frame.height = m_reader.U16LE();
        const BYTE packed = m_reader.U8();
        frame.interlaced = packed & 0x40;
        if (packed & 0x80) {
            frame.paletteBits = (packed & 7u) + 1;
            ReadTable(m_reader, frame.paletteBits, frame.palette);
        } else if (m_globalBits) {
            frame.paletteBits = m_globalBits;
            std::memcpy(frame.palette, m_global, sizeof m_global);
        }
        if (!m_reader.ok() || !SizeAllowed(frame.width, frame.height)) {
            error = IS_ERR_BADGIF;
            return false;
        }
        return true;
    }
}

UINT GifParser::DecodeFrame(const GifFrame& frame, BYTE* indices)
{
    const BYTE minCodeSize = m_reader.U8();
    if (!m_reader.ok()) return IS_ERR_BADGIF;
    const size_t count = size_t(frame.width) * frame.height;
    // Refuses data too short for the frame even at best compression, before an interlaced frame
    // takes a second buffer.
    if (indices && !DataCanHold(count, m_reader.Remaining(), kLzw12)) return IS_ERR_BADGIF;
    std::vector<BYTE> decoded;
    BYTE* target = indices;
    if (frame.interlaced && indices) {
        decoded.resize(count);
        target = decoded.data();
    }
    {
        ChunkReader in(m_reader);
        if (!DecodeLzw(in, minCodeSize, target, count)) return IS_ERR_BADGIF;
    }
    if (frame.interlaced && indices) {
        // Stored rows come in four passes, and row counts on across them. With height 10 they
        // belong at 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, so stored row 3 lands at y = 2.
        static const UINT kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        size_t row = 0;
        for (int pass = 0; pass < 4; ++pass) {
            for (UINT y = kStart[pass]; y < frame.height; y += kStep[pass], ++row) {
                std::memcpy(indices + size_t(y) * frame.width, target + row * frame.width, frame.width);
            }
        }
    }
    return IS_ERR_OK;
}

} // namespace kit
