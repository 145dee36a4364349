/*
 * Tests a file store that lays a user folder over a read-only set of factory items, together with
 * the path helpers it uses. The tests write small files into both folders, create a store for one
 * category and check what it lists, finds, copies or removes. A user file with the same name, in
 * any case, takes precedence over the factory file. Deleting a factory item only puts a marker in
 * the user folder, and reinstalling removes such markers and overrides. The folder settings are
 * process-wide, so they must be in place before a store is made.
 */
#include "animation/UserDiffData.h"

#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace user_diff_data_test {

// A documents folder and a program folder in a scratch folder; the store's
// user folder for category "Styles" is docs/Vistrel5/Styles.
class UserDiffDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        VsSetProgramFolder(scratch.ChildC("prog"));
    }
    void TearDown() override
    {
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
    }
    // The default contents differ, "u" for user files and "f" for factory files, though most tests
    // only look at names.
    void User(const std::string& name, const std::string& bytes = "u") { scratch.WriteFile("docs/Vistrel5/Styles/" + name, bytes); }
    void Factory(const std::string& name, const std::string& bytes = "f") { scratch.WriteFile("prog/Styles/" + name, bytes); }
    bool UserHas(const std::string& name) const { return std::filesystem::exists(scratch.Child("docs/Vistrel5/Styles/" + name)); }
    // Keeps the order of the list, so a comparison with its result also checks the sorting.
    static std::vector<std::string> Names(const CStringArray& list)
    {
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) names.push_back(GetPathFileName(list[i]).ToUtf8());
        return names;
    }
    // With hide set, marked factory items and the markers themselves are left out of the list.
    std::vector<std::string> List(CUserDiffData& store, BOOL hide, const CString& ext = u"sty")
    {
        CStringArray list;
        store.ListItems(ext, list, CString(), hide, TRUE);
        return Names(list);
    }

    ScratchFolder scratch;
};

TEST_F(UserDiffDataTest, CategoriesMakeTheirUserFolders)
{
    // The trailing backslash of the category must not end up in the folder path.
    CUserDiffData plain(u"Vistrel5", u"Styles\\");
    EXPECT_EQ(plain.GetUserFolder(), scratch.ChildC("docs/Vistrel5/Styles"));
    EXPECT_EQ(plain.GetFactoryFolder(), scratch.ChildC("prog/Styles"));
    CUserDiffData twoLevels(u"Vistrel5", u"Objects\\User");
    EXPECT_TRUE(VsFolderExists(scratch.ChildC("docs/Vistrel5/Objects/User")));
    // Only the file name of the given path counts; its drive and folder are dropped.
    EXPECT_EQ(twoLevels.GetUserFilePath(u"C:\\x\\a.obj"), scratch.ChildC("docs/Vistrel5/Objects/User/a.obj"));
    EXPECT_EQ(CUserDiffData::StripTrailingBackslash(u"a\\b\\"), u"a\\b");
}

TEST_F(UserDiffDataTest, UserCopyOverridesFactoryItemInAnyCase)
{
    Factory("Glow.sty");
    Factory("Aura.sty");
    User("glow.sty");
    CUserDiffData store(u"Vistrel5", u"Styles");
    // The two spellings of Glow merge into one entry, and the user's spelling is the one listed.
    EXPECT_EQ(List(store, TRUE), (std::vector<std::string>{"Aura.sty", "glow.sty"}));
    // Asked for as Glow.sty but returned with the name on disk, which matters where the file
    // system tells cases apart.
    EXPECT_EQ(store.FindFile(u"Glow.sty"), scratch.ChildC("docs/Vistrel5/Styles/glow.sty"));
    EXPECT_EQ(store.FindFile(u"D:\\old\\Aura.sty"), scratch.ChildC("prog/Styles/Aura.sty"));
    // The origin adds 1 for a user file and 2 for a factory file, so 3 means both and 0 neither.
    EXPECT_EQ(store.GetItemOrigin(u"Glow.sty"), 3);
    EXPECT_EQ(store.GetItemOrigin(u"Aura.sty"), 2);
    EXPECT_EQ(store.GetItemOrigin(u""), 0);
}

