// A project that cannot be opened, met as a person meets it: chosen through
// File > Open, File > Import and the File menu's recent entry with the real
// pointer, the path typed in the file dialog. The program's own message box
// comes up; its text, read from the box on the screen, names the file and
// what is wrong with it; Enter closes it, no document is added, and no tab
// shows for the document that failed while the box is up.

#include "MenuScenario.h"
#include "UserDialogs.h"

#include "controls/CommandIds.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/MessageBox.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace open_failure_scenario_test {

class OpenFailureScenario : public MenuScenario {
protected:
    void SetUp() override
    {
        MenuScenario::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The program's real boxes, read while they are up.
        previousBox = VsSetMessageBoxHandler(nullptr);
        VsUseMessageBoxWindows();
        ServeInMenuLoops();
        watch = [this] { Watch(); };
    }
    void TearDown() override
    {
        watch = nullptr;
        VsSetMessageBoxHandler(previousBox);
        MenuScenario::TearDown();
    }
    // On the program's thread, inside every modal loop: the box's text, and
    // how many tabs the strip shows.
    void Watch()
    {
        const CString text = VsTestShownMessageBoxText();
        std::lock_guard<std::mutex> hold(seen);
        if (!text.IsEmpty() && (boxTexts.empty() || boxTexts.back() != text.ToUtf8()))
            boxTexts.push_back(text.ToUtf8());
        mostTabs = std::max(mostTabs, frame->GetTabClient()->GetItemCount());
    }
    size_t BoxesSeen()
    {
        std::lock_guard<std::mutex> hold(seen);
        return boxTexts.size();
    }
    int OpenDocuments() { return int(frame->GetMDIChildren().size()); }
    // The route's command from the File menu, the file dialog (when it has
    // one) answered with the path, the box read and closed with Enter.
    std::string Fail(UINT command, const char* dialogTitle, const std::string& path)
    {
        const size_t before = BoxesSeen();
        bool closed = false;
        Act(
            [&] {
                if (!ClickThrough({'F', {}, command})) return;
                if (dialogTitle && !AnswerFileDialog(dialogTitle, path)) return;
                const VsXWindow box = WaitForWindow("Vistrel");
                if (!box || !VsXTestWaitUntil([&] { return BoxesSeen() > before; }, 10000)) return;
                closed = VsXTestKey(VK_RETURN) && WaitGone(box);
            },
            [&] { return BoxesSeen() > before; }, 30000);
        EXPECT_TRUE(closed) << path;
        std::lock_guard<std::mutex> hold(seen);
        return boxTexts.size() > before ? boxTexts[before] : std::string();
    }

    std::mutex seen;
    std::vector<std::string> boxTexts;
    int mostTabs = 0;
    VsMessageBoxHandler previousBox = nullptr;
};

TEST_F(OpenFailureScenario, ADamagedEmptyOrForeignProjectNamesTheFileAndWhatIsWrongOnEveryRoute)
{
    // A whole project, and files made from it or in its place.
    const CString whole = home.ChildC("Documents/whole.pnv");
    {
        CVistrelDoc doc;
        doc.EditMode = 1;
        doc.SetCanvasSize(CSize(200, 150));
        ASSERT_TRUE(doc.SaveProjectFile(whole));
    }
    std::ifstream in(whole.ToUtf8(), std::ios::binary);
    const std::string project((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = home.Child("Documents/cut.pnv"), empty = home.Child("Documents/empty.pnv"),
                      notes = home.Child("Documents/notes.pnv");
    std::ofstream(cut, std::ios::binary) << project.substr(0, project.size() / 2);
    std::ofstream(empty, std::ios::binary) << "";
    std::ofstream(notes, std::ios::binary) << "These are notes, not a project.\n";
    // As a session before left it: the cut project first in the recent list.
    app->AddToRecentFileList(CString::FromUtf8(cut));

    struct Route {
        const char* what;
        UINT command;
        const char* dialog;
        const std::string& path;
        const char* wrong;
    } routes[] = {
        {"File > Open, a project cut short", ID_FILE_OPEN, "Open Project File", cut, "damaged or cut short"},
        {"File > Open, an empty file", ID_FILE_OPEN, "Open Project File", empty, "the file is empty"},
        {"File > Open, a text file", ID_FILE_OPEN, "Open Project File", notes, "not a valid project file"},
        {"the recent entry", ID_FILE_MRU_FILE1, nullptr, cut, "damaged or cut short"},
        {"File > Import", ID_IMPORT, "Load image file", cut, "not a picture"},
    };
    const int documents = OpenDocuments();
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        const std::string text = Fail(r.command, r.dialog, r.path);
        EXPECT_NE(text.find("\"" + r.path + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(r.wrong), std::string::npos) << text;
        EXPECT_EQ(OpenDocuments(), documents);
    }
    std::lock_guard<std::mutex> hold(seen);
    EXPECT_EQ(boxTexts.size(), std::size(routes)) << "one box a route";
    EXPECT_EQ(mostTabs, documents) << "the document that failed never showed as a tab";
}

}  // namespace open_failure_scenario_test
