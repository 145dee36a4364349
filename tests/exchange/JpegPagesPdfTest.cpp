// The PDF of JPEG pages: the page measure, the Letter example, the object
// numbers and offsets, the date, and what is skipped or refused.

#include "JpegPagesPdfFixtures.h"

#include "common/DecimalCommaLocale.h"
#include "exchange/JpegPagesPdf.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>

namespace jpeg_pages_pdf_test {

// Fixed so that the expected bytes do not depend on the clock or zone. The same text appears in
// two forms in the file: unchanged in the XMP metadata, and as D:20240131123456+01'00' in the
// information dictionary.
constexpr char kDate[] = "2024-01-31T12:34:56+01:00";

class JpegPagesPdf : public ::testing::Test {
protected:
    // The file of the pages with the pinned date; empty when writing failed.
    std::string Pdf(const std::vector<std::string>& pages, int orientation = 0)
    {
        PdfDocument document = BeginPdfDocument(8.5, 11, 0.5);
        // The result is dropped on purpose: a page that cannot be read is left out and the loop
        // goes on, which the test with the unreadable files relies on.
        for (const std::string& page : pages) AddJpegFilePage(page, document, orientation);
        // Finishing comes after the last page and before writing. It already returns the length of
        // the whole file, so the size compared below was worked out before any byte reached the
        // disk.
        const long long size =
            FinishPdfDocument(document, kDate, "", "me", "", "Generated from images", "Orvanta");
        if (!WritePdfFile(document, folder.Child("out.pdf"))) return std::string();
        const std::string bytes = folder.ReadFile("out.pdf");
        EXPECT_EQ(size, (long long)bytes.size());
        return bytes;
    }
    ScratchFolder folder;
};

// 600 × 400 pixels at 300 dpi are 144 × 96 points. The Letter page is turned to 792 × 612, and
// margins of 36 points leave 720 × 540. The smaller of 720 / 144 = 5 and 540 / 96 = 5.625 is the
// scale, which gives 720 × 480.
TEST_F(JpegPagesPdf, ALandscapePictureOnLetterIsFittedAndCentred)
{
    const std::string page = MakeJpegPage(folder, "p.jpg", 600, 400, 1, 300, 300);
    const std::string pdf = Pdf({page});
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
    EXPECT_NE(pdf.find("3 0 obj\n<</Type/Page/Parent 1 0 R/MediaBox[0 0 792.00 612.00]/Contents 4 0 R/Resources 6 0 R>>"),
              std::string::npos);
    // The first matrix moves the origin to the centred corner, (792 - 720) / 2 = 36 and (612 -
    // 480) / 2 = 66. The second stretches the unit square, in which PDF draws an image, to 720 ×
    // 480 points.
    EXPECT_NE(pdf.find("q\n1 0 0 1 36.00 66.00 cm\n720.00 0 0 480.00 0 0 cm\n/I0 Do\nQ\n"), std::string::npos);
    EXPECT_NE(pdf.find("2 0 obj\n<</Type/XObject/Subtype/Image/Filter/DCTDecode/BitsPerComponent 8/ColorSpace/"
                       "DeviceRGB/Width 600/Height 400/Length "),
              std::string::npos);
    EXPECT_NE(pdf.find("6 0 obj\n<</ProcSet[/PDF/ImageC]/XObject<</I0 2 0 R>>>>\nendobj\n"), std::string::npos);
    EXPECT_NE(pdf.find("1 0 obj\n<</Type/Pages /Kids [3 0 R] /Count 1>>\nendobj\n"), std::string::npos);
    EXPECT_NE(pdf.find("9 0 obj\n<</Type/Catalog /Pages 1 0 R /Metadata 7 0 R>>"), std::string::npos);
    EXPECT_NE(pdf.find("/CreationDate (D:20240131123456+01'00')"), std::string::npos);
    EXPECT_NE(pdf.find("<xmp:CreateDate>2024-01-31T12:34:56+01:00</xmp:CreateDate>"), std::string::npos);
    EXPECT_NE(pdf.find("trailer\n<</Root 9 0 R /Info 8 0 R /Size 10>>\n"), std::string::npos);

    // Every entry of the table points at its object's number.
    const size_t xref = pdf.rfind("xref\n0 10\n");
    // The heading "xref\n0 10\n" is 10 bytes long and each entry takes exactly 20, so the entry of
    // object n starts at xref + 10 + 20 n. Its first 10 digits are the offset.
    ASSERT_NE(xref, std::string::npos);
    EXPECT_NE(pdf.find("startxref\n" + std::to_string(xref) + "\n%%EOF\n"), std::string::npos);
    EXPECT_EQ(pdf.substr(xref + 10, 20), "0000000000 65535 f \n");
    for (int object = 1; object <= 9; ++object) {
        const size_t offset = std::stoul(pdf.substr(xref + 10 + size_t(object) * 20, 10));
        EXPECT_EQ(pdf.substr(offset, std::to_string(object).size() + 6), std::to_string(object) + " 0 obj")
            << object;
    }
    // The image's entry: one byte after the line feed that opens its text.
    const size_t image = std::stoul(pdf.substr(xref + 10 + 2 * 20, 10));
    EXPECT_EQ(pdf[image - 1], '\n');
    EXPECT_EQ(pdf[image], '2');
}

TEST_F(JpegPagesPdf, TheMeasureTakesDensitiesAndFramesAndSkipsWhatItCannotRead)
{
    const struct {
        int units, x, y;
        bool progressive;
        double dpiX, dpiY;
    } cases[] = {
        {0, 72, 72, false, 300, 300},   // no units: 300 dpi
        {1, 0, 0, false, 300, 300},     // a density of 0 cannot size a page
        {1, 150, 100, true, 150, 100},  // progressive frames are measured too
        {2, 100, 100, false, 254, 254}, // dots per centimetre
    };
    for (const auto& c : cases) {
        const std::string path = MakeJpegPage(folder, "m.jpg", 30, 20, c.units, c.x, c.y, c.progressive);
        const std::string bytes = folder.ReadFile("m.jpg");
        // Makes sure the writer really produced a progressive frame (marker FF C2), as otherwise
        // this row would only repeat the baseline case.
        if (c.progressive) {
            EXPECT_NE(bytes.find("\xFF\xC2"), std::string::npos);
        }
        JpegPageMeasure measure;
        ASSERT_TRUE(MeasureJpegPage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), measure));
        EXPECT_EQ(measure.width, 30);
        EXPECT_EQ(measure.height, 20);
        EXPECT_EQ(measure.components, 3);
        EXPECT_DOUBLE_EQ(measure.dpiX, c.dpiX);
        EXPECT_DOUBLE_EQ(measure.dpiY, c.dpiY);
        // Cut short anywhere before its frame, the file is refused, never read past.
        const size_t frame = bytes.find(c.progressive ? "\xFF\xC2" : "\xFF\xC0");
        // Marker, length, precision, height, width and component count fill 2 + 2 + 1 + 2 + 2 + 1
        // = 10 bytes. The longest piece tried, frame + 9 bytes, therefore still lacks the
        // component count. Each piece is copied to a vector of its own, so the rest of the picture
        // does not lie behind it.
        for (size_t cut = 0; cut < frame + 10; ++cut) {
            const std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
            EXPECT_FALSE(MeasureJpegPage(shortened.data(), shortened.size(), measure)) << cut;
        }
    }
}

