/*
 * Checks how the application object keeps its settings and small files: profile values, print
 * options, the saved-captures list, the drop folder, the missing-texture report and the project
 * header. The fixture borrows the shared application object, points it at a profile and a
 * documents folder under a scratch directory, and puts the old state back afterwards. A test
 * usually writes profile keys, list entries or raw file bytes, calls one method, then compares the
 * members, the profile or the file on disk. The profile has to be set before settings are read or
 * written, because the application works on whichever profile it was given last.
 */
#include "app/VistrelApp.h"

#include "animation/UserDiffData.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Profile.h"
#include "tests/app/ApplicationServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace vistrel_app_settings_test {

// Ties a profile section and key to the member that holds the value, so one loop can check the
// integer settings by member pointer. writtenAtExit tells whether WriteSettings is expected to
// write the key back.
struct IntField {
    const char16_t* section;
    const char16_t* key;
    int defaultValue;
    int CVistrelApp::*member;
    bool writtenAtExit;
};
// The row order matters: savedInts is filled and restored by index into this table. The key
// strings are looked up exactly as spelled here, so a change of spelling has to be made together
// with the application's.
const IntField kIntFields[] = {
    {u"Auto", u"Restore", 1, &CVistrelApp::m_bAutoRestore, true},
    {u"Send", u"Clipboard", 1, &CVistrelApp::m_bSendClipboard, true},
    {u"Send", u"Disk", 0, &CVistrelApp::m_bSendDisk, true},
    {u"Settings", u"Drag", 1, &CVistrelApp::m_bDrag, true},
    {u"Settings", u"SHowHelp", 1, &CVistrelApp::m_bShowHelp, false},
    {u"Settings", u"SHowText", 1, &CVistrelApp::m_bShowText, false},
    {u"GSettings", u"Freeform", 0, &CVistrelApp::m_nFreeform, false},
    {u"GSettings", u"DPI", 96, &CVistrelApp::m_nPrintDpi, false},
    {u"GSettings", u"Print", 0, &CVistrelApp::m_nPrintMode, false},
};

// The application object over a profile and a documents folder of its own.
class VistrelAppSettingsTest : public ::testing::Test {
protected:
    // Takes the application's current values before the test changes them. No settings are read
    // here, so a test that wants the profile's values calls ReadSettings or ReadPrintSettings
    // itself.
    void SetUp() override
    {
        app = TestVistrelApp();
        profile = std::make_unique<CProfile>(scratch.ChildC("VstrelZEN5.conf"));
        app->SetProfile(profile.get());
        documents = scratch.ChildC("docs");
        CUserDiffData::SetDocumentsFolderOverride(documents);
        app->m_RecentCaptures.RemoveAll();
        for (const IntField& f : kIntFields) savedInts.push_back(app->*f.member);
        // Filled by position, so this list has to follow the declaration order in the saved
        // struct.
        saved = {app->m_nTablet, app->m_strDiskFilename, app->m_dPrintWidth, app->m_dPrintHeight};
    }
    void TearDown() override
    {
        // The application object outlives the test: the next test of the
        // program finds the settings as this one found them.
        for (size_t i = 0; i < savedInts.size(); ++i) app->*kIntFields[i].member = savedInts[i];
        app->m_nTablet = saved.tablet;
        app->m_strDiskFilename = saved.diskFilename;
        app->m_dPrintWidth = saved.printWidth;
        app->m_dPrintHeight = saved.printHeight;
        // The application holds a plain pointer to the profile, which dies with the fixture, so it
        // is taken back here first.
        app->SetProfile(nullptr);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        app->m_RecentCaptures.RemoveAll();
        // The runners can hold lambdas that refer to local variables of the finished test.
        // Dropping them keeps a later call from reaching those variables.
        app->SetPrintOptionsRunner(nullptr);
        app->SetMissingTexturesRunner(nullptr);
        app->ClearMissingTextures();
    }
    // Builds the expected place of a user file: "Snapshots" and "snap1.bmp" give
    // Vistrel5/Snapshots/snap1.bmp below the documents folder.
    CString UserFile(const char* category, const char* name) const
    {
        return documents + u"/Vistrel5/" + CString::FromUtf8(category) + u"/" + CString::FromUtf8(name);
    }
    // Replaces the recent captures with numbered paths, ddimage1.png at the head and the highest
    // number at the tail. The folder is given without a closing slash, as one is added here.
    void SetCaptures(int count, const CString& folder)
    {
        app->m_RecentCaptures.RemoveAll();
        for (int i = 1; i <= count; ++i) app->m_RecentCaptures.AddTail(folder + u"/ddimage" + CString::FromUtf8(std::to_string(i)) + u".png");
    }
    // Copies the list from head to tail. GetNext returns the entry and moves pos on, and pos
    // becomes null after the last one, which ends the loop.
    std::vector<CString> Captures() const
    {
        std::vector<CString> out;
        for (POSITION pos = app->m_RecentCaptures.GetHeadPosition(); pos;) out.push_back(app->m_RecentCaptures.GetNext(pos));
        return out;
    }

