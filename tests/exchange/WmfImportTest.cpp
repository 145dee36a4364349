// The WMF reader on metafiles written by libuemf and on records damaged by
// hand: the object table, the window mapping, texts, and every way a record
// can lie about its size.

#include "ImportFixtures.h"

#include <initializer_list>

namespace wmf_import_test {

using namespace importtest;

// A plain metafile built word by word, for records libuemf would never write.
class RawWmf {
public:
    // The standard header of nine words: type 1, header length 9 words, version 0x0300. The size
    // and count fields stay zero.
    RawWmf() { Words({1, 9, 0x0300, 0, 0, 0, 0, 0, 0}); }
    // Writes the parameters as given, while sizeChange falsifies only the declared size. Four
    // parameters declare 3 + 4 = 7 words; with a change of -5 the record claims 2 although 7
    // follow.
    RawWmf& Record(uint16_t function, std::initializer_list<uint16_t> params, int sizeChange = 0)
    {
        // Sizes count 16-bit words and include the three words of the record's own head: two for
        // the size, one for the function.
        const uint32_t size = uint32_t(3 + params.size() + sizeChange);
        Words({uint16_t(size & 0xFFFF), uint16_t(size >> 16), function});
        return Words(params);
    }
    RawWmf& Words(std::initializer_list<uint16_t> words)
    {
        // Metafile words are little-endian, so the low byte goes first.
        for (uint16_t w : words) bytes.push_back(BYTE(w)), bytes.push_back(BYTE(w >> 8));
        return *this;
    }
    // The parameters run backwards, as bottom, right, top, left, so this is the rectangle from
    // (10, 10) to (20, 20).
    RawWmf& Rectangle() { return Record(0x041B, {20, 20, 10, 10}); }
    RawWmf& End() { return Record(0, {}); }
    Bytes bytes;
};

// The properties by which two imports of one drawing are compared, since the objects themselves
// belong to different documents.
struct Summary {
    CString name;
    CRect box;
    COLORREF fill;
    int outline;
    bool operator==(const Summary& o) const
    {
        return name == o.name && box == o.box && fill == o.fill && outline == o.outline;
    }
};

std::vector<Summary> Summarise(const ImportDocument& doc)
{
    std::vector<Summary> all;
    for (const auto& o : doc.Objects) all.push_back({o->ObjectName, o->GetBoxRect(), o->FillColor, o->OutlineSize});
    return all;
}

// Draws one sample into both kinds of file and imports each into its own document, so that the two
// object lists can be compared as wholes.
TEST_F(ImportTest, PlaceableAndPlainFilesGiveTheSameObjects)
{
    WmfFixture plain(false), placeable(true);
    DrawSample(plain);
    DrawSample(placeable);
    const Bytes placeableBytes = placeable.Data();
    // The first byte of the placeable key. Without this check two plain files could be compared
    // and the test would still pass.
    ASSERT_EQ(placeableBytes[0], 0xD7);
    CVectorImport first, second;
    ImportDocument other;
    EXPECT_EQ(Import(first, doc, plain.Data()), 1);
    EXPECT_EQ(Import(second, other, placeableBytes), 1);
    // The count is asserted first because the lines below reach objects by index.
    ASSERT_EQ(doc.Objects.size(), 4u);
    EXPECT_TRUE(Summarise(doc) == Summarise(other));
    const std::vector<CString> names = {u"Rectangle", u"Circle", u"Polygon", u"Polyline"};
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(doc.At(i)->ObjectName, names[i]);
    EXPECT_EQ(doc.At(0)->FillColor, RGB(220, 30, 30));
    EXPECT_EQ(doc.At(2)->FillColor, RGB(30, 180, 40));
    EXPECT_EQ(doc.At(0)->OutlineColor1, RGB(0, 0, 160));
}

// An extent of 1000 on a target width of 400 gives the scale 0.4. The second extent has no width
// to divide by, so the second rectangle must land exactly on the first.
TEST_F(ImportTest, TheWindowExtentScalesOntoTheTargetWidth)
{
    WmfFixture wmf;
    wmf.Extent(1000, 1000).Rectangle(100, 200, 300, 400);
    wmf.Extent(0, 700);  // no width: the mapping stays
    wmf.Rectangle(100, 200, 300, 400);
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.Data()), 1);
    EXPECT_DOUBLE_EQ(importer.m_scale, 0.4);
    EXPECT_EQ(importer.GetScaledHeight(), 400);
    ASSERT_EQ(doc.Objects.size(), 2u);
    // The corners 100, 200, 300, 400 become 40, 80, 120, 160 at scale 0.4, and the box of a
    // rectangle is 2 larger on each side.
    EXPECT_EQ(doc.At(0)->GetBoxRect(), CRect(38, 78, 122, 162));
    EXPECT_EQ(doc.At(1)->GetBoxRect(), CRect(38, 78, 122, 162));
}

