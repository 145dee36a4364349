// The parameter tables of the compositing, colour-space, channel and mask
// nodes: effect-graph files store parameter values by index, so the order
// and ranges the constructors set are the file format.

#include "engine/GraphMaster.h"
#include "engine/GraphParamItem.h"
#include "engine/NodfxFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace composite_node_records_test {

using namespace torvane;
using namespace nodfxtest;

// One expected parameter, filled by brace initialisation, so the field order here is the column
// order of the rows in Tables(). It has no index field: its place in NodeTable::entries is the
// index. Where a text holds several labels, they are joined by '|'.
struct Entry {
    const char16_t* text;
    double value, min, max;
    int kind;
    double extra;
};

struct NodeTable {
    int type;
    std::vector<Entry> entries;
    uint32_t recordHash; // FNV-1a of the node record (mode 1)
};

// Folds one byte at a time into a 32-bit state: XOR first, then multiply, with the product
// wrapping modulo 2^32. Swapping the two steps would invalidate the recordHash values. An empty
// record returns the starting value.
uint32_t Fnv1a(const Bytes& bytes)
{
    uint32_t h = 2166136261u;
    for (BYTE b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

Bytes NodeRecord(CGraphNode& node)
{
    CMemFile file;
    {
        // The inner scope destroys the archive before the buffer is read; as in MFC, an archive
        // may hold written bytes back until it is closed, and the record would come out short.
        CArchive ar(&file, CArchive::store);
        node.Serialize(ar, 0, 0, 0, 0, 0, 1);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// A stored blending type is a position in this list, from 0 for Normal through 3 for Multiply to
// 30 for Luminosity, which is why the entry's maximum is 30. A name inserted in the middle would
// shift the meaning of the numbers behind it.
const char16_t* const kBlendTypes =
    u"Normal|Average|Darken|Multiply|Linear Burn|Color Burn|Lighten|Screen|Linear Dodge|Color Dodge|Overlay|Soft "
    u"Light|Hard Light|Vivid Light|Linear Light|Pin Light|Hard Mix|Difference|Exclusion|Reflect|Glow|Phoenix|Add|"
    u"Subtract|Negation|Min|Max|Hue|Saturation|Color|Luminosity";

std::vector<NodeTable> Tables()
{
    // Eight sliders that differ just in their label take indices 0 to 7, so the three entries
    // pushed after the loop are 8, 9 and 10.
    std::vector<Entry> harmonic;
    for (const char16_t* n : {u"1st Harmonic", u"2nd Harmonic", u"3rd Harmonic", u"4th Harmonic", u"5th Harmonic",
                              u"6th Harmonic", u"7th Harmonic", u"8th Harmonic"})
        harmonic.push_back({n, 50, 0, 100, 0, 0});
    harmonic.push_back({u"Reset", 0, 0, 1, 12, 0});
    harmonic.push_back({u"A|B|Grad", 0, 0, 3, 12, 0});
    harmonic.push_back({u"You have to Zoom In to see and adjust higher harmonics", 0, 0, 1, 10, 0});
    // The four colour conversions share one shape and differ in the direction list: entry 0 is the
    // auto-sense switch, on by default, and entry 1 picks one of two directions with 0 or 1.
    auto conversion = [](const char16_t* list) {
        return std::vector<Entry>{{u"Auto-Sense Direction", 1, 0, 1, 1, -2}, {list, 0, 0, 1, 3, 0}};
    };
    return {
        {5,
         {{u"Opacity", 100, 0, 100, 0, 0},
          {u"Swap Layers", 0, 0, 1, 1, 0},
          {u"Blending Type", 0, 0, 0, 2, 0},
          {kBlendTypes, 0, 0, 30, 8, 1},
          {u"space", 0, 0, 10, 19, 0},
          {u"Commonly Used", 0, 0, 0, 2, 0},
          {u"Normal|Multiply|Lighten", 0, 0, 3, 12, 0},
          {u"Overlay|Soft Light|Screen", 0, 0, 3, 12, 0}},
         1064521363u},
        {10,
         {{u"Get Alpha Channel from:", 0, 0, 3, 2, 0},
          {u"Intensity |Red Channel |Green Channel |Blue Channel |Alpha Channel|Alpha + Alpha", 0, 0, 4, 3, 0}},
         4194369698u},
        {113,
         {{u"Opacity", 0, 0, 100, 0, 0},
          {u"Swap Layers", 0, 0, 1, 1, 0},
          {u"Gradient", 0, 0, 1, 2, 0},
          {u"Linear|Bi-Linear|Radial", 0, 0, 2, 3, 0},
          {u"Center X", 0, -50, 50, 0, 0},
          {u"Center Y", 0, -50, 50, 0, 0},
          {u"Angle", 0, 0, 360, 0, 0},
          {u"Gradient Length", 50, 0, 100, 0, 0},
          {u"Non-Linearity", 0, -1, 1, 0, 0},
          {u"You need to zoom to 1:1 to see the correct scale of the gradient.", 0, 0, 1, 10, 0}},
         2801141044u},
        {75, harmonic, 3064987950u},
        {33, conversion(u"RGB to CMYK Conversion|CMYK to RGB Conversion"), 1344777391u},
        {29, conversion(u"RGB to HSL Conversion|HSL to RGB Conversion"), 1061978725u},
        {28, conversion(u"RGB to HSV Conversion|HSV to RGB Conversion"), 3319705023u},
        {30, conversion(u"RGB to Lab Conversion|Lab to RGB Conversion"), 396305501u},
        {31,
         {{u"Channel 0 (R)|Channel 1 (G)|Channel 2 (B)|Channel 3 (A)", 0, 0, 3, 3, 0},
          {u"The Channel names will be correctly updated once the object auto-sense the incoming data", 0, 0, 1, 10,
           0}},
         3220949070u},
        {32,
         {{u"Auto-Sense", 1, 0, 1, 6, -1},
          {u"Replace Ch. in Top Node", 0, 0, 3, 2, 0},
          {u"Merge to Channel 1|Merge to Channel 2|Merge to Channel 3|Merge to Alpha", 0, 0, 3, 3, 0},
          {u"With Ch.from Bottom Node", 0, 0, 3, 2, 0},
          {u"Use Channel 1|Use to Channel 2|use to Channel 3|use to Alpha", 0, 0, 3, 3, 0}},
         156306786u},
        {78,
         {{u"Edit Mask", 0, 0, 1, 12, 0},
          {u"Brush Size", 100, 4, 200, 150, 0},
          {u"Brush Softness", 0, 0, 100, 150, 0},
          {u"Brush Opacity", 100, 0, 100, 150, 0},
          {u"Main Image", 0, 0, 0, 158, 0}},
         3171521609u},
    };
}


TEST(CompositeNodeRecords, ParameterTablesAreTheFileFormat)
{
    CGraphMaster master;
    for (const NodeTable& table : Tables()) {
        std::unique_ptr<CGraphNode> node(master.CreateNode(table.type, 0));
        SCOPED_TRACE(table.type);
        // An ASSERT, because the loop below runs to the node's own count and indexes entries with
        // it: a node with more parameters than the table would read past the vector. A failure
        // here also ends the test, leaving later types unchecked.
        ASSERT_EQ(node->GetParamCount(), static_cast<int>(table.entries.size()));
        for (int i = 0; i < node->GetParamCount(); ++i) {
            const Entry& e = table.entries[static_cast<size_t>(i)];
            const CGraphParamItem* item = node->GetParamEntry(i);
            EXPECT_EQ(node->GetParamText(i), CString(e.text)) << i;
            EXPECT_EQ(node->GetParamValue(i), e.value) << i;
            EXPECT_EQ(item->min, e.min) << i;
            EXPECT_EQ(item->max, e.max) << i;
            EXPECT_EQ(node->GetParamKind(i), e.kind) << i;
            EXPECT_EQ(node->GetParamExtra(i), e.extra) << i;
        }
    }
}

// Hashes the whole record of a freshly made node, so it also catches changes outside the parameter
// table. The hash says that something differs, not where; the table test above narrows it down
// when a parameter is the cause.
TEST(CompositeNodeRecords, NodeRecordsHaveTheirGoldenBytes)
{
    CGraphMaster master;
    for (const NodeTable& table : Tables()) {
        std::unique_ptr<CGraphNode> node(master.CreateNode(table.type, 0));
        const Bytes record = NodeRecord(*node);
        EXPECT_EQ(Fnv1a(record), table.recordHash) << table.type << " (" << record.size() << " bytes)";
    }
}

}  // namespace composite_node_records_test
