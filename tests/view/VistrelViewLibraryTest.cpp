// The canvas view's library commands with the program's main window and its
// Quick Palette: Replace writes a factory item's user copy, Add to Library
// picks the tab of what it stores, "Browse for Objects..." lists a chosen
// folder until a tab is chosen again, and Rewrite Objects writes the user's
// items in the current layout and leaves damaged ones alone.

#include "ViewFixture.h"

#include "animation/UserDiffData.h"
#include "app/CommandTable.h"
#include "app/ExchangeDialogs.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "common/ScratchFolder.h"
#include "document/ObjectTransfer.h"
#include "library/StyleDlg.h"
#include "library/StyleRecord.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/FileDialog.h"
#include "tests/controls/MiddleServicesDouble.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/ViewCommandServices.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace vistrel_view_library_test {

using doctest::Shape;
using viewtest::ViewFixture;

class ViewLibraryTest : public ViewFixture {
protected:
    void SetUp() override
    {
        CUserDiffData::SetDocumentsFolderOverride(folder.ChildC("docs"));
        VsSetProgramFolder(folder.ChildC("prog"));
        AfxGetAppProfile().WriteProfileInt(u"Style", u"Tabsel", 0);
        // The first-run question was answered.
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"AskStartup", 1);
        ViewFixture::SetUp();
        // The program's main window: the library commands need it, and its
        // Quick Palette holds the styles pane.
        RegisterCommandTable();
        main = new CMainFrame;
        SwapMiddleService(&MiddleServices::mainFrame, &MainFrameLink());
        SwapViewService(&ViewServices::frame, &ViewFrameLink());
        ASSERT_TRUE(main->LoadFrame(IDR_MAINFRAME));
        AfxGetApp()->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        styles = FindStylesPane(true);
        ASSERT_NE(styles, nullptr);
        view->UpdatePanes();
        // Only the commands' own questions: the frame's start may have
        // reported global keys another program holds.
        messages.clear();
    }
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = nullptr;
        if (main && main->m_hWnd)
            main->DestroyWindow();
        ViewFixture::TearDown();
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
    }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }
    // An object library item of one circle of that colour.
    void LibraryItem(const std::string& path, COLORREF fill)
    {
        CDrawObject circle;
        circle.MakeCircle(RECT{0, 0, 40, 40});
        circle.FillColor = fill;
        std::filesystem::create_directories(std::filesystem::path(folder.Child(path)).parent_path());
        ASSERT_TRUE(WriteLibraryObjectFile(folder.ChildC(path), {&circle}));
    }
    void StyleItem(const std::string& path, COLORREF fill)
    {
        CDrawObject style;
        style.MakeCircle(RECT{0, 0, 65, 65});
        style.FillColor = fill;
        std::filesystem::create_directories(std::filesystem::path(folder.Child(path)).parent_path());
        ASSERT_TRUE(WriteStyleFile(folder.ChildC(path), style));
    }
    // The fill colours of the objects an item holds; empty when it is damaged.
    std::vector<COLORREF> ItemFills(const std::string& path)
    {
        CVistrelDoc other;
        bool damaged = false;
        std::vector<COLORREF> fills;
        for (CDrawObject* object : ReadTransferFile(other, folder.ChildC(path), TransferReader::LibraryFile, &damaged))
            fills.push_back(object->FillColor);
        return damaged ? std::vector<COLORREF>{} : fills;
    }
    bool Exists(const std::string& path) { return std::filesystem::exists(folder.Child(path)); }

    ScratchFolder folder;
    CMainFrame* main = nullptr;
    CStyleDlg* styles = nullptr;
    // The fixture's record of the questions, each answered with its default (Yes).
    std::vector<CString>& messages = doctest::Messages();
};