// With a height of -1000 the y axis points up, so y = -200 lands at 80 below the top. The scaled
// height keeps the sign of the extent.
TEST_F(ImportTest, ANegativeExtentMirrorsTheDrawing)
{
    WmfFixture wmf;
    wmf.Extent(1000, -1000).Polyline({P16(0, 0), P16(100, 0), P16(100, -200)});
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.Data()), 1);
    EXPECT_EQ(importer.GetScaledHeight(), -400);
    ASSERT_EQ(doc.Objects.size(), 1u);
    const CDrawObject& line = *doc.At(0);
    EXPECT_EQ(line.GetBoxRect(), CRect(0, 0, 40, 80));
    // Source (0, 0) lies at the top of the flipped box, (100, -200) at its bottom.
    EXPECT_NEAR(line.Bezier.Points.front()->Y, 0.0, 1e-9);
    // Bezier points are relative to the object's box, where 0 is the top edge and 1 the bottom
    // edge.
    EXPECT_NEAR(line.Bezier.Points.back()->Y, 1.0, 1e-9);
}

TEST_F(ImportTest, PensDecideOutlinesAndLineWidths)
{
    WmfFixture wmf;
    // As wide as the target, so the scale is 1 and pen widths can be read off directly.
    wmf.Extent(400, 400);
    const uint32_t wide = wmf.Pen(0, 3, Colour(0, 0, 200));
    wmf.Select(wide).Rectangle(0, 0, 50, 50).Polyline({P16(0, 0), P16(50, 50)});
    // Style 5 is the null pen. Its width of 3 must have no effect on either shape.
    wmf.Select(wmf.Pen(5, 3, Colour(0, 0, 0))).Rectangle(0, 0, 50, 50).Polyline({P16(0, 0), P16(50, 50)});
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.Data()), 1);
    ASSERT_EQ(doc.Objects.size(), 4u);
    EXPECT_EQ(doc.At(0)->OutlineType, 1);
    EXPECT_EQ(doc.At(0)->OutlineSize, 4);  // width 3 + 1 at scale 1
    // The open line is expected at twice the outline size of the rectangle drawn with the same
    // pen.
    EXPECT_EQ(doc.At(1)->OpenLineSize, 8);
    EXPECT_EQ(doc.At(2)->OutlineType, 0);  // the null pen draws no outline
    // An open line has no fill to show it, and under the null pen it is still imported, at size 1.
    EXPECT_EQ(doc.At(3)->OpenLineSize, 1);
}