    // Declared before the profile so that it is destroyed after it, as the profile's file lies in
    // this folder.
    ScratchFolder scratch;
    CVistrelApp* app = nullptr;
    std::unique_ptr<CProfile> profile;
    CString documents;
    // One value for each row of kIntFields, in the same order.
    std::vector<int> savedInts;
    struct {
        int tablet;
        CString diskFilename;
        double printWidth, printHeight;
    } saved;
};


TEST_F(VistrelAppSettingsTest, SettingsBySectionAndKey)
{
    // Nothing has been written to the profile yet, so these reads have to fall back to the
    // defaults in the table.
    app->ReadSettings();
    app->ReadPrintSettings();
    for (const IntField& f : kIntFields)
        EXPECT_EQ(app->*f.member, f.defaultValue) << CString(f.key).ToUtf8();
    EXPECT_EQ(app->m_strDiskFilename, UserFile("Snapshots", "snap1.bmp"));
    EXPECT_EQ(app->m_dPrintWidth, 6.0);
    EXPECT_EQ(app->m_dPrintHeight, 4.0);

    // Each key is read from its own section, and only from there.
    for (const IntField& f : kIntFields) {
        CProfile own(scratch.ChildC("one.conf"));
        // The same key gets 17 in its own section and 23 in another one, so a read that mixed up
        // the sections would show the wrong number.
        own.WriteProfileInt(f.section, f.key, 17);
        own.WriteProfileInt(u"Elsewhere", f.key, 23);
        app->SetProfile(&own);
        app->ReadSettings();
        app->ReadPrintSettings();
        // The rows are compared by address, so just the member under test may hold 17. The one set
        // to 17 in the round before must be back at its default, which shows that reading resets a
        // member whose key is absent.
        for (const IntField& g : kIntFields)
            EXPECT_EQ(app->*g.member, &g == &f ? 17 : g.defaultValue) << CString(f.key).ToUtf8() << " " << CString(g.key).ToUtf8();
        // A null key removes the whole section. The rounds share one file name, so a key left
        // behind would turn up in the next round.
        own.WriteProfileString(f.section, nullptr, nullptr);
        own.WriteProfileString(u"Elsewhere", nullptr, nullptr);
    }
    // The profile of the last round has gone out of scope, so the application needs a live one
    // before the next read.
    app->SetProfile(profile.get());

    profile->WriteProfileString(u"Disk", u"Filename", u"/shots/a7.png");
    // The print size is stored as whole hundredths: 850 is read as 8.5 and 1101 as 11.01.
    profile->WriteProfileInt(u"GSettings", u"PrintSzW", 850);
    profile->WriteProfileInt(u"GSettings", u"PrintSzH", 1101);
    app->ReadSettings();
    app->ReadPrintSettings();
    EXPECT_EQ(app->m_strDiskFilename, u"/shots/a7.png");
    EXPECT_DOUBLE_EQ(app->m_dPrintWidth, 8.5);
    EXPECT_DOUBLE_EQ(app->m_dPrintHeight, 11.01);

    // The exit writes the capture settings back, and nothing else.
    for (const IntField& f : kIntFields) app->*f.member = 40;
    app->m_strDiskFilename = u"/shots/b.png";
    // A fresh profile, so that the keys written above cannot pass for ones written at exit.
    CProfile written(scratch.ChildC("exit.conf"));
    app->SetProfile(&written);
    app->WriteSettings();
    app->SetProfile(profile.get());
    // 99 is the fallback for an absent key. A row that is not written at exit has to give 99
    // although its member holds 40.
    for (const IntField& f : kIntFields)
        EXPECT_EQ(written.GetProfileInt(f.section, f.key, 99), f.writtenAtExit ? 40u : 99u) << CString(f.key).ToUtf8();
    EXPECT_EQ(written.GetProfileString(u"Disk", u"Filename", u""), u"/shots/b.png");
}