TEST_F(ViewLibraryTest, ReplaceOnAFactoryItemWritesTheUsersCopyAndLeavesTheFactorysFile)
{
    LibraryItem("prog/Objects/User/Ring.obj", RGB(0, 160, 0));
    StyleItem("prog/Styles/Bevel/Plain.sty", RGB(0, 160, 0));
    const std::string factoryObject = folder.ReadFile("prog/Objects/User/Ring.obj");
    const std::string factoryStyle = folder.ReadFile("prog/Styles/Bevel/Plain.sty");
    CDrawObject* red = Add(Shape(100, 80, 60, 40, RGB(255, 0, 0)));
    red->BevelType = SMOOTH;
    view->SetCurrentObject(red);

    // Nothing selected in the library: the user is told, nothing is written.
    styles->SelectTab(kStyleTabObjects);
    Command(32871);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"First you have to select an object in the library");

    messages.clear();
    CObjectLibraryDlg& library = styles->GetObjectLibrary();
    ASSERT_TRUE(library.SelectItemByName(u"Ring.obj"));
    Command(32871);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"You are about to replace existing Object, Continue?");
    EXPECT_EQ(ItemFills("docs/Vistrel5/Objects/User/Ring.obj"), std::vector<COLORREF>{RGB(255, 0, 0)});
    EXPECT_TRUE(Exists("docs/Vistrel5/Objects/User/Ring.tmb"));
    EXPECT_EQ(folder.ReadFile("prog/Objects/User/Ring.obj"), factoryObject);
    // The list shows the user's copy in the factory item's place.
    ASSERT_EQ(library.m_list.m_items.GetSize(), 1);
    EXPECT_EQ(library.m_list.m_items[0], folder.ChildC("docs/Vistrel5/Objects/User/Ring.obj"));

    messages.clear();
    styles->SelectTab(kStyleTabBevel);
    ASSERT_TRUE(styles->SelectItemByName(u"Plain.sty"));
    Command(32903);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"You are about to replace existing Style, Continue?");
    CDrawObject style;
    ASSERT_TRUE(ReadStyleFile(folder.ChildC("docs/Vistrel5/Styles/Bevel/Plain.sty"), style));
    EXPECT_EQ(style.BevelType, SMOOTH);
    EXPECT_EQ(style.FillColor, COLORREF(0x808080));
    EXPECT_EQ(folder.ReadFile("prog/Styles/Bevel/Plain.sty"), factoryStyle);
    ASSERT_EQ(styles->GetList().m_items.GetSize(), 1);
    EXPECT_EQ(styles->GetList().m_items[0], folder.ChildC("docs/Vistrel5/Styles/Bevel/Plain.sty"));
}

