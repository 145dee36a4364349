// The document's export commands: what Image Export hands the dialog and
// keeps, Set Print Size on a capture, the steps around the animation export,
// and the renumbering of the user's library objects without losing a file.

#include "DocumentApplicationDouble.h"
#include "DocumentFixture.h"
#include "TempFolder.h"

#include "animation/UserDiffData.h"
#include "controls/DialogDriving.h"
#include "document/DocumentExportServices.h"
#include "exchange/ExportDlg.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/View.h"
#include "tests/document/DocumentServicesDouble.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace vistrel_doc_export_commands_test {

using doctest::Messages;
namespace fs = std::filesystem;

// Keeps the hint of each update in arrival order, so a test can compare the whole list and notice
// a missing or repeated update as well as a wrong value.
class HintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
    std::vector<LPARAM> hints;
};

// Document and view are plain members, and hooks and overrides outlive a single test unless
// undone. SetUp and TearDown therefore mirror each other around the base fixture, whose SetUp runs
// first and whose TearDown runs last.
class ExportCommands : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder = MakeTempFolder();
        CUserDiffData::SetDocumentsFolderOverride(Path(folder / "Documents"));
        // A document with auto-delete on deletes itself when its last view is removed. This one is
        // a member of the fixture, so the RemoveView in TearDown would free memory that was never
        // allocated on its own.
        doc.m_bAutoDelete = FALSE;
        doc.AddView(&view);
        // An empty savePath makes the file dialog count as cancelled; otherwise the dialog is
        // answered with that one path. The lambda holds this, so it must be taken out before the
        // fixture goes.
        previousFiles = VsSetFileDialogHook([this](const VsFileDialogRequest&, VsFileDialogAnswer& answer) {
            ++fileDialogs;
            if (savePath.empty()) return false;
            answer.paths.push_back(Path(savePath));
            return true;
        });
    }
    void TearDown() override
    {
        VsSetFileDialogHook(previousFiles);
        VsSetDialogHook(nullptr);
        // The view is declared after the document and so is destroyed before it; detaching it here
        // keeps the document from holding a pointer to a dead view.
        doc.RemoveView(&view);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        // With an error code, remove_all reports failure without throwing, so a leftover file
        // can't fail a test during cleanup.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        DocumentTest::TearDown();
    }
    // Puts the document into the captured state (EditMode 0), with output and capture holding the
    // same grey picture.
    void SetCapture(int width, int height)
    {
        doc.EditMode = 0;
        doc.OutputWidth = width;
        doc.OutputHeight = height;
        // Three bytes per pixel without row padding: 40 x 20 gives 2400 bytes. The factors are
        // widened before multiplying, so the product isn't computed in int.
        doc.OutputImage.assign(size_t(width) * size_t(height) * 3, 90);
        doc.CaptureImage = doc.OutputImage;
        doc.CaptureWidth = width;
        doc.CaptureHeight = height;
    }
    // Runs Image Export with the hands on the dialog; how many dialogs opened.
    int ImageExport(std::function<void(CDialog&)> hands)
    {
        int opened = 0;
        // The hook refers to the local counter and to hands, so it has to be cleared before this
        // method returns.
        VsSetDialogHook([&](CDialog& d) {
            ++opened;
            // Messages already queued are handled first, so that hands meets a dialog that has
            // caught up with them.
            VsTestPumpMessages();
            hands(d);
        });
        doc.OnImageExport();
        VsSetDialogHook(nullptr);
        return opened;
    }

    fs::path folder;
    CVistrelDoc doc;
    HintView view;
    fs::path savePath;
    int fileDialogs = 0;
    VsFileDialogHook previousFiles;
};

