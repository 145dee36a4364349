/*
 * Drives CProfile through real files: most tests write through one object and read back through
 * another built on the same path, so the second shares no object with the writer. Some tests also
 * compare the exact bytes on disk, or the file's inode, to show what a write did and did not
 * touch. The fixture gives each test its own scratch folder, and a subclass whose replace step
 * fails shows how a write ends when that step goes wrong. The last test changes the environment
 * and so does its work in a child process.
 */
#include "platform/framework/Profile.h"

#include "platform/framework/Paths.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace profile_test {

using namespace std::string_literals;

class ProfileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Initialised from folder, so it must stay declared after it. ChildC only builds the name;
    // neither the settings folder nor the file exists until a test or a profile writes it.
    CString path = folder.ChildC("settings/app.conf");

    // Names of everything directly in the settings folder, in no fixed order, so callers compare
    // counts. The iterator throws if the folder does not exist yet, so call it after a first
    // write.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Child("settings")))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// Stands for a rename that fails after the new file was written in full.
class ProfileWithFailingRename : public CProfile {
public:
    using CProfile::CProfile;

protected:
    // Returns without touching either path, so the newly written file is still there for the
    // caller to clear away.
    bool ReplaceFile(const std::string&, const std::string&) override { return false; }
};


TEST_F(ProfileTest, AwkwardStringsNamesNumbersAndBytesSurviveTheFile)
{
    // Each text holds something a line-based "name=value" file could misread: line breaks, section
    // brackets, comment marks, outer blanks, text that already looks like an escape, or a
    // surrogate without its partner.
    const std::vector<CString> texts = {
        u"",
        u"plain",
        u"a=b==c",
        u"[Section]",
        u"; not a comment",
        u"# nor this",
        u"line one\nline two\r\nline three",
        u"back\\slash\\n and \\x41",
        u"  spaces around  ",
        u"tab\there",
        CString::FromUtf8("Grüße, 日本語, 🎨"),
        CString(u"lone \xD800 surrogate"),
        u"control \x01\x1B\x7F end",
    };
    // The same hazards in section and entry names, where a bare bracket or equals sign would end
    // the name early.
    const std::vector<std::pair<CString, CString>> names = {
        {u"Settings", u"Wait"},
        {u"[odd]", u"a=b"},
        {u";Section", u"#entry"},
        {u" padded ", u" entry "},
        {CString::FromUtf8("Größe"), CString::FromUtf8("Überschrift")},
    };
    // INT_MIN has no positive counterpart in int, so code that reads the digits first and negates
    // afterwards would overflow on it.
    const std::vector<int> numbers = {0, 1, -1, INT_MAX, INT_MIN};
    const std::vector<BYTE> bytes = {0x00, 0xFF, 0x0A, 0x3D, 0x5B, 0x80};
    {
        CProfile profile(path);
        for (size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(profile.WriteProfileString(u"Texts", CString(u"T") + CString(std::to_string(i)), texts[i]));
        for (const auto& name : names)
            ASSERT_TRUE(profile.WriteProfileString(name.first, name.second, name.first + name.second));
        for (size_t i = 0; i < numbers.size(); ++i)
            ASSERT_TRUE(profile.WriteProfileInt(u"Numbers", CString(std::to_string(i)), numbers[i]));
        ASSERT_TRUE(profile.WriteProfileBinary(u"Bytes", u"Data", bytes.data(), static_cast<UINT>(bytes.size())));
    }
    CProfile reread(path);
    // The default "?" equals none of the texts, so a lost entry shows up as a mismatch.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reread.GetProfileString(u"Texts", CString(u"T") + CString(std::to_string(i)), u"?"), texts[i]) << i;
    // Each value is its section name joined to its entry name, so a value filed under the wrong
    // pair would be noticed.
    for (const auto& name : names)
        EXPECT_EQ(reread.GetProfileString(name.first, name.second), name.first + name.second);
    // GetProfileInt returns an unsigned value: -1 comes back as 4294967295, and the cast makes it
    // -1 again. The default 42 is not among the numbers.
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(static_cast<int>(reread.GetProfileInt(u"Numbers", CString(std::to_string(i)), 42)), numbers[i]);

    std::vector<BYTE> read;
    EXPECT_TRUE(reread.GetProfileBinary(u"Bytes", u"Data", read));
    EXPECT_EQ(read, bytes);
    // This overload hands over an array made with new[], which the caller owns and must release
    // with delete[].
    BYTE* data = nullptr;
    UINT count = 0;
    ASSERT_TRUE(reread.GetProfileBinary(u"Bytes", u"Data", &data, &count));
    EXPECT_EQ(std::vector<BYTE>(data, data + count), bytes);
    delete[] data;
    // data still holds the address just released, so the null check below proves that a failed
    // read resets both outputs.
    EXPECT_FALSE(reread.GetProfileBinary(u"Bytes", u"Missing", &data, &count));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(ProfileTest, SectionsAndEntriesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    CProfile profile(path);
    // Nothing has been written yet, so a read without a file gives the default.
    EXPECT_EQ(profile.GetProfileInt(u"Settings", u"Wait", 500), 500u);
    ASSERT_TRUE(profile.WriteProfileInt(u"Settings", u"Wait", 300));
    EXPECT_EQ(profile.GetProfileInt(u"SETTINGS", u"wait", 500), 300u);
    ASSERT_TRUE(profile.WriteProfileInt(u"settings", u"WAIT", 200));
    // The second write changed the existing entry instead of adding "WAIT=200" beside it, and both
    // names keep the spelling of the first write.
    EXPECT_EQ(folder.ReadFile("settings/app.conf"), "[Settings]\nWait=200\n");

    // A second entry keeps the section alive when the first one is removed.
    ASSERT_TRUE(profile.WriteProfileString(u"Settings", u"Name", u"x"));
    ASSERT_TRUE(profile.WriteProfileString(u"SETTINGS", u"wait", nullptr)); // removes the entry
    EXPECT_EQ(folder.ReadFile("settings/app.conf"), "[Settings]\nName=x\n");
    ASSERT_TRUE(profile.WriteProfileString(u"settings", nullptr, nullptr)); // removes the section
    EXPECT_EQ(CProfile(path).GetProfileString(u"Settings", u"Name", u"gone"), u"gone");
}

TEST_F(ProfileTest, DamagedFileGivesDefaultsAndKeepsWhatIsReadable)
{
    // The s suffix makes this a std::string with its full length; as a plain C string it would end
    // at the \x00 in the last line.
    folder.WriteFile("settings/app.conf", "\xEF\xBB\xBF"
                                          "orphan=1\n"
                                          "[Good]\r\n"
                                          "Number = 12\r\n"
                                          "Junk=12abc\n"
                                          "Huge=99999999999\n"
                                          "OddHex=ABC\n"
                                          "BadHex=zz\n"
                                          "Text=\\q\\x4\\u12\n"
                                          "Number=13\n"
                                          "no equals sign\n"
                                          "[Broken\n"
                                          "Lost=1\n"
                                          "\xFF\xFE\x00\x01garbage=\xC3\n"s);
    CProfile profile(path);
    // Blanks around the equals sign and the carriage return are dropped, and of the two Number
    // lines the first wins: 12, not 13.
    EXPECT_EQ(profile.GetProfileInt(u"Good", u"Number", 0), 12u);
    // The whole value has to be a number: "12abc" gives the default 7, not 12. The next value,
    // 99999999999, does not fit in 32 bits and gives the default too.
    EXPECT_EQ(profile.GetProfileInt(u"Good", u"Junk", 7), 7u);
    EXPECT_EQ(profile.GetProfileInt(u"Good", u"Huge", 7), 7u);
    // A line ahead of the first section header belongs to no section, so it is not found under
    // Good.
    EXPECT_EQ(profile.GetProfileInt(u"Good", u"orphan", 7), 7u);
    EXPECT_EQ(profile.GetProfileInt(u"Broken", u"Lost", 7), 7u);
    EXPECT_EQ(profile.GetProfileString(u"Good", u"Text"), u"\\q\\x4\\u12");
    std::vector<BYTE> bytes;
    // Three hex digits leave half a byte over, and "zz" has no hex digits; either one fails the
    // whole read.
    EXPECT_FALSE(profile.GetProfileBinary(u"Good", u"OddHex", bytes));
    EXPECT_FALSE(profile.GetProfileBinary(u"Good", u"BadHex", bytes));
    // Writing keeps the readable entries.
    ASSERT_TRUE(profile.WriteProfileInt(u"Good", u"Other", 1));
    EXPECT_EQ(CProfile(path).GetProfileInt(u"Good", u"Number", 0), 12u);

    // 16 << 20 is 16,777,216 bytes (16 MiB), and this file is one byte longer.
    folder.WriteFile("settings/other.conf", std::string((16 << 20) + 1, '\n'));
    EXPECT_EQ(CProfile(folder.ChildC("settings/other.conf")).GetProfileInt(u"A", u"B", 5), 5u);
    EXPECT_EQ(CProfile(folder.ChildC("missing/none.conf")).GetProfileString(u"A", u"B", u"d"), u"d");
    EXPECT_EQ(CProfile(folder.ChildC("settings")).GetProfileString(u"A", u"B", u"d"), u"d"); // a folder
}

TEST_F(ProfileTest, FailedReplaceOrLeftoverTemporaryFileNeverHarmsTheProfile)
{
    ASSERT_TRUE(CProfile(path).WriteProfileString(u"S", u"Kept", u"old"));
    const std::string before = folder.ReadFile("settings/app.conf");
    // What a writer that crashed before its rename leaves behind.
    folder.WriteFile("settings/app.conf.tmp-AAAAAA", "[S]\nKept=half");

    ProfileWithFailingRename failing(path);
    EXPECT_FALSE(failing.WriteProfileString(u"S", u"Kept", u"new"));
    // After the failed write the same object still answers with the old value, so it does not run
    // ahead of the file.
    EXPECT_EQ(failing.GetProfileString(u"S", u"Kept"), u"old");
    EXPECT_EQ(folder.ReadFile("settings/app.conf"), before);
    // The two entries are the profile and the planted leftover; a third would be the failed
    // attempt's own temporary file.
    EXPECT_EQ(FolderEntries().size(), 2u); // the failed attempt cleaned up after itself

    CProfile profile(path);
    EXPECT_EQ(profile.GetProfileString(u"S", u"Kept"), u"old");
    // The leftover neither blocks a later writer nor is read as the profile.
    EXPECT_TRUE(profile.WriteProfileString(u"S", u"Kept", u"new"));
    EXPECT_EQ(CProfile(path).GetProfileString(u"S", u"Kept"), u"new");
}

// Writing the value held rewrites nothing: it succeeds even where the file
// could not be replaced, and the file stays the one it was.
TEST_F(ProfileTest, WritingTheValueHeldLeavesTheFileAlone)
{
    ASSERT_TRUE(CProfile(path).WriteProfileInt(u"S", u"Number", 7));
    ASSERT_TRUE(CProfile(path).WriteProfileString(u"S", u"Text", u"same"));
    struct stat before {};
    ASSERT_EQ(stat(folder.Child("settings/app.conf").c_str(), &before), 0);

    // Any attempt to replace the file fails here, so a write that returns true cannot have tried
    // one.
    ProfileWithFailingRename failing(path);
    EXPECT_TRUE(failing.WriteProfileInt(u"s", u"NUMBER", 7));
    EXPECT_TRUE(failing.WriteProfileString(u"S", u"Text", u"same"));
    EXPECT_FALSE(failing.WriteProfileInt(u"S", u"Number", 8));
    // Names match without case but values do not: "Same" is a change from "same".
    EXPECT_FALSE(failing.WriteProfileString(u"S", u"Text", u"Same"));
    // A missing entry is not the same as one holding 0, so this needs a rewrite and fails.
    EXPECT_FALSE(failing.WriteProfileInt(u"S", u"New", 0));
    struct stat after {};
    ASSERT_EQ(stat(folder.Child("settings/app.conf").c_str(), &after), 0);
    // Putting a new file in place by rename would change the inode number.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(failing.GetProfileInt(u"S", u"Number", 0), 7u);
}

TEST_F(ProfileTest, WritersOnSeveralThreadsLoseNothing)
{
    CProfile profile(path);
    // Both threads share one CProfile and write entries 0 to 19 to their own section. If a save
    // started from a stale copy, it would drop entries the other thread had just stored.
    auto writer = [&profile](const char16_t* section) {
        for (int i = 0; i < 20; ++i)
            profile.WriteProfileInt(section, CString(std::to_string(i)), i);
    };
    std::thread first(writer, u"First");
    std::thread second(writer, u"Second");
    first.join();
    second.join();
    CProfile reread(path);
    for (int i = 0; i < 20; ++i) {
        // The default -1 reads as 4294967295, which no stored value equals, so a lost entry fails.
        EXPECT_EQ(reread.GetProfileInt(u"First", CString(std::to_string(i)), -1), UINT(i));
        EXPECT_EQ(reread.GetProfileInt(u"Second", CString(std::to_string(i)), -1), UINT(i));
    }
}

TEST_F(ProfileTest, ProgramProfileLivesUnderTheConfigFolder)
{
    // The check runs in a process of its own (the test program started again
    // for this test alone): the config folder it sets reaches no other test.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks made in the child cannot report to this process, so they are gathered into flags and
    // returned as the exit code. The child must exit with 0 and its stderr must contain the
    // profile path.
    EXPECT_EXIT(
        {
            // Set before the first use, so the test never touches a real user's settings.
            setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
            CProfile& app = AfxGetAppProfile();
            const bool placed = app.GetPath() == folder.ChildC("Orvanta/VstrelZEN5.conf") &&
                                AfxGetEngineProfile().GetPath() == folder.ChildC("Torvane/TorvaneDll_U.ini");
            const bool written = app.WriteProfileInt(u"Settings", u"Wait", 500) &&
                                 VsFileExists(folder.ChildC("Orvanta/VstrelZEN5.conf"));
            // A config folder that moves takes the profiles with it (the
            // program started again under another home); the first stays usable.
            setenv("XDG_CONFIG_HOME", folder.Child("moved").c_str(), 1);
            CProfile& again = AfxGetAppProfile();
            const bool followed = again.GetPath() == folder.ChildC("moved/Orvanta/VstrelZEN5.conf") &&
                                  again.GetProfileInt(u"Settings", u"Wait", 0) == 0 &&
                                  again.WriteProfileInt(u"Settings", u"Wait", 250) &&
                                  app.GetProfileInt(u"Settings", u"Wait", 0) == 500 &&
                                  AfxGetEngineProfile().GetPath() == folder.ChildC("moved/Torvane/TorvaneDll_U.ini");
            std::fprintf(stderr, "%s\n", app.GetPath().ToUtf8().c_str());
            std::exit(placed && written && followed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "/Orvanta/VstrelZEN5.conf");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace profile_test
