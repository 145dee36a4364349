// The importer's builders and packages, through a document that can refuse
// new objects: mapping, fill styles, the "Group" packages that keep a long
// import from flooding the drawing, and the final "Package All".

#include "ImportFixtures.h"

namespace vector_import_test {

using namespace importtest;

// Like most tests here, this one calls a builder directly on an importer that has been given the
// fixture's document. The corners arrive in reverse order, are sorted to (5, 5) and (10, 10), and
// the box is then two units larger on every side.
TEST_F(ImportTest, RectangleCornersAreOrderedAndGrown)
{
    CVectorImport importer;
    importer.m_document = &doc;
    ASSERT_TRUE(importer.AddRectangle(10, 10, 5, 5, 1));
    ASSERT_EQ(doc.Objects.size(), 1u);
    const CDrawObject& object = *doc.At(0);
    EXPECT_EQ(object.GetBoxRect(), CRect(3, 3, 12, 12));
    EXPECT_EQ(object.ObjectName, CString(u"Rectangle"));
    EXPECT_EQ(object.Type, OBJ_BEZIER);
    EXPECT_EQ(importer.m_objectsRead, 1);
}

TEST_F(ImportTest, FillStylesFollowTheBrush)
{
    // Style 2 depends on two more values: the hatch number picks the transparency picture, and
    // back mode 2 clears the layer flag while mode 1 leaves it. Hatch 9 has no picture, so the
    // name stays empty though the transparency is still 255.
    struct Case {
        int style, hatch, backMode;
        COLORREF fill;
        int transparency, layerTransp;
        const char16_t* transpType;
        const char16_t* texture;
    };
    const Case cases[] = {
        {0, 0, 2, RGB(10, 20, 30), 0, 1, u"", u""},
        {1, 0, 2, 0xFFFFFF, 200, 1, u"", u""},
        {2, 4, 2, RGB(10, 20, 30), 255, 0, u"HatchC.bmp", u""},
        {2, 0, 1, RGB(10, 20, 30), 255, 1, u"1x1 Lines.bmp", u""},
        {2, 9, 2, RGB(10, 20, 30), 255, 0, u"", u""},
        {3, 0, 2, RGB(10, 20, 30), 0, 1, u"", u"Chess.jpg"},
    };
    for (const Case& c : cases) {
        // Names the failing row: style 2 with hatch 4 shows as 204.
        SCOPED_TRACE(c.style * 100 + c.hatch);
        CVectorImport importer;
        importer.m_fillColor = RGB(10, 20, 30);
        importer.m_strokeColor = RGB(1, 2, 3);
        importer.m_brushStyle = c.style;
        importer.m_hatch = c.hatch;
        importer.m_backMode = c.backMode;
        CDrawObject object;
        // Starts at 1 so that a row expecting 0 proves the flag was cleared.
        object.TTLayerTransp = 1;
        importer.ApplyFillStyle(&object, TRUE);
        EXPECT_EQ(object.FillColor, c.fill);
        EXPECT_EQ(object.BackColor, RGB(1, 2, 3));
        EXPECT_EQ(object.TransparencyValue, c.transparency);
        EXPECT_EQ(object.TTLayerTransp, c.layerTransp);
        EXPECT_EQ(object.TranspType, CString(c.transpType));
        EXPECT_EQ(object.sTextureName, CString(c.texture));
        EXPECT_EQ(object.OutlineType, 0);  // no pen width, no outline
    }
}

TEST_F(ImportTest, APenGivesAnOutlineOfItsScaledWidth)
{
    CVectorImport importer;
    importer.m_strokeWidth = 4;
    importer.m_scale = 0.6;
    importer.m_strokeColor = RGB(0, 0, 200);
    CDrawObject object;
    importer.ApplyFillStyle(&object, TRUE);
    EXPECT_EQ(object.OutlineType, 1);
    EXPECT_EQ(object.OutlineBlend, 0);
    // The width is scaled like the drawing: 4 * 0.6 = 2.4 comes out as 2.
    EXPECT_EQ(object.OutlineSize, 2);
    EXPECT_EQ(object.OutlineColor1, RGB(0, 0, 200));
    // A fresh object, since the first already has its outline. FALSE must suppress the outline
    // although the importer still has a pen width.
    CDrawObject without;
    importer.ApplyFillStyle(&without, FALSE);
    EXPECT_EQ(without.OutlineType, 0);
}

TEST_F(ImportTest, TextWithoutOutlineGetsADefaultBox)
{
    CVectorImport importer;
    importer.m_document = &doc;
    importer.m_textColor = RGB(0, 90, 0);
    // Blanks have no outline to measure, so the box falls back to 100 by 20 at the given position.
    // The fill comes from the text colour, and the face is Arial though no font was chosen.
    ASSERT_TRUE(importer.AddText(0, 0, CString(u"   ")));
    const CDrawObject& text = *doc.At(0);
    EXPECT_EQ(text.GetBoxRect(), CRect(0, 0, 100, 20));
    EXPECT_TRUE(text.IsPolynomeText());
    EXPECT_EQ(text.Text, CString(u"   "));
    EXPECT_EQ(text.FillColor, RGB(0, 90, 0));
    EXPECT_EQ(CString(text.Font.lfFaceName), CString(u"Arial"));
}

TEST_F(ImportTest, TheObjectAfterTheLimitClosesAGroupPackage)
{
    CVectorImport importer;
    importer.m_document = &doc;
    // The object that exceeds the limit is still made and then goes into the package with the
    // others, so the group holds 51 members and the document is left with one object.
    for (int i = 0; i < 51; ++i) ASSERT_TRUE(importer.AddRectangle(i, 0, i + 5, 5, 1));
    ASSERT_EQ(doc.Objects.size(), 1u);
    const CDrawObject& group = *doc.At(0);
    EXPECT_EQ(group.ObjectName, CString(u"Group"));
    EXPECT_TRUE(group.IsPackage());
    EXPECT_TRUE(group.IsBitmap());
    EXPECT_EQ(PackageMembers(group).size(), 51u);
    EXPECT_EQ(importer.m_packageCount, 1);
    EXPECT_TRUE(importer.m_pending.empty());
    EXPECT_GT(importer.m_packageBytes, 0);
    // The package covers where its members were: outer boxes from (-4, -4) to (59, 9).
    const CRect covered = group.GetOuterRect();
    EXPECT_LE(covered.left, -4);
    EXPECT_LE(covered.top, -4);
    EXPECT_GE(covered.right, 59);
    EXPECT_GE(covered.bottom, 9);
    EXPECT_LT(covered.Width(), 80);

    // The next object starts a new pending list and stands loose beside the finished package.
    ASSERT_TRUE(importer.AddRectangle(0, 0, 5, 5, 1));
    EXPECT_EQ(doc.Objects.size(), 2u);
    EXPECT_EQ(importer.m_pending.size(), 1u);
    EXPECT_EQ(importer.m_packages.size(), 1u);
    EXPECT_FALSE(imageStore.compress);
}

TEST_F(ImportTest, NeverMoreThanTheLimitPlusOneLooseObjects)
{
    CVectorImport importer;
    importer.m_document = &doc;
    importer.m_objectLimit = 7;
    // With a limit of 7 a package closes at the eighth object, so 40 ellipses make 40 / 8 = 5
    // packages and no more than eight are ever loose.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(importer.AddEllipse(0, 0, 10, 10, 1));
    EXPECT_LE(doc.mostLoose, 8u);
    EXPECT_EQ(importer.m_packageCount, 5);
    EXPECT_EQ(importer.m_objectsRead, 40);
}

TEST_F(ImportTest, PackageAllWrapsTheGroups)
{
    CVectorImport importer;
    importer.m_document = &doc;
    // The dialog must exist, because the test reads the package size back from its control.
    ASSERT_TRUE(importer.m_progress.Create(nullptr));
    // Ten objects stay below the limit, so no group has been closed when PackageAll is called. It
    // first packs the pending ones into a group and then wraps that group, which makes two
    // packages.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(importer.AddRectangle(0, i * 10, 20, i * 10 + 5, 1));
    importer.PackageAll();
    EXPECT_EQ(importer.m_packageCount, 2);
    EXPECT_EQ(importer.m_progress.m_packages, CString(u"1"));
    CString size;
    importer.m_progress.GetDlgItemText(CWmfTransDlg::IDC_PACKAGE_SIZE, size);
    CString expected;
    // Whole kilobytes: the division drops the rest.
    expected.Format(u"%d kB", importer.m_packageBytes / 1024);
    EXPECT_EQ(size, expected);
    ASSERT_EQ(doc.Objects.size(), 1u);
    const CDrawObject& all = *doc.At(0);
    EXPECT_EQ(all.ObjectName, CString(u"Package All"));
    const auto groups = PackageMembers(all);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->ObjectName, CString(u"Group"));
    EXPECT_EQ(PackageMembers(*groups[0]).size(), 10u);
    EXPECT_TRUE(importer.m_packages.empty());
    EXPECT_FALSE(imageStore.compress);

