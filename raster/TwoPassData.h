#pragma once
// Pixel layouts of the two-pass resampler: how many values a pixel holds, of
// which type, how a weighted sum of them is accumulated and how the sum is
// stored back. Channels are resampled independently and alike; the fourth
// byte of an RGBA pixel is not treated as alpha.

#include "platform/framework/Types.h"

// Accumulation rules. A sum is formed from products taken in double and kept
// in Sum's precision, then biased and truncated toward zero.
struct DoubleSumRounded {
    using Sum = double;
    static constexpr Sum kBias = 0.5;
};
struct FloatSumRounded {
    using Sum = float;
    static constexpr Sum kBias = 0.5f;
};
struct FloatSumTruncated {
    using Sum = float;
    static constexpr Sum kBias = 0.0f;
};

template <int ChannelCount, class Accumulation>
struct TByteData {
    using Element = BYTE;
    using Sum = typename Accumulation::Sum;
    static constexpr int Channels = ChannelCount;

    // No clamping: the normalised weights are never negative beyond rounding
    // residue and add up to 1, so a sum stays within 0..255.5. Only the low
    // eight bits are kept.
    static Element Store(Sum sum) { return static_cast<Element>(static_cast<int>(sum + Accumulation::kBias)); }
};

// Pairs of floats (planes of the bevel and warp-grid stages).
struct CDataFLOAT2 {
    using Element = float;
    using Sum = double;
    static constexpr int Channels = 2;
    static Element Store(Sum sum) { return static_cast<Element>(sum); }
};

// The engine library sums byte data in single precision; its one- and
// three-byte pixels are truncated, its four-byte pixels rounded. The names
// stand for different types in the two builds, so both instantiations can
// live in one process without clashing.
#ifdef TORVANE_BUILD
using CDataBYTE = TByteData<1, FloatSumTruncated>;
using CDataRGB_UBYTE = TByteData<3, FloatSumTruncated>;
using CDataRGBA_UBYTE = TByteData<4, FloatSumRounded>;
#else
using CDataBYTE = TByteData<1, DoubleSumRounded>;
using CDataRGB_UBYTE = TByteData<3, DoubleSumRounded>;
using CDataRGBA_UBYTE = TByteData<4, DoubleSumRounded>;
#endif