TEST_F(VistrelAppSettingsTest, TabletAndPrintOptions)
{
    app->m_nTablet = 1;
    app->m_nFreeform = 3;
    // One call stores both members. The fallback 9 differs from both values, so an unwritten key
    // would show.
    app->SaveTabletSettings();
    EXPECT_EQ(profile->GetProfileInt(u"GSettings", u"Tablet", 9), 1u);
    EXPECT_EQ(profile->GetProfileInt(u"GSettings", u"Freeform", 9), 3u);

    EXPECT_FALSE(app->RunPrintOptions(1, 2, nullptr));  // no dialog installed
    int seenA = 0, seenB = 0;
    CVistrelApp::PrintOptions seen;
    app->m_nPrintDpi = 150;
    // The runner stands for the dialog: it gets the two numbers passed to RunPrintOptions and the
    // options filled with the current settings, may change them, and returns true to accept.
    app->SetPrintOptionsRunner([&](int a, int b, void*, CVistrelApp::PrintOptions& options) {
        seenA = a, seenB = b, seen = options;
        // The options are changed before false is returned, so the checks below show that the
        // changes are dropped and not merely absent.
        options = {300, 2, 8.267, 11.694};
        return false;
    });
    EXPECT_FALSE(app->RunPrintOptions(4, 5, nullptr));  // Cancel keeps everything
    EXPECT_EQ(seenA, 4);
    EXPECT_EQ(seenB, 5);
    EXPECT_EQ(seen.dpi, 150);
    EXPECT_EQ(app->m_nPrintDpi, 150);
    EXPECT_EQ(profile->GetProfileInt(u"GSettings", u"DPI", 0), 0u);

    // The values are resolution, print mode, width and height. Once accepted they reach both the
    // members and the profile.
    app->SetPrintOptionsRunner([](int, int, void*, CVistrelApp::PrintOptions& options) {
        options = {300, 2, 8.267, 11.694};
        return true;
    });
    EXPECT_TRUE(app->RunPrintOptions(0, 0, nullptr));
    EXPECT_EQ(app->m_nPrintDpi, 300);
    EXPECT_EQ(profile->GetProfileInt(u"GSettings", u"DPI", 0), 300u);
    EXPECT_EQ(profile->GetProfileInt(u"GSettings", u"Print", 0), 2u);
    // Hundredths of an inch, cut off rather than rounded.
    EXPECT_EQ(profile->GetProfileInt(u"GSettings", u"PrintSzW", 0), 826u);
    // 11.694 gives 1169.4, which is 1169 either way. The width, 826.7, is the value that tells
    // cutting off from rounding to 827.
    EXPECT_EQ(profile->GetProfileInt(u"GSettings", u"PrintSzH", 0), 1169u);
}

