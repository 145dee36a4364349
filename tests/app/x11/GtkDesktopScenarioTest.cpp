// The program as a GNOME user has it, with the toolkit under its GTK platform
// theme: File > Open (Ctrl+O) shows GTK's own file chooser, whose file types
// read in the desktop's words, and a path typed into its location field
// (Ctrl+L) opens the picture. Closing a changed picture asks "Save changes?"
// in a box that shows the desktop icon theme's picture; without a platform
// theme, the program's own picture, never the toolkit's built-in one.

#include "MenuScenario.h"
#include "UserDialogs.h"

#include "app/Resource.h"
#include "library/StyleDlg.h"
#include "platform/testsupport/DesktopDialogs.h"
#include "platform/windowing/MessageBox.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace gtk_desktop_scenario_test {

// What the file chooser lists, read on the program's thread by a timer that
// runs inside the dialog's modal loop.
std::mutex g_gtkChooserLock;
VsTestGtkChooser g_gtkChooser;

void CALLBACK ReadGtkChooser(HWND, UINT, UINT_PTR, DWORD)
{
    VsTestGtkChooser read = VsTestReadGtkFileChooser({"shot.png", "SHOT.PNG", "Shot.Png"});
    if (!read.open) return;
    std::lock_guard<std::mutex> hold(g_gtkChooserLock);
    if (!g_gtkChooser.open) g_gtkChooser = read;
}

bool GtkChooserRead()
{
    std::lock_guard<std::mutex> hold(g_gtkChooserLock);
    return g_gtkChooser.open;
}

// The program started under the named platform theme of the toolkit, or none
// for an empty name, whatever desktop the person running the tests has: the
// toolkit would pick a theme after the desktop's name.
class DesktopThemeScenario : public MenuScenario {
protected:
    explicit DesktopThemeScenario(const char* theme) : platformTheme(theme) {}
    void SetUp() override
    {
        // The toolkit reads it once, when the program's start makes it. GTK
        // keeps its file chooser's settings in memory: the test has no
        // session bus for dconf, and touches no settings of the user's.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        for (const char* desktop :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
            unsetenv(desktop);
        if (*platformTheme)
            setenv("QT_QPA_PLATFORMTHEME", platformTheme, 1);
        else
            unsetenv("QT_QPA_PLATFORMTHEME");
        MenuScenario::SetUp();
        if (HasFatalFailure()) return;
        mainX = VsXTestWindowOf(frame->m_hWnd);
    }
    void TearDown() override
    {
        if (reader) ::KillTimer(nullptr, reader);
        MenuScenario::TearDown();
    }
    bool OnMain() { return VsXTestActivate(mainX) && VsXTestWaitActive(mainX, 10000); }

    // Closes a changed picture with File > Close All, answering No to the
    // question: whether the box drew the named picture (as
    // VsTestMessageBoxIcon makes it) and whether it drew the other one.
    void CloseAskingWithIcon(const char* shown, const char* other, bool& shownDrawn, bool& otherDrawn)
    {
        ASSERT_FALSE(OpenPicture("shot.png", std::vector<BYTE>(size_t(40) * 30 * 3, 120), 40, 30).IsEmpty());
        Doc()->Objects.front()->MoveTo(10, 10);
        Doc()->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        ASSERT_TRUE(Doc()->IsModified());
        int side = 0, otherSide = 0;
        std::vector<DWORD> icon, otherIcon;
        ASSERT_TRUE(VsTestMessageBoxIcon(shown, side, icon, shownFromTheme));
        bool otherFromTheme = false;
        ASSERT_TRUE(VsTestMessageBoxIcon(other, otherSide, otherIcon, otherFromTheme));
        VsUseMessageBoxWindows();
        std::atomic<bool> seen{false}, otherSeen{false};
        EXPECT_TRUE(Choose(
            {'F', {}, ID_FILE_CLOSE_ALL},
            [&] {
                VsXWindow box = 0;
                VsXTestWaitUntil(
                    [&] {
                        box = VsXTestActiveWindow();
                        return box != 0 && box != mainX && VsXTestIsMapped(box);
                    },
                    10000);
                // Read once the box has drawn its icon, however long a loaded
                // machine takes.
                RECT r{};
                std::vector<DWORD> pixels;
                POINT at{};
                seen = VsXTestWaitUntil(
                    [&] {
                        return VsXTestWindowRect(box, r) && VsXTestGrabScreen(r, pixels) &&
                               VsTestFindPicture(pixels, r.right - r.left, icon, side, 8, at);
                    },
                    10000);
                otherSeen = VsTestFindPicture(pixels, r.right - r.left, otherIcon, otherSide, 8, at);
                VsXTestKey('N', kXTestAlt, 80);
            },
            [&] { return app->GetOpenDocumentCount() == 0; }));
        EXPECT_EQ(app->GetOpenDocumentCount(), 0);
        shownDrawn = seen;
        otherDrawn = otherSeen;
    }

