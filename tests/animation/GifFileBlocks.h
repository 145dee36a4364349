/*
 * Walks a GIF held in memory with a single offset, so that tests can compare the stored blocks
 * with what they expect. Parse moves the offset block by block, hands chains of data to SubBlocks
 * and gives each image's byte range to DecodeIndexes. Look at File::valid before the rest: a wrong
 * signature or an unknown block returns early with it false, while images found until then stay in
 * the list.
 */
#pragma once
// Reads the blocks of an animated GIF that the tests wrote: screen descriptor,
// global table, extensions and images with their local tables, and decodes
// each image's indexes with the program's own LZW decoder.

#include "raster/GifLzwDecoder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gifblocks {

using Bytes = std::vector<BYTE>;

struct Image {
    size_t offset = 0; // of the 0x2C
    int left = 0, top = 0, width = 0, height = 0;
    int packed = 0;
    Bytes localTable;
    int minCodeSize = 0;
    Bytes indexes;
    // -1 in these three means that no control extension came before the image.
    int delay = -1;        // from the control extension before it
    int controlPacked = -1;
    int transparentIndex = -1;
};

struct File {
    bool valid = false;
    int width = 0, height = 0, packed = 0;
    Bytes globalTable;
    std::vector<std::string> applications; // identifiers of the application extensions
    std::vector<size_t> applicationOffsets;
    // Stays -1 when no loop count is found, which tells that case apart from a stored 0.
    int loopCount = -1;
    std::vector<Image> images;
    bool trailer = false;
};

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int U16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }

// The data sub-blocks from at; at moves past the terminator.
inline Bytes SubBlocks(const Bytes& b, size_t& at)
{
    Bytes data;
    while (at < b.size() && b[at] != 0) {
        const size_t n = b[at];
        // The length byte in front of each sub-block is copied too, so the payload of the first
        // one starts at data[1].
        data.insert(data.end(), b.begin() + long(at), b.begin() + long(std::min(b.size(), at + 1 + n)));
        at += 1 + n;
    }
    ++at;
    return data;
}

inline Bytes DecodeIndexes(const Bytes& b, size_t from, size_t to, int minCodeSize, size_t count)
{
    // fmemopen takes a non-const buffer, hence the copy, which has to outlive the stream.
    Bytes data(b.begin() + long(from), b.begin() + long(to));
    FILE* memory = fmemopen(data.data(), data.size(), "rb");
    Bytes out;
    if (!memory) return out;
    int zeroBlockSeen = 0;
    CGifLzwDecoder decoder(memory, minCodeSize, zeroBlockSeen);
    // Ends at count indexes or at the first negative value, so a result shorter than count means
    // the decoder stopped early.
    while (out.size() < count) {
        const int value = decoder.NextValue();
        if (value < 0) break;
        if (value < 256) out.push_back(BYTE(value));
    }
    fclose(memory);
    return out;
}

inline File Parse(const Bytes& b)
{
    File f;
    if (b.size() < 13 || std::string(b.begin(), b.begin() + 6) != "GIF89a") return f;
    f.width = U16(b, 6);
    f.height = U16(b, 8);
    f.packed = b[10];
    size_t at = 13;
    if (f.packed & 0x80) {
        // The low three bits hold the size: 7 gives 3 << 8 = 768 bytes, which is 256 colours of
        // three bytes.
        const size_t n = size_t(3) << ((f.packed & 7) + 1);
        f.globalTable.assign(b.begin() + long(at), b.begin() + long(at + n));
        at += n;
    }
    Image pending;
    while (at < b.size()) {
        const BYTE kind = b[at];
        if (kind == 0x3B) {
            f.trailer = true;
            break;
        }
        if (kind == 0x21) {
            const BYTE label = b[at + 1];
            if (label == 0xF9) {
                pending.controlPacked = b[at + 3];
                pending.delay = U16(b, at + 4);
                pending.transparentIndex = b[at + 6];
                at += 8;
            } else if (label == 0xFF) {
                f.applicationOffsets.push_back(at);
                f.applications.emplace_back(b.begin() + long(at + 3), b.begin() + long(at + 14));
                at += 14;
                const Bytes data = SubBlocks(b, at);
                // data[0] is the sub-block's length, so the bytes 3, 1, 5, 0 give a loop count of
                // 5.
                if (data.size() >= 4 && data[1] == 1) f.loopCount = data[2] | data[3] << 8;
            } else {
                at += 2;
                SubBlocks(b, at);
            }
            continue;
        }
        if (kind != 0x2C) return f;
        Image image = pending;
        // Cleared so that a control extension counts for the next image only.
        pending = Image();
        image.offset = at;
        image.left = U16(b, at + 1);
        image.top = U16(b, at + 3);
        image.width = U16(b, at + 5);
        image.height = U16(b, at + 7);
        image.packed = b[at + 9];
        at += 10;
        if (image.packed & 0x80) {
            const size_t n = size_t(3) << ((image.packed & 7) + 1);
            image.localTable.assign(b.begin() + long(at), b.begin() + long(at + n));
            at += n;
        }
        image.minCodeSize = b[at++];
        // Kept before SubBlocks moves at, because the decoder is given the range with its length
        // bytes and terminator.
        const size_t dataStart = at;
        SubBlocks(b, at);
        image.indexes = DecodeIndexes(b, dataStart, at, image.minCodeSize, size_t(image.width) * image.height);
        f.images.push_back(std::move(image));
    }
    f.valid = f.trailer;
    return f;
}

} // namespace gifblocks
