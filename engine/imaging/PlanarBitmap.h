#pragma once
// A floating-point image of one or three channels, the working format of the
// local-contrast filter and of several nodes. Despite the name the values are
// interleaved by pixel: channel c of the pixel in row y, column x is at
// (y × width + x) × channels + c. Images made from 32-bit pixels hold red,
// green, blue as fractions 0..1 in channels 0, 1, 2, top row first.

#include "platform/framework/Types.h"

namespace torvane {

class CPlanarBitmap {
public:
    CPlanarBitmap() = default;
    virtual ~CPlanarBitmap();
    CPlanarBitmap(const CPlanarBitmap&) = delete;
    CPlanarBitmap& operator=(const CPlanarBitmap&) = delete;

    // Frees the values; the channel count stays.
    void Free();
    // All values 0; the block is reused when the shape is unchanged. A side
    // below 1 leaves no values; past INT_MAX values: CMemoryException.
    void Create(int width, int height, int channels);
    void CopyFrom(const CPlanarBitmap* source);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetChannels() const { return m_channels; }
    int GetCount() const { return m_width * m_height * m_channels; }
    float* GetData() { return m_values; }
    const float* GetData() const { return m_values; }

    void Fill(float value);
    void Scale(float factor);
    // Every value x becomes value - x.
    void SubtractFrom(float value);
    // Below low becomes low, then anything not at most high (NaN too) becomes high.
    void Clamp(float low, float high);
    // Element by element; only for the same width, height and channels.
    void Add(const CPlanarBitmap& other);

    // Three channels of red, green, blue / 255 from bottom-up BGRA pixels.
    void FromBGRA(const BYTE* buffer, int width, int height);
    // Back into the colour bytes of a BGRA buffer of this size (one channel
    // into all three); alpha untouched; nothing for another size.
    void ToBGRA(BYTE* buffer, int width, int height) const;

    // One channel (0..2) of a three-channel image.
    void ExtractChannel(const CPlanarBitmap& source, int channel);
    // 0.299 red + 0.587 green + 0.114 blue of a three-channel image.
    void FromLuminance(const CPlanarBitmap& source);
    // This one-channel image against one channel (0..2) of a three-channel
    // image of the same size: the larger, or the smaller, of each pair.
    void MaxChannelInto(const CPlanarBitmap& source, int channel);
    void MinChannelInto(const CPlanarBitmap& source, int channel);

    // Over the part of rect (right and bottom excluded) inside a one-channel
    // image. The maximum starts from 0, the minimum from the largest float,
    // which is what an empty area gives.
    float MaxInRect(const RECT& rect) const;
    float MinInRect(const RECT& rect) const;

private:
    size_t ValueCount() const;
    // The block for a shape: the current one when the shape is unchanged,
    // else a new one (or nullptr for an empty shape) for Adopt.
    float* StorageFor(int width, int height, int channels) const;
    void Adopt(float* values, int width, int height, int channels);
    // Runs work, which fills values (from StorageFor) before they are adopted.
    template <class Work>
    void FillNew(float* values, Work work) const;
    template <class Pick>
    void CombineWithChannel(const CPlanarBitmap& source, int channel, Pick pick);
    template <class Fold>
    float FoldRect(const RECT& rect, float start, Fold fold) const;

    float* m_values = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_channels = 3;
};

} // namespace torvane
