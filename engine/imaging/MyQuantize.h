#pragma once
// Colour reduction of a 24-bit image in place by principal-axis box splitting
// in CIE L*u*v*: the distinct colours with their pixel counts are cut into
// boxes along their principal axis (first by dynamic programming over the
// whole set when it is elongated, then greedily, always the box whose split
// lowers the error most, each split polished by two-cluster k-means); every
// pixel then takes the colour of the nearest box mean.
//
// Every statistic runs over distinct colours, not pixels. All work data is
// made per call and freed before it returns.

#include "platform/framework/PixelAllocator.h"
#include "platform/framework/Types.h"

#include <cstdint>
#include <vector>

namespace torvane {

class CMyQuantize {
public:
    CMyQuantize();
    virtual ~CMyQuantize();
    CMyQuantize(const CMyQuantize&) = delete;
    CMyQuantize& operator=(const CMyQuantize&) = delete;

    // width x height pixels of R, G, B bytes, rows without gaps. A count below
    // 2 counts as 2. 0 and the image unchanged when it has no more distinct
    // colours than the count; else 1, every pixel a palette colour.
    int Quantize(unsigned char* rgb, int width, int height, int colours);

    // Boxes of the last call's palette (0 when it left the image unchanged).
    int GetBoxCount() const { return m_lastBoxCount; }

private:
    // Work arrays are made and dropped once per call: pixel memory spares
    // them most of the cost of touching fresh pages.
    template <class T>
    using WorkArray = std::vector<T, VsPixelAllocator<T>>;

    // Per possible colour: an entry in a block of 8 x 8 x 8 colours (the
    // low three bits of each byte), the block found by the top five bits;
    // blocks are made as colours arrive. An entry holds the colour's id (-1
    // for a colour not seen; later its palette index) and its pixel count.
    struct ColourEntry {
        int32_t id;
        int32_t count;
    };
    // What SortByProjection sorts in place of the colours.
    struct SortKey {
        double projection;
        int32_t index;
    };
    struct Colour {
        double luv[3];
        double projection;
        int32_t count;
        int32_t id; // order of first appearance in the image
    };
    enum BoxState : BYTE { kFree = 0, kReserved = 1, kSplittable = 2, kSingle = 3 };
    struct Box {
        int first = 0;
        int count = 0;
        double weight = 0;
        double mean[3] = {0, 0, 0};
        BYTE rgb[3] = {0, 0, 0};
        double error = 0;
        double gain = 0;
        BYTE state = kFree;
        int left = -1;
        int right = -1;
    };
    // Weighted sums of a set of colours: weight, coordinates, and the six
    // products xx, yy, zz, xy, xz, yz.
    struct Moments {
        double weight = 0;
        double sum[3] = {0, 0, 0};
        double products[6] = {0, 0, 0, 0, 0, 0};
        void Add(const Colour& colour);
        void Add(const Moments& other, double sign);
    };
    struct Statistics {
        double weight = 0;
        double mean[3] = {0, 0, 0};
        double axis[3] = {1, 0, 0};
        double elongation = 0;
    };

    // Colour space (MyQuantizeColour.cpp).
    void SetUpColourSpace();
    void ToLuv(const BYTE* rgb, double luv[3]) const;
    void ToBytes(const double luv[3], BYTE rgb[3]) const;
    static void Invert(const double m[3][3], double inverse[3][3]);

    // Statistics (MyQuantizeStatistics.cpp).
    static Statistics Describe(const Moments& moments);
    static void Jacobi(double a[3][3], double v[3][3]);
    Moments MomentsOf(int first, int count) const;
    void SortByProjection(int first, int count, const double axis[3]);

    // Initial boxes by dynamic programming along the global axis (MyQuantizeInitial.cpp).
    int MakeInitialBoxes();
    void RefineInitialBoxes(int boxes);

    // Greedy splits (MyQuantizeSplit.cpp).
    void SplitBox(int index);
    void PolishSplit(Box& left, Box& right, int first, int count);
    double ErrorOf(const Box& box) const;
    int FreeEntry() const;
    int SplitUntilCount(int boxes);

    // Distinct colours, palette and mapping (MyQuantize.cpp).
    void CollectColours(const unsigned char* rgb, size_t pixels);
    ColourEntry& EntryOf(uint32_t packed);
    ColourEntry& FoundEntry(uint32_t packed);
    void MakePalette(int boxes);
    void NearestBoxes(int boxes);
    void MapPixels(unsigned char* rgb, size_t pixels, int boxes);
    void ReleaseWork();

    // Settings, fixed by the constructor.
    int m_colourCount = 256;
    double m_elongationThreshold = 1.1;
    double m_axisTolerance = 0.9659258262890683; // cos 15 degrees
    int m_projectionBins = 1024;
    int m_refinementPassLimit = 100;
    double m_primaries[3][2] = {{0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}};
    double m_whitePoint[3] = {0.31, 0.316, 100.0};

    // Colour space of the call.
    double m_rgbToXyz[3][3] = {};
    double m_xyzToRgb[3][3] = {};
    double m_white[3] = {};
    double m_un = 0;
    double m_vn = 0;

    // Work data of the call.
    WorkArray<Colour> m_colours;
    std::vector<Box> m_boxes;
    std::vector<int32_t> m_blockOf;
    WorkArray<ColourEntry> m_entries;
    WorkArray<uint32_t> m_keyOfId; // packed colour per id
    WorkArray<int32_t> m_paletteOfId;
    // Scratch of SortByProjection.
    WorkArray<SortKey> m_sortKeys;
    WorkArray<SortKey> m_radixScratch;
    WorkArray<Colour> m_sorted;
    int m_lastBoxCount = 0;
};

} // namespace torvane
