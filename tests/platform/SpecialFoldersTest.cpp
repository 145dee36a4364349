/*
 * Checks how the shell folder calls, the temp path call and the startup shortcut class map onto
 * the Linux home directory and its XDG folders. Each test points the environment at its own values
 * through scoped guards. Folder and shortcut tests work in a scratch home, so the expected paths
 * are known exactly. The guards undo their changes in reverse order of construction, so a variable
 * may be overridden twice in one test.
 */
#include "platform/desktop/SpecialFolders.h"
#include "platform/desktop/StartupShortcut.h"
#include "platform/framework/Paths.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace special_folders_test {

// Sets an environment variable for the life of the object and puts the earlier state back on
// destruction.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        // The old value is copied before setenv, because the pointer from getenv may not stay
        // valid once the variable changes.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again rather than left behind as an empty string.
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

CString FolderFor(int csidl)
{
    // The leading x makes a call that reports success without writing a path show up as a wrong
    // result.
    TCHAR path[MAX_PATH] = {u'x'};
    return SUCCEEDED(SHGetFolderPath(nullptr, csidl, nullptr, 0, path)) ? CString(path) : CString(u"<failed>");
}

TEST(SpecialFolders, UserDirsAndBaseFoldersWithCreation)
{
    ScratchFolder home;
    ScopedEnv h("HOME", home.Path());
    ScopedEnv c("XDG_CONFIG_HOME", home.Child("cfg"));
    ScopedEnv d("XDG_DATA_HOME", home.Child("data"));
    home.WriteFile("cfg/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_DESKTOP_DIR");

    // Without the create flag a missing folder is a failure and stays missing.
    EXPECT_EQ(CString(u"<failed>"), FolderFor(CSIDL_MYPICTURES));
    EXPECT_FALSE(VsFolderExists(home.ChildC("Bilder")));
    EXPECT_EQ(home.ChildC("Bilder"), FolderFor(CSIDL_MYPICTURES | CSIDL_FLAG_CREATE));
    EXPECT_TRUE(VsFolderExists(home.ChildC("Bilder")));

    // The user-dirs file has no desktop entry, so the path falls back to Desktop under HOME.
    TCHAR path[MAX_PATH];
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOPDIRECTORY, TRUE));
    EXPECT_EQ(home.ChildC("Desktop"), CString(path));
    EXPECT_EQ(home.ChildC("data"), FolderFor(CSIDL_APPDATA | CSIDL_FLAG_CREATE));
    EXPECT_EQ(home.ChildC("cfg/autostart"), FolderFor(CSIDL_STARTUP | CSIDL_FLAG_CREATE));
    EXPECT_EQ(E_INVALIDARG, SHGetFolderPath(nullptr, 0x3f, nullptr, 0, path));
    EXPECT_EQ(E_INVALIDARG, SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, nullptr));

    // A folder whose path does not fit the caller's buffer is a failure.
    ScopedEnv longData("XDG_DATA_HOME", home.Child(std::string(300, 'd')));
    EXPECT_EQ(CString(u"<failed>"), FolderFor(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE));
}

TEST(SpecialFolders, TempPathEndsWithItsSeparatorAndReportsTheSizeNeeded)
{
    ScopedEnv t("TMPDIR", "/var/tmp/vistrel");
    TCHAR buffer[MAX_PATH];
    // The path has 16 characters and gains a slash, so success returns 17 without the terminator.
    // A short or absent buffer returns 18, the room needed with the terminator.
    EXPECT_EQ(17u, GetTempPath(MAX_PATH, buffer));
    EXPECT_EQ(CString(u"/var/tmp/vistrel/"), CString(buffer));
    EXPECT_EQ(18u, GetTempPath(5, buffer));
    EXPECT_EQ(18u, GetTempPath(0, nullptr));
}

class StartupShortcutTest : public ::testing::Test {
protected:
    // Declaration order matters: m_config takes its value from m_home, and is destroyed before it.
    ScratchFolder m_home;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_home.Child("cfg")};
    CStartupShortcut m_shortcut;
};

TEST_F(StartupShortcutTest, CreateTwiceExistsRemove)
{
    EXPECT_EQ(m_home.ChildC("cfg/autostart"), m_shortcut.GetStartupFolder());
    EXPECT_FALSE(m_shortcut.StartupShortcutExists(u"Vistrel ZEN"));
    EXPECT_FALSE(m_shortcut.RemoveStartupShortcut(u"Vistrel ZEN"));

    ASSERT_TRUE(m_shortcut.CreateStartupShortcut(u"Vistrel ZEN"));
    ASSERT_TRUE(m_shortcut.CreateStartupShortcut(u"Vistrel ZEN"));
    EXPECT_TRUE(m_shortcut.StartupShortcutExists(u"Vistrel ZEN"));
    const std::string text = m_home.ReadFile("cfg/autostart/Vistrel ZEN.desktop");
    EXPECT_EQ(0u, text.find("[Desktop Entry]\nType=Application\nName=Vistrel ZEN\nExec=\"/")) << text;
    EXPECT_EQ(1, std::count(text.begin(), text.end(), '[')) << "one entry, nothing appended";

    EXPECT_TRUE(m_shortcut.RemoveStartupShortcut(u"Vistrel ZEN"));
    EXPECT_FALSE(m_shortcut.StartupShortcutExists(u"Vistrel ZEN"));
    EXPECT_FALSE(m_shortcut.RemoveStartupShortcut(u"Vistrel ZEN"));

    // The name becomes both a file name and a line of the entry, so separators and line breaks
    // must be refused.
    for (const char16_t* bad : {u"", u"a/b", u"..", u"two\nlines"})
        EXPECT_FALSE(m_shortcut.CreateStartupShortcut(bad)) << CString(bad).ToUtf8();
}

TEST_F(StartupShortcutTest, ProgramPathStaysOneUnexpandedArgument)
{
    // Two layers of escaping meet in Exec: quoting puts a backslash before a quote, dollar or
    // backslash, then each backslash is doubled. One backslash in the path therefore becomes four,
    // while in Name it becomes two. A percent sign is doubled.
    EXPECT_EQ("[Desktop Entry]\nType=Application\nName=A\\\\B\n"
              "Exec=\"/opt/my \\\\\"odd\\\\\" \\\\$HOME/100%%/x\\\\\\\\y\"\n"
              "Terminal=false\nX-GNOME-Autostart-enabled=true\n",
              CStartupShortcut::EntryText(u"A\\B", u"/opt/my \"odd\" $HOME/100%/x\\y"));
    EXPECT_EQ("", CStartupShortcut::EntryText(u"A", u"/opt/line\nExec=evil"));
}

}  // namespace special_folders_test
