// The output image's files: the automatic-save name and its advance, the
// writers chosen by the ending, failures, the recent captures, the drawing
// saved as a picture and the capture settings written to the profile.

#include "DocumentApplicationDouble.h"
#include "DocumentFixture.h"
#include "TempFolder.h"
#include "document/DocumentApplicationServices.h"

#include "document/DocumentServices.h"
#include "platform/framework/Profile.h"
#include "raster/ISImageEx.h"

#include <filesystem>

namespace vistrel_doc_output_test {

using namespace doctest;

// Each test starts with a document holding a small finished output image, a temporary folder to
// write to and an empty list of recent captures.
class OutputTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder = MakeTempFolder();
        doc = std::make_unique<CVistrelDoc>();
        doc->OutputWidth = 4;
        doc->OutputHeight = 3;
        // Three bytes a pixel without padding: 4 x 3 pixels make 36 bytes. The size must agree
        // with the width and height set above.
        doc->OutputImage.assign(4 * 3 * 3, 0);
        for (size_t i = 0; i < doc->OutputImage.size(); i += 3) doc->OutputImage[i] = 200;  // red
        // The list belongs to the application and not to the document, so captures of earlier
        // tests would otherwise be counted here.
        GetDocumentServices().application->RecentCaptures().RemoveAll();
    }
    void TearDown() override
    {
        doc.reset();
        std::filesystem::remove_all(folder);
        DocumentTest::TearDown();
    }

    // The automatic-save name is kept in the profile. Tests set it there and read it back to see
    // whether a save moved it on.
    void SetAutoSavePath(const std::filesystem::path& path)
    {
        AfxGetAppProfile().WriteProfileString(u"Disk", u"Filename", Path(path));
    }
    CString AutoSavePath() const { return AfxGetAppProfile().GetProfileString(u"Disk", u"Filename", u""); }

    std::filesystem::path folder;
    std::unique_ptr<CVistrelDoc> doc;
};