TEST_F(ExportCommands, ACaptureWithoutOutputOpensNothing)
{
    doc.EditMode = 0;
    doc.OutputImage.clear();
    // The hands only matter if the test fails: they close an unexpected dialog, so that the count
    // reports it and the run doesn't wait on it.
    EXPECT_EQ(ImageExport([](CDialog& d) { d.EndDialog(IDCANCEL); }), 0);
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(ExportCommands, CancelKeepsEverySettingAndStillUpdatesTheViews)
{
    SetCapture(40, 20);
    doc.ExportType = 2;
    doc.ExportQuality = 60;
    doc.ExportNumColors = 17;
    doc.ExportResizeOn = 1;
    doc.ExportResizeWidth = 30;
    doc.ExportResizeHeight = 15;
    doc.ExportPath = u"/nowhere/last.png";
    // The stored bytes serve as a snapshot, so the comparison at the end covers everything the
    // document serializes, not just the fields set above.
    const doctest::Bytes before = doctest::Store(doc);
    // Drops the hints from the preparation; what is left afterwards comes from the command alone.
    view.hints.clear();
    const int opened = ImageExport([](CDialog& d) {
        // The dialog starts from the document's values.
        CComboBox* list = static_cast<CComboBox*>(d.GetDlgItem(CExportDlg::IDC_FORMAT));
        EXPECT_EQ(list->GetCurSel(), 2);
        CString width;
        d.GetDlgItemText(CExportDlg::IDC_WIDTH, width);
        EXPECT_EQ(width, CString(u"30"));
        // An edit that differs from the stored 17, so a dialog that wrote through to the document
        // before OK would show up in the bytes.
        TypeInto(d, CExportDlg::IDC_NUMBER_OF_COLOURS, u"99");
        ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(view.hints, std::vector<LPARAM>{10});
    EXPECT_EQ(doctest::Store(doc), before);
}

TEST_F(ExportCommands, OkKeepsTheDialogsValuesButNotAGifFormat)
{
    struct Case {
        int format;
        const char* file;
        int keptType;
    };
    for (const Case& c : {Case{kExportPng, "out.png", kExportPng}, Case{kExportGif, "out.gif", 0}}) {
        SetCapture(40, 20);
        // Reset for each case to a value that neither expects from GIF's 0, so a type left
        // untouched can't pass for the GIF result.
        doc.ExportType = 1;
        savePath = folder / c.file;
        ImageExport([&](CDialog& d) {
            CComboBox* list = static_cast<CComboBox*>(d.GetDlgItem(CExportDlg::IDC_FORMAT));
            list->SetCurSel(c.format);
            // SetCurSel changes the selection without notifying the parent, so the change message
            // a user's click would cause is sent by hand.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CExportDlg::IDC_FORMAT, CBN_SELCHANGE), LPARAM(list->m_hWnd));
            TypeInto(d, CExportDlg::IDC_WIDTH, u"20");
            ClickItem(d, IDOK);
        });
        EXPECT_TRUE(fs::exists(savePath)) << c.file;
        EXPECT_EQ(doc.ExportPath, Path(savePath));
        EXPECT_EQ(doc.ExportType, c.keptType);
        // Only the width was typed. That alone turns resizing on, and the height follows the 40 x
        // 20 picture: 20 * 20 / 40 = 10.
        EXPECT_EQ(doc.ExportResizeOn, 1);
        EXPECT_EQ(doc.ExportResizeWidth, 20);
        EXPECT_EQ(doc.ExportResizeHeight, 10);
    }
}

TEST_F(ExportCommands, SetPrintSizeOnACaptureLeavesEditModeAndOpensThePrintOptions)
{
    SetCapture(40, 20);
    int asked = 0;
    CSize shown;
    DocumentApplicationDouble application;
    // The callback stands in for the print options and keeps what it was given. The size is
    // compared after the command, with the canvas the document has by then.
    application.printOptions = [&](int a, int b, CDIBSection& drawing) {
        ++asked;
        shown = CSize(a, b);
        EXPECT_FALSE(drawing.IsEmpty());
    };
    doc.OnSetPrintSize();
    EXPECT_EQ(doc.EditMode, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shown, doc.GetCanvasSize());
}

class RecordingExportHost : public IDocumentExportServices {
public:
    // The document has no canvas view here: nothing plays.
    void StopPlayback(CVistrelDoc&) override {}
    void ClearCurrentObject(CVistrelDoc&, bool after) override { steps.push_back(after ? "clear after" : "clear"); }
    // Copies the values, because the test reads them after the command has returned.
    void RunAnimationExport(CAnimationExportValues& v) override
    {
        steps.push_back("dialog");
        values = v;
    }
    std::vector<std::string> steps;
    CAnimationExportValues values;
};

TEST_F(ExportCommands, AnimationExportHandsTheDocumentOverBetweenItsViewSteps)
{
    doc.EditMode = 1;
    doc.AnimationMode = 1;
    doc.MegaRender = 2;
    CKeyFR key;
    // Keys at frames 0 and 30 make 31 frames, since both ends count.
    doc.Timeline.AddKeyframe(0, 1, u"Square", key, LANE_MOTION, 0);
    doc.Timeline.AddKeyframe(30, 1, u"Square", key, LANE_MOTION, 0);
    RecordingExportHost host;
    SwapDocumentService(&DocumentServices::exports, &host);
    doc.OnAnimationExport();
    // The service points at a local object, so it is taken out again as soon as the command is
    // done.
    SwapDocumentService(&DocumentServices::exports, nullptr);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"clear", "dialog", "clear after"}));
    EXPECT_EQ(host.values.document, &doc);
    EXPECT_EQ(host.values.megaRender, 2);
    EXPECT_EQ(host.values.frameCount, 31);
    // The scene the command stores counts: the dialog opens with the real length.
    EXPECT_EQ(host.values.totalFrames, 31);
    EXPECT_EQ(host.values.rangeEnd, host.values.frameCount);
    EXPECT_EQ(host.values.canvasWidth, doc.GetCanvasSize().cx);

    // A second scene of frames 0 to 30: the export renders 31 more.
    doc.Scenes.currentScene = 1;
    SwapDocumentService(&DocumentServices::exports, &host);
    doc.OnAnimationExport();
    SwapDocumentService(&DocumentServices::exports, nullptr);
    EXPECT_EQ(host.values.totalFrames, 62);
}