    // An importer that has read nothing must not add an empty package; the one object in the
    // document is the package from before.
    CVectorImport nothing;
    nothing.m_document = &doc;
    nothing.PackageAll();
    EXPECT_EQ(nothing.m_packageCount, 0);
    EXPECT_EQ(doc.Objects.size(), 1u);
}

TEST_F(ImportTest, ARefusedObjectEndsTheImport)
{
    WmfFixture wmf;
    wmf.Extent(400, 400);
    for (int i = 0; i < 5; ++i) wmf.Rectangle(10 * i, 0, 10 * i + 8, 8);
    // The document takes three objects and refuses the fourth. The import then returns 0, the
    // three stay, and the counter leaves out the refused one.
    doc.refuseAfter = 3;
    CVectorImport importer;
    EXPECT_EQ(Import(importer, doc, wmf.Data()), 0);
    EXPECT_EQ(doc.Objects.size(), 3u);
    EXPECT_EQ(importer.m_objectsRead, 3);
    // The refusal holds beyond the file: a builder called afterwards fails too.
    EXPECT_FALSE(importer.AddLine(0, 0, 5, 5));
}

TEST_F(ImportTest, ARefusedPackageLeavesItsMembersLoose)
{
    CVectorImport importer;
    importer.m_document = &doc;
    importer.m_objectLimit = 2;
    doc.refuseAfter = 3;  // the three objects, then no package
    // The third object exceeds the limit of 2 and triggers packing, which needs a fourth insertion
    // and is refused. AddRectangle still returns true, because its own object was accepted.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(importer.AddRectangle(0, 0, 5, 5, 1));
    EXPECT_EQ(doc.Objects.size(), 3u);
    // The members stay pending as well as in the document, so nothing drawn is lost.
    EXPECT_EQ(importer.m_pending.size(), 3u);
    EXPECT_EQ(importer.m_packageCount, 0);
    EXPECT_FALSE(imageStore.compress);
}