TEST_F(JpegPagesPdf, PagesThatCannotBeReadAreLeftOutAndTheOthersFollow)
{
    folder.WriteFile("text.jpg", "not a picture at all");
    const std::string page = MakeJpegPage(folder, "p.jpg", 40, 60, 1, 72, 72);
    // One file is no JPEG and one does not exist; neither uses up an object number or an image
    // name. The good page is given twice and gets its own objects each time: the pages are 3 and
    // 8, and the second image is I1.
    const std::string pdf = Pdf({folder.Child("text.jpg"), folder.Child("gone.jpg"), page, page}, 1);
    EXPECT_NE(pdf.find("/Kids [3 0 R 8 0 R] /Count 2"), std::string::npos);
    // Portrait on its own: 40 × 60 points fitted to 540 × 720.
    EXPECT_NE(pdf.find("/MediaBox[0 0 612.00 792.00]"), std::string::npos);
    EXPECT_NE(pdf.find("/I1 Do"), std::string::npos);
}

// Adding a page from a file does not keep the picture's bytes, so writing needs the file again.
// When it is gone, writing fails and no partial PDF may remain.
TEST_F(JpegPagesPdf, APageThatChangedBeforeWritingLeavesNoFile)
{
    const std::string page = MakeJpegPage(folder, "p.jpg", 40, 60, 1, 72, 72);
    PdfDocument document = BeginPdfDocument(8.5, 11, 0.5);
    ASSERT_TRUE(AddJpegFilePage(page, document, 0));
    FinishPdfDocument(document, kDate, "", "me", "", "Generated from images", "Orvanta");
    std::remove(page.c_str());
    EXPECT_FALSE(WritePdfFile(document, folder.Child("out.pdf")));
    EXPECT_FALSE(std::filesystem::exists(folder.Child("out.pdf")));
}

TEST_F(JpegPagesPdf, Page15257IsIgnored)
{
    PdfDocument document = BeginPdfDocument(8.5, 11, 0.5);
    // One page more than the limit is offered. The last must change neither the page list nor the
    // numbering.
    for (int i = 0; i < kPdfMostPages + 1; ++i) AddJpegImagePage(document, 10, 10, 100, true, 0, 72, 72, "x");
    EXPECT_EQ(document.pages.size(), size_t(kPdfMostPages));
    // Number 1 belongs to the page tree, so pages start at 2 and take five numbers each. After one
    // page the next free number is 7, the metadata object of the Letter example.
    EXPECT_EQ(document.nextObject, 2 + 5 * kPdfMostPages);
}

TEST_F(JpegPagesPdf, TheLocalDateHasAColonInItsZoneAndNumbersKeepTheirPoint)
{
    const std::string date = PdfLocalDate(0);
    // The zone depends on the machine, so only the shape of the date is checked.
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)"))) << date;

    const std::string page = MakeJpegPage(folder, "p.jpg", 600, 400, 1, 300, 300);
    // With a decimal comma in force, numbers formatted through the C locale would come out as
    // 792,00 and break the PDF syntax. The locale is put back before the file is checked.
    DecimalCommaLocale german;
    ASSERT_TRUE(german.Set());
    EXPECT_TRUE(WriteJpegPagesPdf(folder.Child("l.pdf"), {page}, 8.5, 11, 0.5, 0));
    german.Restore();
    EXPECT_NE(folder.ReadFile("l.pdf").find("/MediaBox[0 0 792.00 612.00]"), std::string::npos);
    // The folder "missing" was never created, so the output cannot be opened and the call must
    // report failure.
    EXPECT_FALSE(WriteJpegPagesPdf(folder.Child("missing/l.pdf"), {page}, 8.5, 11, 0.5, 0));
}

}  // namespace jpeg_pages_pdf_test