    // On the user's thread: waits for the chooser of the title, notes its
    // role and lets the reader see it, types the text (after the keys that
    // give its field the keyboard: Ctrl+L the location, Ctrl+A the name),
    // then Return until the chooser goes (a completion pop-up may take the
    // first one). False when the chooser never showed or the typing failed.
    bool AnswerChooser(const std::string& title, UINT fieldKey, const std::string& text, std::string& role)
    {
        const VsXWindow chooser = WaitForWindow(title);
        if (!chooser) return false;
        role = VsXTestTextProperty(chooser, "WM_WINDOW_ROLE");
        VsXTestWaitUntil(&GtkChooserRead, 10000);
        const bool typed = VsXTestKey(fieldKey, kXTestControl) && Type(text);
        for (int i = 0; typed && i < 3 && VsXTestIsMapped(chooser); ++i) {
            VsXTestKey(VK_RETURN);
            VsXTestWaitUntil([&] { return !VsXTestIsMapped(chooser); }, 2000);
        }
        // A chooser left open would keep the program in its modal loop.
        if (VsXTestIsMapped(chooser)) VsXTestKey(VK_ESCAPE);
        return typed;
    }

    const char* platformTheme;
    VsXWindow mainX = 0;
    UINT_PTR reader = 0;
    bool shownFromTheme = false;
};

class GtkDesktopScenario : public DesktopThemeScenario {
protected:
    GtkDesktopScenario() : DesktopThemeScenario("gtk3") {}
    void SetUp() override
    {
        DesktopThemeScenario::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(VsTestGtkRunning()) << "no GTK platform theme: tools/setup.sh installs qt6-gtk-platformtheme";
    }
};

class PlainDesktopScenario : public DesktopThemeScenario {
protected:
    PlainDesktopScenario() : DesktopThemeScenario("") {}
};

TEST_F(GtkDesktopScenario, OpenShowsGtksFileChooserWithReadableTypesAndATypedPathOpensThePicture)
{
    CISImageEx image;
    const CString picture = home.ChildC("Documents/shot.png");
    const std::vector<BYTE> rgb(size_t(40) * 30 * 3, 90);
    ASSERT_EQ(image.FromRGBBuffer(rgb.data(), 40, 30), IS_ERR_OK);
    ASSERT_EQ(image.SaveFile(picture, IS_TYPE_PNG), IS_ERR_OK);
    reader = ::SetTimer(nullptr, 0, 50, &ReadGtkChooser);

    std::string role;
    bool typed = false;
    Act(
        [&] {
            if (!OnMain() || !VsXTestKey('O', kXTestControl, 100)) return;
            typed = AnswerChooser("Open Project File", 'L', picture.ToUtf8(), role);
        },
        [&] { return Doc() && Doc()->GetPathName() == picture; }, 60000);
    EXPECT_EQ(role, "GtkFileChooserDialog") << "the desktop's file chooser, not the toolkit's own dialog";
    EXPECT_TRUE(typed);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetPathName(), picture);

    // GTK names each type without its patterns, and matches them in the
    // letters' case: each picture type takes its files whatever their case.
    std::lock_guard<std::mutex> hold(g_gtkChooserLock);
    const std::vector<std::string> expected{"Pentavo Project",  "Brevanto Project", "Pentavo Editable E-JPG",
                                            "Windows Metafile", "JPEG image",       "PNG image",
                                            "BMP image",        "GIF image",        "TIFF image",
                                            "ZSoft PCX File",   "Targa TGA File",   "Photoshop File"};
    std::vector<std::string> names;
    for (const VsTestGtkFileType& type : g_gtkChooser.types) {
        names.push_back(type.name);
        const std::vector<std::string> none, all{"shot.png", "SHOT.PNG", "Shot.Png"};
        EXPECT_EQ(type.takes, type.name == "PNG image" ? all : none) << type.name;
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(g_gtkChooser.chosenType, "Pentavo Project");
}

