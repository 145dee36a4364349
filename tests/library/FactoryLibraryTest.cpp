// The styles and library objects the program ships, as a new user meets
// them: every tab of the Quick Palette full on a fresh documents folder,
// every style changing a rectangle it is applied to, every library object
// coming in with something to see, bevel thumbnails that differ at list
// size, and Reinstall bringing back a deleted factory style beside the
// user's own.
#include "library/StyleDlg.h"

#include "animation/LibraryPaths.h"
#include "animation/UserDiffData.h"
#include "common/ScratchFolder.h"
#include "controls/ControlHost.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "library/StyleRecord.h"
#include "objects/DrawObject.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace factory_library_test {

class FactoryLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        AfxGetAppProfile().WriteProfileInt(u"Style", u"Tabsel", 0);
        previous = VsSetMessageBoxHandler([](const CString&, const CString&, UINT) { return IDYES; });
        ASSERT_TRUE(pane.CreatePane(host.Wnd()));
        pane.MoveWindow(0, 0, 160, 400);
        SetStylesPaneOverride(&pane);
    }
    void TearDown() override
    {
        if (pane.m_hWnd) pane.DestroyWindow();
        SetStylesPaneOverride(nullptr);
        VsSetMessageBoxHandler(previous);
        CUserDiffData::SetDocumentsFolderOverride(CString());
    }
    // The items the pane lists on the tab now shown.
    const CStringArray& Listed(int tab)
    {
        pane.SelectTab(tab);
        return tab >= kStyleTabArrows ? pane.GetObjectLibrary().m_list.m_items : pane.GetList().m_items;
    }
    static std::vector<BYTE> Composite(CVistrelDoc& doc, CDrawObject& object)
    {
        CDIBSection canvas;
        canvas.Create(200, 180);
        // A grey ground: white halos and black shadows both show on it.
        canvas.Fill(0x808080, 255);
        doc.CompositeObject(canvas, &object, 0, 0, 200, 180, 180);
        return std::vector<BYTE>(canvas.GetBits(), canvas.GetBits() + size_t(200) * 180 * 4);
    }

    ScratchFolder scratch;
    ControlHost host;
    CStyleDlg pane;
    VsMessageBoxHandler previous = nullptr;
};

TEST_F(FactoryLibraryTest, EveryTabListsAtLeastEightFactoryItemsOnAFreshFolder)
{
    for (int tab = kStyleTabColor; tab <= kStyleTabMisc; ++tab)
        EXPECT_GE(Listed(tab).GetSize(), 8) << "tab " << tab;
}

TEST_F(FactoryLibraryTest, EveryFactoryStyleChangesARectangleItIsAppliedTo)
{
    CVistrelDoc doc;
    for (int tab : {kStyleTabColor, kStyleTabTransp, kStyleTabBevel, kStyleTabEffect, kStyleTabStyle, kStyleTabLights}) {
        const CStringArray& items = Listed(tab);
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            SCOPED_TRACE(items[i].ToUtf8());
            CDrawObject rectangle;
            rectangle.MakeRectangle(RECT{40, 40, 140, 110});
            rectangle.FillColor = RGB(120, 160, 90);
            rectangle.Render();
            const std::vector<BYTE> before = Composite(doc, rectangle);
            CDrawObject style;
            ASSERT_TRUE(ReadStyleFile(items[i], style));
            ApplyStyleGroup(rectangle, style, tab);
            rectangle.Render();
            EXPECT_TRUE(Composite(doc, rectangle) != before);
        }
    }
}

TEST_F(FactoryLibraryTest, EveryLibraryObjectComesInWithSomethingToSee)
{
    for (int tab : {kStyleTabArrows, kStyleTabObjects, kStyleTabMisc}) {
        const CStringArray& items = Listed(tab);
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            SCOPED_TRACE(items[i].ToUtf8());
            CVistrelDoc doc; // owns what it reads
            bool damaged = true;
            const std::vector<CDrawObject*> objects =
                ReadTransferFile(doc, items[i], TransferReader::LibraryFile, &damaged);
            EXPECT_FALSE(damaged);
            ASSERT_FALSE(objects.empty());
            for (CDrawObject* object : objects) {
                object->Render();
                const std::vector<BYTE> pixels = Composite(doc, *object);
                EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](BYTE b) { return b != 0x80 && b != 0xFF; }));
            }
        }
    }
}

