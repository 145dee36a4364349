#pragma once
// Writes a layered Photoshop document in the older layout: three-channel
// merged data, a layer-state image resource, no layer ids and no global
// layer mask; each channel is run-length encoded only where that makes it
// smaller. The file is written new and replaces the target once complete.

#include "exchange/PsdLayer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class CPSDWrite4 {
public:
    CPSDWrite4();
    virtual ~CPSDWrite4();
    CPSDWrite4(const CPSDWrite4&) = delete;
    CPSDWrite4& operator=(const CPSDWrite4&) = delete;

    // path: UTF-8; pixels: the merged image (B, G, R, A, bottom row first).
    // 1 when written; -1 when the file cannot be made, a write or seek
    // failed or the pictures are larger than the format holds, and then
    // the target is left as it was.
    int Write(const char* path, const BYTE* pixels, int width, int height);

    // Encodes one row into out (room for EncodedRowLimit(size) bytes); the
    // encoded length.
    static size_t EncodeRow(const BYTE* row, size_t size, BYTE* out);
    static size_t EncodedRowLimit(size_t size) { return size + size / 2 + 2; }

    struct Bounds {
        int32_t left = 0, top = 0, width = 0, height = 0;
    };

    // Bottom layer first; the entries stay the caller's.
    std::vector<const PsdLayer*> layers;

private:
    bool WriteAll(FILE* file, const BYTE* pixels);
    bool WriteLayerChannels(FILE* file, const PsdLayer& layer, const Bounds& bounds,
                            const std::vector<long long>& lengthPositions);
    bool WriteMerged(FILE* file, const BYTE* pixels);

    uint32_t m_height = 0;
    uint32_t m_width = 0;
    int32_t m_layerCount = 0;
    std::vector<Bounds> m_bounds;
};