TEST_F(ViewLibraryTest, AddToLibraryShowsTheTabOfWhatItStores)
{
    folder.WriteFile("clips/walk.fbf", "frames");
    struct Row {
        const char* what;
        int fromTab;
        bool frameFile;
        int tab;
        const char* item;
    };
    const Row rows[] = {
        {"a shape from a style tab goes to Objects", kStyleTabColor, false, kStyleTabObjects,
         "docs/Vistrel5/Objects/User/UserObject0001.obj"},
        {"a shape on Arrows stays there", kStyleTabArrows, false, kStyleTabArrows,
         "docs/Vistrel5/Objects/Arrows/UserObject0001.obj"},
        {"a frame file goes to Misc", kStyleTabArrows, true, kStyleTabMisc,
         "docs/Vistrel5/Objects/Misc/UserObject0001.obj"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        styles->SelectTab(r.fromTab);
        CDrawObject* object = Add(Shape(100, 80, 60, 40, RGB(255, 0, 0)));
        if (r.frameFile) {
            object->FBFID = 7;
            object->sTextureName = folder.ChildC("clips/walk.fbf");
        }
        view->SetCurrentObject(object);
        Command(32867);
        EXPECT_EQ(styles->GetCurrentTab(), r.tab);
        EXPECT_EQ(ItemFills(r.item), std::vector<COLORREF>{RGB(255, 0, 0)});
        // The new item is listed, its row current and no cell selected.
        CStyleList& list = styles->GetObjectLibrary().m_list;
        ASSERT_EQ(list.m_items.GetSize(), 1);
        EXPECT_EQ(list.m_items[0], folder.ChildC(r.item));
        EXPECT_EQ(list.GetCurSel(), 0);
        EXPECT_EQ(list.m_selectedColumn, -1);
        EXPECT_TRUE(styles->GetObjectLibrary().IsWindowVisible());
    }
    EXPECT_TRUE(Exists("docs/Vistrel5/FBFcache/walk.fbf"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewLibraryTest, BrowseForObjectsListsTheChosenFolderUntilATabIsChosen)
{
    LibraryItem("prog/Objects/User/Ring.obj", RGB(0, 160, 0));
    LibraryItem("elsewhere/Kite.obj", RGB(0, 0, 200));
    LibraryItem("elsewhere/Star.obj", RGB(0, 0, 200));
    folder.WriteFile("elsewhere/notes.txt", "not an item");
    // The program's own services answer the command; the folder picker is the user's.
    IViewCommandServices& before = *GetViewServices().commands;
    InstallExchangeDialogs();
    SwapViewService(&ViewServices::commands, &ExchangeViewCommands());
    std::vector<VsFolderDialogRequest> asked;
    bool choose = false;
    VsSetFolderDialogHook([&](const VsFolderDialogRequest& request, CString& chosen) {
        asked.push_back(request);
        chosen = folder.ChildC("elsewhere");
        return choose;
    });
    styles->SelectTab(kStyleTabColor);
    CObjectLibraryDlg& library = styles->GetObjectLibrary();

    // Cancel: the pane shows the object library's Objects tab as it was.
    Command(33015);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, u"Browse to Object Library");
    EXPECT_EQ(styles->GetCurrentTab(), kStyleTabObjects);
    ASSERT_EQ(library.m_list.m_items.GetSize(), 1);

    choose = true;
    Command(33015);
    EXPECT_EQ(library.GetBrowsedFolder(), folder.ChildC("elsewhere"));
    ASSERT_EQ(library.m_list.m_items.GetSize(), 2);
    EXPECT_EQ(GetPathFileName(library.m_list.m_items[0]), u"Kite.obj");
    EXPECT_EQ(GetPathFileName(library.m_list.m_items[1]), u"Star.obj");
    // A click on a browsed item inserts it like any other.
    ASSERT_TRUE(library.SelectItemByName(u"Star.obj"));
    library.SendMessage(WM_COMMAND, MAKEWPARAM(CStyleList::kControlId, LBN_SELCHANGE),
                        LPARAM(library.m_list.m_hWnd));
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->Objects[0]->FillColor, RGB(0, 0, 200));

    styles->SelectTab(kStyleTabObjects);
    EXPECT_TRUE(library.GetBrowsedFolder().IsEmpty());
    ASSERT_EQ(library.m_list.m_items.GetSize(), 1);
    EXPECT_EQ(GetPathFileName(library.m_list.m_items[0]), u"Ring.obj");
    VsSetFolderDialogHook(nullptr);
    SwapViewService(&ViewServices::commands, &before);
}

TEST_F(ViewLibraryTest, EveryClickOnACellInsertsItsObjects)
{
    LibraryItem("docs/Vistrel5/Objects/User/Kite.obj", RGB(0, 0, 200));
    LibraryItem("docs/Vistrel5/Objects/User/Star.obj", RGB(0, 200, 0));
    styles->SelectTab(kStyleTabObjects);
    CStyleList& list = styles->GetObjectLibrary().m_list;
    ASSERT_GE(list.m_columns, 2);
    // The first click changes the row; the next ones, on the picked cell and
    // on its neighbour, leave it as it was.
    const int first = list.m_cellWidth / 2, second = list.m_cellWidth * 3 / 2;
    for (const CPoint cell : {CPoint(first, 25), CPoint(first, 25), CPoint(second, 25)}) {
        const size_t before = doc->Objects.size();
        VsTestClick(list.m_hWnd, cell);
        VsTestPumpMessages(50);
        ASSERT_EQ(doc->Objects.size(), before + 1) << cell.x;
    }
    EXPECT_EQ(doc->Objects[0]->FillColor, RGB(0, 0, 200));
    EXPECT_EQ(doc->Objects[1]->FillColor, RGB(0, 0, 200));
    EXPECT_EQ(doc->Objects[2]->FillColor, RGB(0, 200, 0));
}

// The item's bytes as an older program wrote them: its record ends, with
// the end marker, at the marker after the box.
std::string OlderLayout(const std::string& whole)
{
    std::vector<size_t> markers;
    for (size_t at = 4; at + 4 <= whole.size(); ++at) {
        if (whole.compare(at, 4, std::string(4, '\0')) != 0)
            continue;
        std::string cut = whole.substr(0, at) + std::string(4, '\xFF');
        CVistrelDoc probe;
        bool damaged = false;
        const auto read = ReadTransferBytes(probe, reinterpret_cast<const BYTE*>(cut.data()), cut.size(),
                                            TransferReader::LibraryFile, &damaged);
        if (!damaged && read.size() == 1)
            markers.push_back(at);
    }
    if (markers.size() < 9)
        return std::string();
    return whole.substr(0, markers[8]) + std::string(4, '\xFF');
}

TEST_F(ViewLibraryTest, RewriteObjectsWritesTheUsersItemsInTheCurrentLayoutAndLeavesDamagedOnes)
{
    const std::string user = "docs/Vistrel5/Objects/User/";
    LibraryItem(user + "Old.obj", RGB(10, 20, 30));
    const std::string whole = folder.ReadFile(user + "Old.obj");
    const std::string older = OlderLayout(whole);
    ASSERT_FALSE(older.empty());
    ASSERT_LT(older.size(), whole.size());
    folder.WriteFile(user + "Old.obj", older);
    LibraryItem(user + "Cut.obj", RGB(40, 50, 60));
    const std::string cut = folder.ReadFile(user + "Cut.obj").substr(0, whole.size() / 2);
    folder.WriteFile(user + "Cut.obj", cut);
    LibraryItem("prog/Objects/User/Factory.obj", RGB(0, 160, 0));
    folder.WriteFile("prog/Objects/User/Factory.obj", OlderLayout(folder.ReadFile("prog/Objects/User/Factory.obj")));
    const std::string factory = folder.ReadFile("prog/Objects/User/Factory.obj");
    styles->SelectTab(kStyleTabObjects);

    Command(32870);
    // Written again whole: as long as a new item, read back undamaged.
    EXPECT_EQ(folder.ReadFile(user + "Old.obj").size(), whole.size());
    EXPECT_EQ(ItemFills(user + "Old.obj"), std::vector<COLORREF>{RGB(10, 20, 30)});
    EXPECT_EQ(folder.ReadFile(user + "Cut.obj"), cut);
    EXPECT_EQ(folder.ReadFile("prog/Objects/User/Factory.obj"), factory);
    // Nothing but the items is left in the user's folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Child(user)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Cut.obj", "Old.obj"}));
    EXPECT_EQ(styles->GetObjectLibrary().m_list.m_items.GetSize(), 3);
    EXPECT_TRUE(messages.empty());
}

}  // namespace vistrel_view_library_test