TEST_F(VistrelAppSettingsTest, SavedCapturesListKeepsTheNewest)
{
    const CString folder(u"/pictures");
    // Marks a case where the key is removed. It is separate from -3, which really is written and
    // keeps nothing.
    const int absent = -1;
    // keep is the KeppTrack value and stored is how many of the five captures reach the file.
    // Entries are taken from the head: 2 keeps ddimage1 and ddimage2, 9 is limited by the five
    // there are, and without the key all five are kept.
    const struct {
        int keep;
        int stored;
    } cases[] = {{absent, 5}, {0, 0}, {2, 2}, {5, 5}, {9, 5}, {-3, 0}};
    for (const auto& c : cases) {
        if (c.keep == absent)
            profile->WriteProfileString(u"Settings", u"KeppTrack", nullptr);
        else
            profile->WriteProfileInt(u"Settings", u"KeppTrack", c.keep);
        SetCaptures(5, folder);
        // FALSE saves the list and TRUE loads it.
        ASSERT_TRUE(app->LoadSaveCapturesList(FALSE));
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(app->IsInSavedList(folder + u"/ddimage" + CString::FromUtf8(std::to_string(i)) + u".png"), i <= c.stored)
                << c.keep << " " << i;
        EXPECT_FALSE(app->IsInSavedList(folder + u"/DDIMAGE1.png"));  // exact, case and all

        // The file is the framework's archive: the count, then the paths.
        const std::string bytes = scratch.ReadFile("docs/Vistrel5/save/saved.lst");
        ASSERT_GE(bytes.size(), 4u);
        // The count takes four bytes, low byte first, and is at most 5 here, so the first byte is
        // enough.
        EXPECT_EQ(int(uint8_t(bytes[0])), c.stored) << c.keep;
        // Each path: the UTF-16 mark (FF FE FF), a one-byte length, 22 units.
        EXPECT_EQ(bytes.size(), 4u + size_t(c.stored) * (3 + 1 + 2 * 22)) << c.keep;

        app->m_RecentCaptures.RemoveAll();
        // This entry has to be gone after loading, which shows that loading replaces the list and
        // does not add to it.
        app->m_RecentCaptures.AddTail(CString(u"stale"));
        ASSERT_TRUE(app->LoadSaveCapturesList(TRUE));
        const std::vector<CString> loaded = Captures();
        ASSERT_EQ(loaded.size(), size_t(c.stored)) << c.keep;
        for (int i = 0; i < c.stored; ++i)
            EXPECT_EQ(loaded[size_t(i)], folder + u"/ddimage" + CString::FromUtf8(std::to_string(i + 1)) + u".png");
    }
}

TEST_F(VistrelAppSettingsTest, SavedCapturesListDamage)
{
    // A missing file at the first start: FALSE, nothing changed.
    app->m_RecentCaptures.AddTail(CString(u"kept"));
    EXPECT_FALSE(app->LoadSaveCapturesList(TRUE));
    EXPECT_EQ(Captures().size(), 1u);

    auto count = [](int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); };
    // The length byte is a literal of its own because a hex escape takes in following hex digits:
    // "\x02ab" would be read as one character.
    const std::string oneString = std::string("\x02", 1) + "ab";  // the one-byte form
    // items counts only where throws is false. A negative count loads as an empty list, while a
    // count larger than the strings present, a cut string or a cut count raises an archive
    // exception.
    const struct {
        std::string bytes;
        bool throws;
        size_t items;
    } cases[] = {
        {count(0), false, 0},
        {count(-5), false, 0},
        {count(1) + oneString, false, 1},
        {count(0x7FFFFFFF) + oneString, true, 0},  // a count the file cannot hold
        {count(3) + oneString, true, 0},
        {count(1) + std::string("\x09", 1) + "ab", true, 0},  // a string cut short
        {std::string("\x01\x00", 2), true, 0},
    };
    for (const auto& c : cases) {
        scratch.WriteFile("docs/Vistrel5/save/saved.lst", c.bytes);
        bool threw = false;
        try {
            EXPECT_TRUE(app->LoadSaveCapturesList(TRUE));
        } catch (CException* e) {
            // Only the archive's own exception counts, so another kind would fail the case. The
            // type is tested before Delete frees the object.
            threw = dynamic_cast<CArchiveException*>(e) != nullptr;
            e->Delete();
        }
        EXPECT_EQ(threw, c.throws) << c.bytes.size();
        if (!c.throws) {
            EXPECT_EQ(Captures().size(), c.items) << c.bytes.size();
        }
    }
}

