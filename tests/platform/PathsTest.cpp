/*
 * Checks the path helpers against real files in scratch folders and against environment variables
 * changed for the length of a test. Stored Windows paths, lookups that ignore case, user folders,
 * joining and splitting are each compared with exact results. ScopedEnvironment and the reset of
 * the program folder matter because both kinds of state belong to the process and would otherwise
 * leak into later tests.
 */
#include "platform/framework/Paths.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace paths_test {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value)
    {
        // Only the first change of a name saves its value. A second Set of the same name would
        // otherwise store the test's own value as the one to put back.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string());
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (const auto& entry : m_saved) {
            if (entry.second.first)
                setenv(entry.first.c_str(), entry.second.second.c_str(), 1);
            else
                unsetenv(entry.first.c_str());
        }
    }

private:
    // The flag tells whether the variable existed, which keeps an unset variable apart from one
    // set to an empty string.
    std::map<std::string, std::pair<bool, std::string>> m_saved;
};


TEST(Paths, StoredWindowsPathsBecomeLocalPaths)
{
    ScratchFolder folder;
    folder.WriteFile("Factory/Wood.PNG", "x");
    folder.WriteFile("Sub Folder/pic.png", "x");
    const CString factory = folder.ChildC("Factory");
    const CString existing = CString::FromUtf8(folder.Path()) + u"\\Sub Folder\\pic.png";

    // A drive prefix is dropped and backslashes become single slashes. Only a name without
    // separators is looked up in the given folder: "C:wood.png" loses its drive, matches Wood.PNG
    // there and takes the spelling on disk, while "missing.png" keeps its own spelling.
    // Textures\a.png has a separator, so it stays relative and the folder is not used.
    struct Case {
        CString stored;
        CString folderForBareNames;
        CString expected;
    } cases[] = {
        {u"", factory, u""},
        {existing, factory, folder.ChildC("Sub Folder/pic.png")},
        {u"wood.png", factory, folder.ChildC("Factory/Wood.PNG")},
        {u"C:wood.png", factory, folder.ChildC("Factory/Wood.PNG")},
        {u"missing.png", factory, folder.ChildC("Factory/missing.png")},
        {u"bare.png", u"", u"bare.png"},
        {u"C:\\Program Files\\Textures\\wood.png", factory, u"/Program Files/Textures/wood.png"},
        {u"d:/Mixed\\Separators//a.png", factory, u"/Mixed/Separators/a.png"},
        {u"\\\\server\\share\\a.png", factory, u"/server/share/a.png"},
        {u"\\root.png", factory, u"/root.png"},
        {u"Textures\\a.png", factory, u"Textures/a.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VsLocalPathFromStored(c.stored, c.folderForBareNames), c.expected) << c.stored.ToUtf8();
}

TEST(Paths, FindsFilesIgnoringCase)
{
    ScratchFolder folder;
    // The two names differ only in case, so this needs a file system that tells them apart.
    folder.WriteFile("ab.txt", "x");
    folder.WriteFile("AB.txt", "x");
    folder.WriteFile(u8"Ärger.dat", "x");
    const CString top = CString::FromUtf8(folder.Path());
    EXPECT_EQ(VsFindFileNoCase(top, u"ab.txt"), folder.ChildC("ab.txt"));      // exact spelling first
    // Ab.TXT matches both files. AB.txt wins because capital B sorts before small b, and capital A
    // before small a.
    EXPECT_EQ(VsFindFileNoCase(top, u"Ab.TXT"), folder.ChildC("AB.txt"));      // else the smallest spelling
    EXPECT_EQ(VsFindFileNoCase(top, CString::FromUtf8(u8"äRGER.DAT")), folder.ChildC(u8"Ärger.dat"));
    EXPECT_EQ(VsFindFileNoCase(top, u"none.txt"), u"");
    // The name must be a plain file name; one that climbs out of the folder finds nothing.
    EXPECT_EQ(VsFindFileNoCase(top, u"../ab.txt"), u"");
    EXPECT_EQ(VsFindFileNoCase(folder.ChildC("no-such-folder"), u"ab.txt"), u"");
}

TEST(Paths, UserFoldersFollowTheEnvironment)
{
    ScratchFolder folder;
    ScopedEnvironment env;
    env.Set("HOME", "/home/someone");
    env.Set("XDG_CONFIG_HOME", folder.Path().c_str());
    env.Set("XDG_DOCUMENTS_DIR", "/data/docs/");
    EXPECT_EQ(VsUserDocumentsFolder(), u"/data/docs");
    EXPECT_EQ(VsUserConfigFolder(), CString::FromUtf8(folder.Path()));

    // Without the variable the documents folder comes from user-dirs.dirs in the config folder.
    // That file does not exist yet, so the answer falls back to Documents under HOME.
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(VsUserDocumentsFolder(), u"/home/someone/Documents");
    folder.WriteFile("user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // The same call now answers differently, so the file has to be read again after it appears;
    // $HOME in it is expanded.
    EXPECT_EQ(VsUserDocumentsFolder(), u"/home/someone/Dokumente");

    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(VsUserConfigFolder(), u"/home/someone/.config");
    env.Set("TMPDIR", "/var/tmp/");
    EXPECT_EQ(VsTempFolder(), u"/var/tmp");
    // An empty TMPDIR counts as unset.
    env.Set("TMPDIR", "");
    EXPECT_EQ(VsTempFolder(), u"/tmp");
}

TEST(Paths, FoldersFilesAndJoining)
{
    ScratchFolder folder;
    const CString nested = folder.ChildC("a/b/c");
    EXPECT_TRUE(VsCreateFolders(nested));
    EXPECT_TRUE(VsFolderExists(nested));
    EXPECT_FALSE(VsFileExists(nested));
    folder.WriteFile("file", "x");
    EXPECT_TRUE(VsFileExists(folder.ChildC("file")));
    // A plain file stands where a parent folder would be needed, so creation must fail.
    EXPECT_FALSE(VsCreateFolders(folder.ChildC("file/below")));
    EXPECT_FALSE(VsFileExists(u""));

    // Exactly one slash ends up between the parts, and an empty part adds none.
    const struct {
        const char16_t* a;
        const char16_t* b;
        const char16_t* joined;
    } joins[] = {{u"a", u"b", u"a/b"}, {u"a/", u"/b", u"a/b"}, {u"/", u"b", u"/b"}, {u"", u"b", u"b"}, {u"a", u"", u"a"}};
    for (const auto& j : joins)
        EXPECT_EQ(VsJoinPath(j.a, j.b), j.joined);
}

TEST(Paths, ProgramFolderIsTheExecutablesFolderUnlessOverridden)
{
    // This holds only while the test executable is named test_platform.
    EXPECT_TRUE(VsFileExists(VsJoinPath(VsProgramFolder(), u"test_platform")));
    VsSetProgramFolder(u"/opt/elsewhere");
    EXPECT_EQ(VsProgramFolder(), u"/opt/elsewhere");
    // An empty path removes the override and brings back the executable's own folder.
    VsSetProgramFolder(CString());
    EXPECT_TRUE(VsFileExists(VsJoinPath(VsProgramFolder(), u"test_platform")));
}

TEST(Paths, NameAndFolderSplitAtTheLastSeparatorOfEitherKind)
{
    // The root keeps its slash as the folder of /a.png, while other folders lose their trailing
    // separator. A path ending in a separator has an empty name.
    const struct {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* name;
    } kCases[] = {
        {u"/home/ann/a.png", u"/home/ann", u"a.png"}, {u"/a.png", u"/", u"a.png"},        {u"a.png", u"", u"a.png"},
        {u"C:\\Data\\a.png", u"C:\\Data", u"a.png"},  {u"/home/ann/", u"/home/ann", u""}, {u"", u"", u""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(VsFolderOf(c.path), CString(c.folder)) << CString(c.path).ToUtf8();
        EXPECT_EQ(VsNameOf(c.path), CString(c.name)) << CString(c.path).ToUtf8();
    }
}

}  // namespace paths_test
