#pragma once
// Writes a layered Photoshop document (version 1, 8 bits a channel, RGB): one
// layer per entry of the list, each channel run-length encoded in chunks of
// 127 bytes, then the merged image with its alpha channel. An empty list
// gives a flat file with only the merged image.

#include "exchange/PsdLayer.h"
#include "platform/framework/File.h"

#include <cstdint>
#include <vector>

class CPSDWrite {
public:
    CPSDWrite();
    virtual ~CPSDWrite();
    CPSDWrite(const CPSDWrite&) = delete;
    CPSDWrite& operator=(const CPSDWrite&) = delete;

    // file: open for writing at the start of an empty file; pixels: the
    // merged image (B, G, R, A, bottom row first). 1 when written; 0, with
    // nothing written, when the image or a layer is wider or taller than the
    // format holds. A failing write raises the framework's file exception.
    int Write(CFile& file, const BYTE* pixels, int width, int height);

    // Encodes one row into out (room for EncodedRowLimit(size) bytes); the
    // encoded length, padded to an even count.
    static size_t EncodeRow(const BYTE* row, size_t size, BYTE* out);
    static size_t EncodedRowLimit(size_t size) { return size + size / 127 + 2; }

    // Bottom layer first; the entries stay the caller's.
    std::vector<const PsdLayer*> layers;
    uint16_t compression = 1;

private:
    void WriteLayerInfo(CFile& file, ULONGLONG start);
    // One channel of bottom-up B, G, R, A pixels: the compression word, the
    // row byte counts and the rows. Answers its length.
    uint32_t WriteChannel(CFile& file, const BYTE* pixels, int width, int height, int channel);
    void WriteMergedImage(CFile& file, const BYTE* pixels, int width, int height);

    std::vector<uint32_t> m_channelLengthPositions;
    uint32_t m_layerInfoLength = 0;
    uint32_t m_layerInfoPosition = 0;
};