TEST_F(UserDiffDataTest, MarkerHidesOnlyItsOwnItemAndReinstallRestores)
{
    Factory("Glow.sty");
    // Ends in the same letters as Glow.sty, so a marker matched by the end of the name would
    // wrongly hide it.
    Factory("MyGlow.sty");
    Factory("Glow.tmb");
    User("Mine.sty");
    User("Glow.sty");
    CUserDiffData store(u"Vistrel5", u"Styles");
    // Removes the user's copy as well as writing the marker; otherwise the override would go on
    // showing the item.
    EXPECT_EQ(store.MarkFactoryItemDeleted(u"Glow.sty"), 1);
    EXPECT_FALSE(UserHas("Glow.sty"));
    // The marker holds a single zero byte. The string is built with a count, because a literal
    // "\0" would be taken as empty.
    EXPECT_EQ(scratch.ReadFile("docs/Vistrel5/Styles/Glow_deleted_.sty"), std::string(1, '\0'));
    EXPECT_EQ(List(store, TRUE), (std::vector<std::string>{"Mine.sty", "MyGlow.sty"}));
    // Without hiding, the marker is listed like any other item and the factory's Glow.sty is back.
    EXPECT_EQ(List(store, FALSE), (std::vector<std::string>{"Glow.sty", "Glow_deleted_.sty", "Mine.sty", "MyGlow.sty"}));

    // Counts the files removed. Here that is only the marker, since the user's copy of Glow went
    // earlier and Mine.sty has no factory item.
    EXPECT_EQ(store.ReinstallFactoryItems(u"sty", u"tmb"), 1);
    EXPECT_EQ(List(store, TRUE), (std::vector<std::string>{"Glow.sty", "Mine.sty", "MyGlow.sty"}));
    EXPECT_TRUE(UserHas("Mine.sty"));
}

TEST_F(UserDiffDataTest, ReinstallDeletesOverridesAndTheirThumbnails)
{
    Factory("Glow.sty");
    User("GLOW.sty");
    User("Glow.tmb");
    User("Own.sty");
    CUserDiffData store(u"Vistrel5", u"Styles");
    // Two files go: the override, matched in spite of its case, and its thumbnail. Own.sty has no
    // factory counterpart and must survive.
    EXPECT_EQ(store.ReinstallFactoryItems(u"sty", u"tmb"), 2);
    EXPECT_FALSE(UserHas("GLOW.sty"));
    EXPECT_FALSE(UserHas("Glow.tmb"));
    EXPECT_TRUE(UserHas("Own.sty"));
}

TEST_F(UserDiffDataTest, WritablePathCopiesOnce)
{
    Factory("Glow.sty", "factory");
    CUserDiffData store(u"Vistrel5", u"Styles");
    const CString user = scratch.ChildC("docs/Vistrel5/Styles/Glow.sty");
    // The first call copies the factory file into the user folder.
    EXPECT_EQ(store.GetWritablePath(u"Glow.sty"), user);
    scratch.WriteFile("docs/Vistrel5/Styles/Glow.sty", "edited");
    // The user's copy exists now, so the second call only returns its path. Copying again would
    // overwrite the edit.
    EXPECT_EQ(store.GetWritablePath(u"C:\\any\\Glow.sty"), user);
    EXPECT_EQ(scratch.ReadFile("docs/Vistrel5/Styles/Glow.sty"), "edited");
    // A name that neither folder has gives an empty path and must not create an empty file.
    EXPECT_EQ(store.GetWritablePath(u"None.sty"), u"");
    EXPECT_FALSE(UserHas("None.sty"));
}

TEST_F(UserDiffDataTest, WritablePathIsEmptyWhenTheCopyFails)
{
    Factory("Glow.sty");
    // The store is made first because its constructor creates the user folder. That folder is
    // still empty, so a plain remove can take it away.
    CUserDiffData store(u"Vistrel5", u"Styles");
    // A plain file where the user folder should be: no copy can land there.
    std::filesystem::remove(scratch.Child("docs/Vistrel5/Styles"));
    scratch.WriteFile("docs/Vistrel5/Styles", "not a folder");
    EXPECT_EQ(store.GetWritablePath(u"Glow.sty"), u"");
}