// The pen takes the first slot and the brush the second. Once the pen is deleted, the font goes
// into the first slot, and the reader has to number its objects in the same way, or the selection
// below would not find the font.
TEST_F(ImportTest, AFreedSlotIsTakenByTheNextObject)
{
    WmfFixture wmf;
    wmf.Extent(400, 400);
    const uint32_t pen = wmf.Pen(0, 1, Colour(0, 0, 0));
    wmf.Brush(0, Colour(9, 9, 9));
    wmf.Delete(pen);
    const uint32_t font = wmf.Font(30, 700, "Liberation Serif");
    // Confirms that the writer itself reused the slot; otherwise the rest would not test reuse.
    ASSERT_EQ(font, pen);
    wmf.Select(font).Add(U_WMRSETTEXTCOLOR_set(Colour(0, 0, 255)));
    wmf.Add(U_WMRTEXTOUT_set(P16(50, 60), const_cast<char*>("abc")));
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.Data()), 1);
    ASSERT_EQ(doc.Objects.size(), 1u);
    const CDrawObject& text = *doc.At(0);
    EXPECT_EQ(CString(text.Font.lfFaceName), CString(u"Liberation Serif"));
    EXPECT_EQ(text.Font.lfHeight, 30);
    // The weight of 700 passed to the font arrives as the bold flag.
    EXPECT_EQ(text.TextBold, 1);
    EXPECT_EQ(text.FillColor, RGB(0, 0, 255));
    EXPECT_EQ(text.Text, CString(u"abc"));  // odd length: the pad byte is skipped, y and x follow
    const CRect box = text.GetBoxRect();
    // The extent of the letters depends on the font that is found, so the box is held to a range
    // around the point (50, 60) and not to exact edges.
    EXPECT_GE(box.left, 45);
    EXPECT_LE(box.left, 60);
    EXPECT_GE(box.top, 55);
    EXPECT_LE(box.bottom, 100);
}

// Covers the extended text record without and with a rectangle; the position of the text bytes
// inside the record differs between the two.
TEST_F(ImportTest, TextsAreReadAsWindows1252)
{
    WmfFixture wmf;
    wmf.Extent(400, 400);
    int16_t dx[5] = {10, 10, 10, 10, 10};
    // Byte 0x80 is the euro sign in Windows-1252. The escape ends before "u", which is no
    // hexadecimal digit, so the string has four characters.
    wmf.Add(U_WMREXTTEXTOUT_set(P16(10, 20), 4, 0, "\x80uro", dx, R16(0, 0, 0, 0)));
    // Option 4 is clipping, for which the record holds a rectangle ahead of the text. The reader
    // must step over it, then over the pad byte that follows five characters.
    wmf.Add(U_WMREXTTEXTOUT_set(P16(10, 80), 5, 4, "hello", dx, R16(0, 0, 200, 200)));
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.Data()), 1);
    ASSERT_EQ(doc.Objects.size(), 2u);
    EXPECT_EQ(doc.At(0)->Text, CString(u"\u20ACuro"));
    EXPECT_EQ(doc.At(1)->Text, CString(u"hello"));
    EXPECT_GT(doc.At(1)->GetBoxRect().top, doc.At(0)->GetBoxRect().bottom);
}

TEST_F(ImportTest, RoundedRectanglesAndLinesFromThePenPosition)
{
    WmfFixture wmf;
    wmf.Extent(400, 400);
    wmf.Select(wmf.Brush(0, Colour(200, 100, 0)));
    wmf.Add(U_WMRROUNDRECT_set(10, 10, R16(10, 10, 60, 40)));
    // The move makes no object of its own; it only sets the point from which the line starts.
    wmf.Add(U_WMRMOVETO_set(P16(5, 5))).Add(U_WMRLINETO_set(P16(105, 55)));
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.Data()), 1);
    ASSERT_EQ(doc.Objects.size(), 2u);
    EXPECT_EQ(doc.At(0)->ObjectName, CString(u"Rectangle"));
    EXPECT_EQ(doc.At(0)->GetBoxRect(), CRect(8, 8, 62, 42));
    EXPECT_EQ(doc.At(1)->ObjectName, CString(u"Line"));
    EXPECT_EQ(doc.At(1)->FillColor, RGB(200, 100, 0));  // lines take the fill colour
    // The box of a line is not enlarged as that of a rectangle is: it spans just the two end
    // points.
    EXPECT_EQ(doc.At(1)->GetBoxRect(), CRect(5, 5, 105, 55));
}

TEST_F(ImportTest, IndicesOutsideTheTableAreIgnored)
{
    RawWmf wmf;
    // Selects and then deletes object 40 although no object was ever created. Neither may stop the
    // import, so the rectangle behind them still arrives.
    wmf.Record(0x012D, {40}).Record(0x01F0, {40}).Rectangle().End();
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.bytes), 1);
    EXPECT_EQ(doc.Objects.size(), 1u);
}