TEST(NextAutoSaveName, CountsUpTheTrailingNumber)
{
    // The number loses its leading zeros, so 009 counts as 9 and becomes 10. A name without a
    // number gets 1. The long run of nines gains a digit, so the count must not depend on the
    // number fitting an integer type.
    const struct {
        const char16_t* path;
        const char16_t* next;
    } cases[] = {
        {u"shot009.png", u"shot10.png"},   {u"capture.png", u"capture1.png"},
        {u"capture9.png", u"capture10.png"}, {u"/a/b/snap.bmp", u"/a/b/snap1.bmp"},
        {u"x99999999999999999999.jpg", u"x100000000000000000000.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(CVistrelDoc::NextAutoSaveName(c.path), CString(c.next)) << c.path;
}

TEST_F(OutputTest, AnUpperCaseEndingIsWrittenAndTheNameAdvances)
{
    SetAutoSavePath(folder / "Shot7.JPG");
    // The empty path makes the save take its name from the profile. The file is then announced,
    // listed as recent and the stored name advanced from 7 to 8, with the upper-case ending kept.
    doc->SaveImageAs(CString(), TRUE);
    EXPECT_TRUE(std::filesystem::exists(folder / "Shot7.JPG"));
    EXPECT_EQ(AutoSavePath(), Path(folder / "Shot8.JPG"));
    ASSERT_FALSE(shell.statusTexts.empty());
    EXPECT_EQ(shell.statusTexts.back(), CString(u"Saved as ") + Path(folder / "Shot7.JPG"));
    ASSERT_EQ(GetDocumentServices().application->RecentCaptures().GetCount(), 1);
    EXPECT_EQ(GetDocumentServices().application->RecentCaptures().GetHead(), Path(folder / "Shot7.JPG"));

    CISImageEx image;
    ASSERT_EQ(image.LoadFile(Path(folder / "Shot7.JPG")), 0u);
    EXPECT_EQ(image.GetSize(), CSize(4, 3));
}

TEST_F(OutputTest, EachEndingHasItsWriterAndOthersWriteNothing)
{
    for (const char* name : {"a.png", "a.bmp", "a.jpg"}) {
        doc->SaveImageAs(Path(folder / name), FALSE);
        CISImageEx image;
        ASSERT_EQ(image.LoadFile(Path(folder / name)), 0u) << name;
        EXPECT_EQ(image.GetSize(), CSize(4, 3));
    }
    // With FALSE the three files are written but none is listed as a recent capture.
    EXPECT_EQ(GetDocumentServices().application->RecentCaptures().GetCount(), 0);
    // An ending without a writer is passed over in silence: no file and no message, unlike a
    // writer that fails.
    doc->SaveImageAs(Path(folder / "a.gif"), FALSE);
    EXPECT_FALSE(std::filesystem::exists(folder / "a.gif"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OutputTest, AWriterFailureSaysErrorAndNeitherAnnouncesNorAdvances)
{
    // The folder `missing` is never made, so the writer cannot create its file. The name stays at
    // snap1 and the next try uses it again.
    SetAutoSavePath(folder / "missing" / "snap1.png");
    doc->SaveImageAs(CString(), TRUE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"Error"));
    EXPECT_TRUE(shell.statusTexts.empty());
    EXPECT_EQ(AutoSavePath(), Path(folder / "missing" / "snap1.png"));
    EXPECT_EQ(GetDocumentServices().application->RecentCaptures().GetCount(), 0);
}

TEST_F(OutputTest, WithoutAnOutputImageNothingHappens)
{
    // Width and height still say 4 x 3; the empty buffer alone must be enough to stop the save.
    doc->OutputImage.clear();
    doc->SaveImageAs(Path(folder / "a.png"), TRUE);
    EXPECT_FALSE(std::filesystem::exists(folder / "a.png"));
    EXPECT_TRUE(shell.statusTexts.empty());
}

TEST_F(OutputTest, TheDrawingIsSavedByTypeAndType4WritesNothing)
{
    doc->CanvasSize = CSize(30, 20);
    doc->CanvasColor = RGB(0, 0, 255);
    auto object = Shape(0, 0, 10, 10, RGB(255, 0, 0));
    doc->Objects.push_back(std::move(object));
    // The type number picks the format and not the ending: 2 writes PNG here, 1 is used for JPEG
    // below, and 4 writes nothing even with a `.bmp` name.
    doc->SaveDrawingAsImage(Path(folder / "d.png"), 2);
    CISImageEx image;
    ASSERT_EQ(image.LoadFile(Path(folder / "d.png")), 0u);
    ASSERT_EQ(image.GetSize(), CSize(30, 20));
    // The last pixel, row 19 and column 29, starts at byte (19 x 30 + 29) x 3 = 1797. It lies
    // outside the shape, so it must show the blue canvas: first byte 0, third byte 255.
    const BYTE* corner = image.GetBits() + (size_t(19) * 30 + 29) * 3;
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[2], 255);
    doc->SaveDrawingAsImage(Path(folder / "d.bmp"), 4);
    EXPECT_FALSE(std::filesystem::exists(folder / "d.bmp"));
    doc->SaveDrawingAsImage(Path(folder / "missing" / "d.jpg"), 1);
    // One message in all: the failed JPEG gives it, and the skipped type 4 gave none.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(OutputTest, CaptureSettingsGoToTheProfile)
{
    // The profile is the test process's own: what this test writes goes back afterwards.
    CVistrelDoc before;
    // Values are chosen to show how they are stored. The gamma is kept in hundredths, so 10.0
    // becomes 1000, and the font size loses its fraction, so 11.7 becomes 11.
    doc->DGamma = 10.0;
    doc->FontSize = 11.7;
    doc->JpegQuality = 77;
    doc->ClipboardAsDib = 0;
    doc->Resize3Percent = 33;
    doc->UndoLevels = 3;
    doc->WriteCaptureSettings();
    const CProfile& profile = AfxGetAppProfile();
    EXPECT_EQ(profile.GetProfileInt(u"Settings", u"DGamma", 0), 1000u);
    EXPECT_EQ(profile.GetProfileInt(u"Font", u"Size", 0), 11u);
    EXPECT_EQ(profile.GetProfileInt(u"Settings", u"JPG", 0), 77u);
    EXPECT_EQ(profile.GetProfileInt(u"Settings", u"Dib", 1), 0u);
    EXPECT_EQ(profile.GetProfileInt(u"Resize", u"Percent3", 0), 33u);
    // The default of 99 comes back, which shows that the key was not written although UndoLevels
    // was set to 3.
    EXPECT_EQ(profile.GetProfileInt(u"Settings", u"Undo", 99), 99u);  // not an after-capture setting
    EXPECT_EQ(profile.GetProfileString(u"Font", u"Name"), CString(u"Arial"));
    // A new document reads back what was written.
    CVistrelDoc next;
    EXPECT_EQ(next.JpegQuality, 77);
    EXPECT_EQ(next.Resize3Percent, 33);
    // `before` was made ahead of the changes and so still holds the settings as they were; writing
    // them undoes this test's.
    before.WriteCaptureSettings();
}

TEST(DocumentApplication, SavedCapturesGoNewestFirstAndTexturesAreCountedThere)
{
    DocumentApplicationDouble application;
    application.textures = 3;
    CVistrelDoc doc;
    // The document adds to the application's list, and each capture goes to the head, so the
    // second one is found first.
    doc.AddRecentCapture(u"/pictures/first.png");
    doc.AddRecentCapture(u"/pictures/second.png");
    ASSERT_EQ(application.recent.GetCount(), 2);
    EXPECT_EQ(application.recent.GetHead(), CString(u"/pictures/second.png"));
    EXPECT_EQ(doc.GetTextureCount(), 3);
}

}  // namespace vistrel_doc_output_test