TEST_F(UserDiffDataTest, RemoveItemWithAndWithoutHiding)
{
    // Which copies exist before the removal, whether hiding is asked for, the origin that must be
    // returned, and what must be left in the user folder.
    struct Case {
        bool user, factory;
        BOOL hide;
        int origin;
        bool userLeft, marker;
    };
    // A marker appears only when hiding is asked for and there is a factory item to hide. The
    // user-only item in the last row leaves none, even with hide set.
    const Case cases[] = {
        {false, true, FALSE, 2, false, false}, {false, true, TRUE, 2, false, true},
        {true, true, FALSE, 3, false, false},  {true, true, TRUE, 3, false, true},
        {true, false, TRUE, 1, false, false},  {false, false, TRUE, 0, false, false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so a marker from one can't affect the next. It replaces the
        // fixture's folders, and TearDown resets the settings afterwards.
        ScratchFolder folder;
        CUserDiffData::SetDocumentsFolderOverride(folder.ChildC("docs"));
        VsSetProgramFolder(folder.ChildC("prog"));
        if (c.user) folder.WriteFile("docs/Vistrel5/Styles/Glow.sty", "u");
        if (c.factory) folder.WriteFile("prog/Styles/Glow.sty", "f");
        CUserDiffData store(u"Vistrel5", u"Styles");
        EXPECT_EQ(store.RemoveItem(u"Glow.sty", c.hide), c.origin);
        EXPECT_EQ(std::filesystem::exists(folder.Child("docs/Vistrel5/Styles/Glow.sty")), c.userLeft);
        EXPECT_EQ(std::filesystem::exists(folder.Child("docs/Vistrel5/Styles/Glow_deleted_.sty")), c.marker);
        // The factory file must be there afterwards exactly when it was there before; no removal
        // touches it.
        EXPECT_TRUE(std::filesystem::exists(folder.Child("prog/Styles/Glow.sty")) == c.factory);
    }
}

TEST_F(UserDiffDataTest, NumberedNamesCountOnlyUserFiles)
{
    User("UserStyle0007.sty");
    User("UserStyle12.sty");
    User("Other.sty");
    Factory("UserStyle0099.sty");
    CUserDiffData store(u"Vistrel5", u"Styles");
    // The highest number in use is 12, compared as a number and not as text, and the next is
    // padded to four digits. The factory's 0099 doesn't count.
    EXPECT_EQ(store.MakeNumberedName(u"UserStyle", u"sty"), scratch.ChildC("docs/Vistrel5/Styles/UserStyle0013.sty"));
    CUserDiffData empty(u"Vistrel5", u"Objects\\User");
    // With no numbered file in the folder, counting starts at 1.
    EXPECT_EQ(GetPathFileName(empty.MakeNumberedName(u"UserObject", u"obj")), u"UserObject0001.obj");
}

TEST_F(UserDiffDataTest, FindFilesModes)
{
    for (const char* name : {"a.jpg", "b.JPG", "c.png", "d.gif", "f.001", "g.000", "h.01", "i.5ab"}) User(name);
    CUserDiffData store(u"Vistrel5", u"Styles");
    // Sorts the names before comparing, so these checks don't depend on the order in which files
    // are found.
    auto find = [&](const CString& ext, const CString& filter = CString(), BOOL contains = FALSE) {
        CStringArray list;
        store.FindFiles(store.GetUserFolder() + u"/", ext, list, filter, FALSE, contains);
        std::vector<std::string> names = Names(list);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(find(u"jpg;PNG"), (std::vector<std::string>{"a.jpg", "b.JPG", "c.png"}));
    EXPECT_EQ(find(u"*.jpg"), (std::vector<std::string>{"a.jpg", "b.JPG"}));
    // The extension 999 stands for any numbered one above zero. 001 and 5ab match with the values
    // 1 and 5, while 000 is zero and 01 has only two characters.
    EXPECT_EQ(find(u"999"), (std::vector<std::string>{"f.001", "i.5ab"}));
    EXPECT_EQ(find(u"png;999"), (std::vector<std::string>{"c.png", "f.001", "i.5ab"}));
    // The filter ignores case too: "A" finds a.jpg.
    EXPECT_EQ(find(u"jpg", u"A"), (std::vector<std::string>{"a.jpg"}));
    EXPECT_EQ(find(u"jpg", u"x"), (std::vector<std::string>{}));
}

TEST(LibraryPaths, ParseNumericExtension)
{
    // After an optional dot the text must have exactly three characters and begin with a digit.
    // Digits are read up to the first other character, so "1ab" gives 1, while "0001" is too long.
    // 0 is a valid result, and failure is -1.
    const std::pair<const char16_t*, int> cases[] = {{u".001", 1}, {u"1ab", 1}, {u"000", 0}, {u"abc", -1}, {u"0001", -1}, {u"", -1}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseNumericExtension(text), value) << CString(text).ToUtf8();
}

TEST(LibraryPaths, NameHelpers)
{
    EXPECT_EQ(GetPathFileName(u"C:\\a\\b.sty"), u"b.sty");
    EXPECT_EQ(GetPathFolder(u"/a/b/c.sty"), u"/a/b");
    // A name without a dot comes back whole, so a caller can't take an empty result as the sign of
    // a missing extension.
    EXPECT_EQ(GetPathExtension(u"noext"), u"noext");
    // Only the part after the last dot is replaced, and extra dots before the new extension are
    // dropped.
    EXPECT_EQ(ReplaceExtension(u"a.b.sty", u"..tmb"), u"a.b.tmb");
    EXPECT_EQ(ReplaceExtension(u"", u"tmb"), u"");
    // Each forbidden character becomes one underscore, so the length stays the same.
    EXPECT_EQ(MakeValidFileName(u"a<b>c:d\"e/f\\g|h?i*j"), u"a_b_c_d_e_f_g_h_i_j");
    CStringArray list;
    for (const char16_t* s : {u"/x/A.prs", u"/x/None.prs", u"/x/b.prs"}) list.Add(s);
    // Matches the file name without regard to case or folder, and moves the entry instead of
    // adding a second one.
    EXPECT_EQ(MoveItemToFront(list, u"none.PRS"), 1);
    EXPECT_EQ(list[0], u"/x/None.prs");
    EXPECT_EQ(MoveItemToFront(list, u"zzz.prs"), 0);
    EXPECT_EQ(list.GetSize(), 3);
}

TEST_F(UserDiffDataTest, FindFilesInTreeSortsAndStaysInItsFolder)
{
    // The digits and mixed case test the sorting: F02 must fall between f01 and f10. The picture
    // in "sub" must not be found.
    for (const char* name : {"f10.png", "F02.png", "f01.PNG", "sub/f00.png", "g.jpg"}) User(name);
    CStringArray list;
    // An entry already in the list has to survive, as the search adds to the list and doesn't
    // clear it.
    list.Add(u"/elsewhere/e.png");
    FindFilesInTree(scratch.ChildC("docs/Vistrel5/Styles\\"), u"png", list, u"f");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"e.png", "f01.PNG", "F02.png", "f10.png"}));
}