TEST_F(ImportTest, CancelStopsAtTheNextRecordAndStillSucceeds)
{
    WmfFixture wmf;
    wmf.Extent(400, 400);
    for (int i = 0; i < 6; ++i) wmf.Rectangle(10 * i, 0, 10 * i + 8, 8);
    CVectorImport importer;
    doc.onInsert = [&](int made) {
        // Posted, not sent: the message waits in the queue until the importer handles messages, so
        // the second rectangle is finished and the third is not begun.
        if (made == 2) ::PostMessage(importer.m_progress.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    // Cancelling is not a failure: the import returns 1 and keeps what it has drawn.
    EXPECT_EQ(Import(importer, doc, wmf.Data()), 1);
    EXPECT_EQ(doc.Objects.size(), 2u);
    EXPECT_EQ(importer.m_progress.m_cancel, 1);
    EXPECT_TRUE(importer.m_progress.IsWindowVisible());
    CString shown;
    importer.m_progress.GetDlgItemText(CWmfTransDlg::IDC_OBJECTS_READ, shown);
    EXPECT_EQ(shown, CString(u"2"));
}

TEST_F(ImportTest, TheViewsRoutineAppliesTheChoice)
{
    WmfFixture wmf;
    DrawSample(wmf);
    const CString path = CString::FromUtf8(wmf.Path());
    CMetafileImportOptions options;
    // Choice 1 ends with a single outer package, even though a low limit closes groups on the way.
    options.choice = 1;
    options.packageEvery = 2;
    EXPECT_EQ(ImportVectorFile(path, &doc, options, nullptr), 1);
    ASSERT_EQ(doc.Objects.size(), 1u);
    EXPECT_EQ(doc.At(0)->ObjectName, CString(u"Package All"));

    // A second document keeps the result of choice 2 apart: here the import leaves one entry in
    // the document's Groups.
    ImportDocument grouped;
    options.choice = 2;
    EXPECT_EQ(ImportVectorFile(path, &grouped, options, nullptr), 1);
    EXPECT_EQ(grouped.Groups.size(), 1u);
    // A file that cannot be opened returns 0, unlike a cancelled import.
    EXPECT_EQ(ImportVectorFile(CString(u"/nowhere/missing.wmf"), &grouped, options, nullptr), 0);
}

}  // namespace vector_import_test