// File > Save Project As: GTK's save chooser, its name field empty (not the
// "*.pnv" the program names as a pattern), the typed name saved as a project.
TEST_F(GtkDesktopScenario, SaveAsShowsGtksSaveChooserAndATypedNameSavesTheProject)
{
    ASSERT_FALSE(OpenPicture("shot.png", std::vector<BYTE>(size_t(40) * 30 * 3, 120), 40, 30).IsEmpty());
    const CString project = home.ChildC("Documents/drawing.pnv");
    reader = ::SetTimer(nullptr, 0, 50, &ReadGtkChooser);
    std::string role;
    EXPECT_TRUE(Choose(
        {'F', {}, ID_FILE_SAVE_AS},
        [&] {
            // The name field has the keyboard; the name without its extension.
            AnswerChooser("Save file as", 'A', home.Child("Documents/drawing"), role);
        },
        [&] { return Doc() && Doc()->GetPathName() == project; }));
    EXPECT_EQ(role, "GtkFileChooserDialog");
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetPathName(), project);
    EXPECT_FALSE(Doc()->IsModified());
    std::lock_guard<std::mutex> hold(g_gtkChooserLock);
    EXPECT_EQ(g_gtkChooser.name, "");
    EXPECT_EQ(g_gtkChooser.chosenType, "Project Files");
}

// File > Browse for Objects asks for a folder in GTK's folder chooser; the
// folder whose path is typed there is the one the object library lists.
TEST_F(GtkDesktopScenario, BrowseForObjectsAsksForAFolderInGtksFolderChooser)
{
    ASSERT_FALSE(OpenPicture("shot.png", std::vector<BYTE>(size_t(40) * 30 * 3, 120), 40, 30).IsEmpty());
    const CString folder = home.ChildC("Documents/objects");
    std::error_code error;
    ASSERT_TRUE(std::filesystem::create_directories(folder.ToUtf8(), error)) << error.message();
    reader = ::SetTimer(nullptr, 0, 50, &ReadGtkChooser);
    auto browsed = [] {
        CStyleDlg* styles = FindStylesPane(false);
        return styles ? styles->GetObjectLibrary().GetBrowsedFolder() : CString();
    };
    std::string role;
    bool typed = false;
    EXPECT_TRUE(Choose(
        {'F', {}, ID_BROWSE_FOR_OBJECTS},
        [&] { typed = AnswerChooser("Browse to Object Library", 'L', folder.ToUtf8(), role); },
        [&] { return browsed() == folder; }));
    EXPECT_TRUE(typed);
    EXPECT_EQ(role, "GtkFileChooserDialog") << "the desktop's folder chooser, not the toolkit's own dialog";
    {
        std::lock_guard<std::mutex> hold(g_gtkChooserLock);
        constexpr int kGtkSelectFolder = 2;
        EXPECT_EQ(g_gtkChooser.action, kGtkSelectFolder);
    }
    EXPECT_EQ(browsed(), folder);
}

// The save question ("Save changes to shot.png?", Yes, No, Cancel) asks
// with the question picture; the warning picture differs, so the search
// tells the two apart.
TEST_F(GtkDesktopScenario, TheSaveQuestionShowsTheIconThemesQuestionPicture)
{
    bool question = false, warning = false;
    CloseAskingWithIcon("dialog-question", "dialog-warning", question, warning);
    EXPECT_EQ(VsTestIconThemeName(), "Adwaita") << "the icon theme GTK names";
    EXPECT_TRUE(shownFromTheme);
    EXPECT_TRUE(question);
    EXPECT_FALSE(warning);
}

TEST_F(PlainDesktopScenario, WithoutAPlatformThemeTheSaveQuestionShowsTheProgramsOwnQuestionPicture)
{
    bool question = false, warning = false;
    CloseAskingWithIcon("dialog-question", "dialog-warning", question, warning);
    EXPECT_FALSE(VsTestGtkRunning());
    EXPECT_FALSE(shownFromTheme) << VsTestIconThemeName();
    EXPECT_TRUE(question);
    EXPECT_FALSE(warning);
}

}  // namespace gtk_desktop_scenario_test