// Cleaning removes files whose names begin with "ddimage" in either case, unless they are among
// the kept captures. "my-ddimage5.png" has the word further in and stays, and so does a folder
// with the prefix, along with its contents.
TEST_F(VistrelAppSettingsTest, DropTempKeepsOnlyListedPictures)
{
    // The closing slash is cut off again for SetCaptures, which adds its own. A doubled slash
    // would make the listed paths differ from the files' paths.
    const std::string drop = "docs/Vistrel5/droptemp/";
    for (const char* name : {"ddimage1.png", "ddimage2.png", "ddimage3.png", "DDImage4.jpg", "ddimage", "other.png", "my-ddimage5.png"})
        scratch.WriteFile(drop + name, "x");
    std::filesystem::create_directories(scratch.Child(drop + "ddimagefolder"));
    scratch.WriteFile(drop + "ddimagefolder/inside.png", "x");
    profile->WriteProfileInt(u"Settings", u"KeppTrack", 2);
    // ddimage3 is listed, but beyond the two kept: it goes too.
    SetCaptures(3, scratch.ChildC(drop.substr(0, drop.size() - 1)));

    app->CleanDropTemp();
    const struct {
        const char* name;
        bool stays;
    } expected[] = {{"ddimage1.png", true},  {"ddimage2.png", true},     {"ddimage3.png", false},
                    {"DDImage4.jpg", false}, {"ddimage", false},         {"other.png", true},
                    {"my-ddimage5.png", true}, {"ddimagefolder/inside.png", true}};
    for (const auto& e : expected)
        EXPECT_EQ(std::filesystem::exists(scratch.Child(drop + e.name)), e.stays) << e.name;

    std::filesystem::remove_all(scratch.Child("docs/Vistrel5/droptemp"));
    app->CleanDropTemp();  // no folder: nothing to do
}

// A heading appears only when its list has names, textures come before transparency textures, and
// each line ends in CR LF. Reporting empties both lists, which lets the next case start clean.
TEST_F(VistrelAppSettingsTest, MissingTextureReport)
{
    const struct {
        std::vector<const char16_t*> textures;
        std::vector<const char16_t*> transparency;
        const char16_t* text;
    } cases[] = {
        {{}, {}, u""},
        {{u"Wood.PN0"}, {}, u"Missing Textures:\r\nWood.PN0\r\n"},
        {{}, {u"Holes.png"}, u"Missing Transparency Textures:\r\nHoles.png\r\n"},
        {{u"a.png", u"b.png"},
         {u"c.png"},
         u"Missing Textures:\r\na.png\r\nb.png\r\nMissing Transparency Textures:\r\nc.png\r\n"},
    };
    for (const auto& c : cases) {
        for (const char16_t* name : c.textures) app->m_MissingTextures.AddTail(CString(name));
        for (const char16_t* name : c.transparency) app->m_MissingTranspTextures.AddTail(CString(name));
        // Building the text must leave the lists as they are, because the report that follows has
        // to show the same text.
        EXPECT_EQ(app->MissingTexturesText(), CString(c.text));
        std::vector<CString> shown;
        app->SetMissingTexturesRunner([&shown](const CString& text) { shown.push_back(text); });
        app->ReportMissingTextures();
        ASSERT_EQ(shown.size(), c.textures.empty() && c.transparency.empty() ? 0u : 1u);
        if (!shown.empty()) {
            EXPECT_EQ(shown[0], CString(c.text));
        }
        EXPECT_TRUE(app->m_MissingTextures.IsEmpty());
        EXPECT_TRUE(app->m_MissingTranspTextures.IsEmpty());
    }
}

// A header counts only as a whole and in exact case: "VUREVOZ3" gives 3, but a trailing blank or
// small letters leave the version as it was.
TEST_F(VistrelAppSettingsTest, ProjectVersionFromHeader)
{
    const struct {
        const char16_t* header;
        int version;
    } cases[] = {
        {u"VUREVOZW1.0", 1}, {u"VUREVOZW2.0", 2}, {u"VUREVOZ2.1", 21}, {u"VUREVOZ3", 3},     {u"VUREVOZ4", 4},
        {u"VUREVOZ5", 77},   {u"vurevoz3", 77},   {u"VUREVOZ3 ", 77},  {u"VUREVOZW1.0x", 77}, {u"", 77},
    };
    for (const auto& c : cases) {
        // 77 matches no known header, so finding it afterwards means the version was not touched.
        app->m_nProjectVersion = 77;
        app->SetProjectVersionFromHeader(c.header);
        EXPECT_EQ(app->m_nProjectVersion, c.version) << CString(c.header).ToUtf8();
    }
    // The header handed out does not follow the version that was read: with version 2 it is still
    // "VUREVOZ5".
    app->m_nProjectVersion = 2;
    EXPECT_EQ(app->GetProjectHeader(), u"VUREVOZ5");
}

}  // namespace vistrel_app_settings_test