// Puts one damaged record behind a good rectangle. The import must report failure, yet keep the
// object it had already made.
TEST_F(ImportTest, RecordsThatLieAboutTheirSizeAnswerAnError)
{
    struct Case {
        const char* what;
        std::function<void(RawWmf&)> damage;
        // Set where the damage is that the file stops too early. A record written after it would
        // supply the missing words: the rectangle declared one word too long would take its
        // seventh word from the next record.
        bool endsTheFile = false;
    };
    // In the first group a count inside the record asks for more than the record holds: three
    // points need six words but four are there, and two polygons of one point each need four words
    // but two are there. The others declare a size below the three-word head, lack a parameter, or
    // run past the end of the bytes.
    const Case cases[] = {
        {"polyline count past its record", [](RawWmf& w) { w.Record(0x0325, {3, 0, 0, 10, 10}); }},
        {"polygon count past its record", [](RawWmf& w) { w.Record(0x0324, {60000, 0, 0}); }},
        {"polygon sum past its record", [](RawWmf& w) { w.Record(0x0538, {2, 1, 1, 0, 0}); }},
        {"polygon counts past their record", [](RawWmf& w) { w.Record(0x0538, {9, 1}); }},
        {"text past its record", [](RawWmf& w) { w.Record(0x0521, {7, 0x6261, 0, 0}); }},
        {"rectangle cut short", [](RawWmf& w) { w.Record(0x041B, {20, 20, 10}); }},
        {"record of two words", [](RawWmf& w) { w.Record(0x041B, {20, 20, 10, 10}, -5); }},
        {"record of no words", [](RawWmf& w) { w.Record(0x041B, {}, -3); }},
        {"record past the end of the file", [](RawWmf& w) { w.Record(0x041B, {20, 20, 10}, 1); }, true},
        {"record header cut", [](RawWmf& w) { w.Words({9}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawWmf wmf;
        wmf.Rectangle();
        c.damage(wmf);
        // A good rectangle behind the damage shows that reading stops there; a reader that skipped
        // the bad record would end with two objects.
        if (!c.endsTheFile) wmf.Rectangle();
        ImportDocument target;
        CVectorImport importer;
        EXPECT_EQ(Import(importer, target, wmf.bytes), 0);
        EXPECT_EQ(target.Objects.size(), 1u);  // what came before the damage stays
    }
}

// Four kinds of bytes fail here: a wrong type word, ten bytes where the header needs 18, a
// placeable key whose header breaks off, and nothing at all.
TEST_F(ImportTest, FilesThatAreNoMetafileAreRefused)
{
    RawWmf other;
    other.bytes[0] = 3;
    // Round brackets make ten bytes of value 1; braces would make two bytes.
    const Bytes tooShort(10, 1);
    const Bytes placeableOnly = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0};
    for (const Bytes& bytes : {other.bytes, tooShort, placeableOnly, Bytes()}) {
        CVectorImport importer;
        EXPECT_EQ(Import(importer, doc, bytes), 0);
    }
    CVectorImport importer;
    EXPECT_EQ(importer.ImportWmf(CString(u"/nowhere/missing.wmf"), &doc, 400, nullptr), 0);
    // All the attempts share one document, so this covers each of them.
    EXPECT_TRUE(doc.Objects.empty());
}

// The scale comes from the extent record, not from the requested width alone: asked for 123, the
// import keeps scale 1 and height 400. The rectangle from 10 to 20 therefore only grows by its 2
// on each side.
TEST_F(ImportTest, AMetafileWithoutExtentKeepsTheDefaultMapping)
{
    RawWmf wmf;
    wmf.Rectangle();  // no end record: the file simply ends
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.bytes, 123), 1);
    EXPECT_DOUBLE_EQ(importer.m_scale, 1.0);
    EXPECT_EQ(importer.GetScaledHeight(), 400);
    EXPECT_EQ(doc.At(0)->GetBoxRect(), CRect(8, 8, 22, 22));
}

}  // namespace wmf_import_test