// A factory thumbnail as the list shows it at 1x: halved, two by two pixels
// averaged, colour bytes only.
std::vector<int> AtListSize(const CString& path)
{
    CISImageEx picture;
    if (picture.LoadFile(path) != 0 || picture.ConvertTo24() != 0) return {};
    const int w = picture.GetSize().cx, h = picture.GetSize().cy;
    const UINT row = picture.RowBytes();
    std::vector<int> shown;
    for (int y = 0; y + 1 < h; y += 2)
        for (int x = 0; x + 1 < w; x += 2)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += picture.GetBits()[size_t(y + dy) * row + size_t(x + dx) * 3 + c];
                shown.push_back(sum / 4);
            }
    return shown;
}

TEST_F(FactoryLibraryTest, BevelsWithSimilarEdgesHaveThumbnailsThatDifferAtListSize)
{
    // Flat Edge, Frame and Framed all draw a thin rim on a round sample: at
    // 64 pixels their thumbnails looked the same (a mean difference of 6.6
    // levels between two of them).
    const CStringArray& items = Listed(kStyleTabBevel);
    std::vector<std::pair<CString, std::vector<int>>> shown;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const CString name = GetPathFileName(items[i]);
        if (name == u"Flat Edge.sty" || name == u"Frame.sty" || name == u"Framed.sty")
            shown.emplace_back(name, AtListSize(ReplaceExtension(items[i], u"tmb")));
    }
    ASSERT_EQ(shown.size(), 3u);
    for (size_t a = 0; a < shown.size(); ++a) {
        ASSERT_EQ(shown[a].second.size(), size_t(64 * 64 * 3)) << shown[a].first.ToUtf8();
        for (size_t b = a + 1; b < shown.size(); ++b) {
            double difference = 0;
            for (size_t k = 0; k < shown[a].second.size(); ++k)
                difference += std::abs(shown[a].second[k] - shown[b].second[k]);
            EXPECT_GT(difference / double(shown[a].second.size()), 10.0)
                << shown[a].first.ToUtf8() << " and " << shown[b].first.ToUtf8();
        }
    }
}

TEST_F(FactoryLibraryTest, ReinstallBringsBackADeletedFactoryStyleAndKeepsTheUsersOwn)
{
    const int count = int(Listed(kStyleTabBevel).GetSize());
    ASSERT_GE(count, 8);
    const CString first = pane.GetList().m_items[0];
    ASSERT_TRUE(pane.GetList().SelectItemByName(GetPathFileName(first)));
    pane.DeleteSelected();
    EXPECT_EQ(Listed(kStyleTabBevel).GetSize(), count - 1);

    CUserDiffData store(u"Vistrel5", pane.GetCurrentSection());
    CDrawObject mine;
    mine.MakeCircle(RECT{0, 0, 65, 65});
    mine.BevelType = SMOOTH;
    ASSERT_TRUE(WriteStyleFile(store.GetUserFilePath(u"Mine.sty"), mine));
    EXPECT_EQ(Listed(kStyleTabBevel).GetSize(), count);

    pane.ReinstallStyles();
    const CStringArray& after = Listed(kStyleTabBevel);
    EXPECT_EQ(after.GetSize(), count + 1);
    bool firstBack = false, mineKept = false;
    for (INT_PTR i = 0; i < after.GetSize(); ++i) {
        firstBack = firstBack || GetPathFileName(after[i]) == GetPathFileName(first);
        mineKept = mineKept || GetPathFileName(after[i]) == u"Mine.sty";
    }
    EXPECT_TRUE(firstBack);
    EXPECT_TRUE(mineKept);
}

}  // namespace factory_library_test
