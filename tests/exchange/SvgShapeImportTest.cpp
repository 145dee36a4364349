// SVG shapes into node-path objects: colours without the parser's alpha,
// opacity into transparency, two-stop gradients, several paths in one
// object, and files that cannot be sized.

#include "ImportFixtures.h"

#include "exchange/SvgShapeImport.h"
#include "platform/framework/MessageBox.h"

namespace svg_shape_import_test {

using namespace importtest;

// One list serves the whole test program. The message box handler set in SetUp captures nothing,
// so it reaches the list through this function, and the fixture reads the same list through its
// reference member. Texts pile up from one import to the next, so a test that counts them must
// clear the list first.
std::vector<CString>& Messages()
{
    static std::vector<CString> messages;
    return messages;
}

class SvgImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        Messages().clear();
        // The handler records the text and gives the default answer for the box's type, so an
        // import that reports an error runs on without a user. The handler it replaces is kept for
        // TearDown.
        previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT type) {
            Messages().push_back(text);
            return VsDefaultMessageBoxAnswer(type);
        });
        importer.m_document = &doc;
    }
    // Without this the recording handler would stay installed for whatever test runs next.
    void TearDown() override { VsSetMessageBoxHandler(previous); }

    void Import(const std::string& svg)
    {
        folder.WriteFile("in.svg", svg);
        importer.Import(folder.ChildC("in.svg"));
    }
    // The size attributes go into the root element as given, so an empty string yields a root
    // without width and height, as the error test needs.
    static std::string Svg(const std::string& body, const std::string& size = "width=\"200\" height=\"100\"")
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + ">" + body + "</svg>";
    }

    ScratchFolder folder;
    CSvgShapeImport importer;
    std::vector<CString>& messages = Messages();
    VsMessageBoxHandler previous = nullptr;
};

TEST_F(SvgImportTest, ASolidShapeKeepsItsColourAndOpacity)
{
    Import(Svg("<rect x=\"10\" y=\"20\" width=\"50\" height=\"30\" fill=\"#3366cc\" opacity=\"0.5\"/>"));
    ASSERT_EQ(importer.m_made.size(), 1u);
    const CDrawObject& shape = *importer.m_made[0];
    EXPECT_EQ(shape.FillColor, RGB(0x33, 0x66, 0xCC));
    // An opacity of 0.5 leaves (1 - 0.5) * 255 = 127.5, cut to 127.
    EXPECT_EQ(shape.TransparencyValue, 127);
    EXPECT_EQ(shape.Type, OBJ_POLYNOME);
    EXPECT_EQ(shape.ObjectName, CString(u"Polynome"));
    EXPECT_EQ(shape.Polynome.open, 0);
    // The bounds' left and top are rounded down by a half, right and bottom up.
    EXPECT_EQ(shape.GetBoxRect(), CRect(9, 19, 60, 50));
    EXPECT_TRUE(shape.sTextureName.IsEmpty());
    EXPECT_EQ(doc.Objects.size(), 1u);
}

TEST_F(SvgImportTest, ATwoStopGradientBecomesALinearGradient)
{
    Import(Svg("<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
               "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\" stop-opacity=\"0.6\"/>"
               "</linearGradient></defs><rect width=\"80\" height=\"60\" fill=\"url(#g)\"/>"));
    ASSERT_EQ(importer.m_made.size(), 1u);
    const CDrawObject& shape = *importer.m_made[0];
    EXPECT_EQ(shape.BackColor, RGB(255, 0, 0));
    EXPECT_EQ(shape.FillColor, RGB(0, 0, 255));
    EXPECT_EQ(shape.sTextureName, CString(u"Linear Gradient.tmb"));
    EXPECT_EQ(shape.GradientAngle, 90);  // top to bottom
    // The stops' opacities are averaged: 1.0 and 153 / 255 = 0.6 give 0.8, which leaves about 51
    // of 255. The cut to int depends on the last bits of the doubles, so the sum is repeated here
    // instead of a literal.
    EXPECT_EQ(shape.TransparencyValue, int((1 - (1.0 + 153 / 255.0) / 2) * 255));
}

TEST_F(SvgImportTest, ASingleStopIsAPlainFill)
{
    Import(Svg("<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"lime\" stop-opacity=\"0.2\"/>"
               "</linearGradient></defs><circle cx=\"50\" cy=\"50\" r=\"20\" fill=\"url(#g)\"/>"));
    ASSERT_EQ(importer.m_made.size(), 1u);
    const CDrawObject& shape = *importer.m_made[0];
    EXPECT_EQ(shape.FillColor, RGB(0, 255, 0));
    EXPECT_TRUE(shape.sTextureName.IsEmpty());
    EXPECT_EQ(shape.TransparencyValue, int((1 - 51 / 255.0) * 255));
}

TEST_F(SvgImportTest, AStrokeOnlyShapeIsFilledBlack)
{
    Import(Svg("<path d=\"M10 10 L90 10 L50 80\" fill=\"none\" stroke=\"red\" opacity=\"0.8\"/>"));
    ASSERT_EQ(importer.m_made.size(), 1u);
    const CDrawObject& shape = *importer.m_made[0];
    EXPECT_EQ(shape.FillColor, 0u);
    // In float, 1 - 0.8f lies just below 0.2, so the product falls short of 51 and is cut to 50.
    EXPECT_EQ(shape.TransparencyValue, int((1 - 0.8f) * 255));
    EXPECT_EQ(shape.Polynome.open, 0);
}

TEST_F(SvgImportTest, SeveralPathsMakeOneObjectWithAMoveEach)
{
    Import(Svg("<path d=\"M10 10 L40 10 L40 40 Z M60 60 L90 60 L90 90 Z M5 5\" fill=\"black\"/>"
               "<rect x=\"100\" y=\"0\" width=\"10\" height=\"10\"/>"));
    ASSERT_EQ(importer.m_made.size(), 2u);
    const CPolynome& path = importer.m_made[0]->Polynome;
    int moves = 0;
    for (const auto& node : path.nodes) moves += node->type == NODE_START;
    EXPECT_EQ(moves, 2);  // the lone point makes no figure
    // Even the straight side from (10, 10) to (40, 10) is stored as curve nodes.
    EXPECT_EQ(path.nodes[1]->type, NODE_CURVE);
    // The lone point at (5, 5) does not widen the box: its left and top still come from 10.
    EXPECT_EQ(importer.m_made[0]->GetBoxRect(), CRect(9, 9, 90, 90));
    EXPECT_EQ(doc.At(1), importer.m_made[1]);
}

TEST_F(SvgImportTest, WhatCannotBeReadOrSizedIsAnError)
{
    for (const std::string& text :
         {Svg("<rect width=\"5\" height=\"5\"/>", ""), std::string("<svg"), std::string("not svg at all")}) {
        // The three texts run through one importer, so the list is emptied to see the one message
        // of this round.
        messages.clear();
        Import(text);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], CString(u"Error reading svg"));
    }
    messages.clear();
    importer.Import(CString(u"/nowhere/missing.svg"));
    EXPECT_EQ(messages.size(), 1u);
    // Neither the failed reads nor the readable rectangle in a root without a size may leave an
    // object behind.
    EXPECT_TRUE(importer.m_made.empty());
    EXPECT_TRUE(doc.Objects.empty());
}

}  // namespace svg_shape_import_test