TEST_F(UserDiffDataTest, NamesStayInsideTheTwoFolders)
{
    Factory("sub/Deep.sty");
    // These two files really exist, so an empty result below means that the name was refused and
    // not that nothing was there.
    scratch.WriteFile("docs/secret.sty", "s");
    scratch.WriteFile("outside/x.sty", "s");
    CUserDiffData store(u"Vistrel5", u"Styles");
    // Subfolders are allowed, with either separator and in any case, as long as the result stays
    // in one of the two folders.
    EXPECT_EQ(store.FindFile(u"Sub\\deep.sty"), scratch.ChildC("prog/Styles/sub/Deep.sty"));
    // A full path is accepted too when it points into the factory folder.
    EXPECT_EQ(store.FindFile(scratch.ChildC("prog/Styles/sub/Deep.sty")), scratch.ChildC("prog/Styles/sub/Deep.sty"));
    for (const CString& name : {CString(u"..\\..\\secret.sty"), CString(u"sub/../../../secret.sty"),
                                scratch.ChildC("outside/x.sty"), CString(u".."), CString(u"")})
        EXPECT_EQ(store.FindFile(name), u"") << name.ToUtf8();
    EXPECT_EQ(store.GetUserPathOf(u".."), u"");
    // Four characters: two dots, a zero and an x. The length is passed along because code that
    // stops at the zero would see just "..".
    const char16_t zero[] = u"..\0x";
    EXPECT_EQ(store.FindFile(CString(zero, 4)), u"");
    EXPECT_EQ(store.GetUserPathOf(CString(zero, 4)), u"");
    // Here the folders in the name are dropped and only x.sty is kept, whereas FindFile gives an
    // empty result for a name that climbs out.
    EXPECT_EQ(store.GetUserPathOf(u"..\\..\\x.sty"), scratch.ChildC("docs/Vistrel5/Styles/x.sty"));
}

}  // namespace user_diff_data_test
