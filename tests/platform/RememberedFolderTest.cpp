// CRememberedFolder: the file dialog opens in the folder the profile keeps
// for its kind, and the folder of the chosen file is stored back.

#include "common/ScratchFolder.h"

#include "platform/windowing/RememberedFolder.h"

#include <gtest/gtest.h>

namespace rememberedfoldertest {
namespace remembered_folder_test {

class RememberedFolderTest : public ::testing::Test {
protected:
    void TearDown() override { VsSetFileDialogHook(nullptr); }
    // The dialog records where it opened and answers with path (empty: Cancel).
    void Answer(const CString& path)
    {
        VsSetFileDialogHook([this, path](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            openedIn = request.initialFolder;
            if (path.IsEmpty()) return false;
            answer.paths = {path};
            return true;
        });
    }

    ScratchFolder scratch;
    CProfile profile{CString(scratch.Child("settings.conf"))};
    CString openedIn;
};

TEST_F(RememberedFolderTest, TheDialogOpensInTheStoredFolderAndTheChosenFolderIsStored)
{
    struct Case {
        const char* name;
        const char16_t* stored;  // null: nothing stored
        const char16_t* chosen;  // empty: Cancel
        const char16_t* openedIn;
        const char16_t* storedAfter;  // null: nothing stored
        INT_PTR answer;
    };
    const Case cases[] = {
        {"first time", nullptr, u"/home/u/Pictures/a.png", u"", u"/home/u/Pictures", IDOK},
        {"stored folder", u"/data/in", u"/data/out/b.png", u"/data/in", u"/data/out", IDOK},
        {"cancel keeps it", u"/data/in", u"", u"/data/in", u"/data/in", IDCANCEL},
        {"a file of the root", u"/data", u"/c.png", u"/data", u"/", IDOK},
        // Only '/' separates a local path's folders: '\' is part of a name.
        {"backslash in a name", nullptr, u"/data/x\\y.png", u"", u"/data", IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.WriteProfileString(u"Document", u"PathImg", c.stored);
        Answer(c.chosen);
        CRememberedFolder remembered(profile, u"Document", u"PathImg");
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, u"PNG File (*.png)|*.png||");
        EXPECT_EQ(remembered.Ask(dialog), c.answer);
        EXPECT_EQ(openedIn, CString(c.openedIn));
        EXPECT_EQ(remembered.Folder(), CString(c.storedAfter ? c.storedAfter : u""));
        EXPECT_EQ(profile.GetProfileString(u"Document", u"PathImg", u"(none)"),
                  CString(c.storedAfter ? c.storedAfter : u"(none)"));
    }
}

TEST_F(RememberedFolderTest, AStartFolderOfTheCallerWinsAndOnlyTheOwnEntryIsWritten)
{
    profile.WriteProfileString(u"Export", u"Path", u"/stored");
    profile.WriteProfileString(u"Export", u"SaveAs", u"/other");
    Answer(u"/picked/here/d.pnv");
    CRememberedFolder remembered(profile, u"Export", u"Path");
    CFileDialog dialog(FALSE, u"pnv", u"*.pnv");
    EXPECT_EQ(remembered.Ask(dialog, u"/other"), IDOK);
    EXPECT_EQ(openedIn, CString(u"/other"));
    EXPECT_EQ(profile.GetProfileString(u"Export", u"Path", u""), CString(u"/picked/here"));
    EXPECT_EQ(profile.GetProfileString(u"Export", u"SaveAs", u""), CString(u"/other"));
    EXPECT_EQ(dialog.m_ofn.lpstrInitialDir, nullptr);
}

}  // namespace remembered_folder_test
}  // namespace rememberedfoldertest