TEST_F(ExportCommands, ResaveStylesRenumbersWithoutLosingAFile)
{
    CUserDiffData store(u"Vistrel5", u"Objects\\User");
    const fs::path objects = fs::path(store.CreateUserFolder().ToUtf8());
    // Each file contains its own original name, so after the renumbering the content tells which
    // file ended up under which name.
    auto put = [&](const std::string& name) { std::ofstream(objects / name) << name; };
    // The list mixes a pair to be padded together, a name with another prefix, two names that both
    // lead to Object0003.obj, a picture without its object, and an unrelated file.
    for (const char* name : {"Object7.obj", "Object7.tmb", "UserObject0003.obj", "Object3.obj", "Object0003.obj",
                             "Object0009.tmb", "notes.txt"})
        put(name);
    doc.OnResaveStyles();

    // A set makes the comparison independent of the order in which the directory is listed. Seven
    // files went in and seven must come out.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(objects)) names.insert(entry.path().filename().string());
    // Object3 would replace Object0003: both stay, and the collision is told once.
    EXPECT_EQ(names, (std::set<std::string>{"Object0007.obj", "Object0007.tmb", "Object0000.obj", "Object3.obj",
                                            "Object0003.obj", "Object0009.tmb", "notes.txt"}));
    auto content = [&](const std::string& name) {
        std::ifstream in(objects / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(content("Object0007.obj"), "Object7.obj");
    EXPECT_EQ(content("Object0000.obj"), "UserObject0003.obj");
    // The existing file kept its own content, so the collision didn't overwrite it.
    EXPECT_EQ(content("Object0003.obj"), "Object0003.obj");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].Find(u"Object3.obj"), -1);
}

}  // namespace vistrel_doc_export_commands_test
