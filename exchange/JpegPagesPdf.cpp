/*
 * Describes a PDF completely in memory, then writes it in one pass. BeginPdfDocument starts the
 * header and the running offset, the page calls append five objects per picture, FinishPdfDocument
 * adds the closing objects and the cross-reference table, and WritePdfFile puts it all out with
 * the JPEG bytes in between; the steps must run in that order. They share the PdfDocument, whose
 * offset has to grow by exactly the bytes that will be written, because the cross-reference
 * entries are taken from it long before the file exists.
 */
#include "exchange/JpegPagesPdf.h"

#include "exchange/VectorOutput.h"
#include "platform/framework/Log.h"
#include "platform/framework/ReplacementFile.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

const char kProducer[] = "Vistrel";

// High byte first, as JPEG stores its numbers: 0x01 0x2C gives 300.
unsigned BigEndian16(const uint8_t* p) { return unsigned(p[0]) << 8 | p[1]; }

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it gets a copy and the original is left for
    // the real pass.
    va_list copy;
    va_copy(copy, args);
    const int size = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size_t(std::max(size, 0)), '\0');
    // The size passed includes the terminating zero, which lands on the string's own terminator. A
    // formatting error leaves the text empty.
    if (size > 0) vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

// The cross-reference entry of an object at the running offset; the offset
// then grows by the object's text.
void AddObject(PdfDocument& document, const std::string& text)
{
    // An entry's place in xref is its object number, so objects must be added in number order.
    // Each entry has to be exactly 20 bytes, as PDF readers find entries by multiplication.
    document.xref.push_back(Format("%010lld 00000 n \n", document.offset));
    document.offset += (long long)text.size();
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rb"), fclose);
    if (!file) {
        VsLog(VsLogLevel::Warning, "Can't open file '%s'. Aborted.", path.c_str());
        return false;
    }
    bytes.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (bytes.size() + n > size_t(INT_MAX)) return false;  // its length would not fit the image object
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread gives 0 both at the end and on an error; only this test tells them apart. After a
    // false return, bytes may hold part of the file.
    return !ferror(file.get());
}

// The date's digits run together, then the zone as +HH'MM'.
std::string PdfDate(const std::string& date)
{
    std::string digits;
    for (size_t i = 0; i < 19 && i < date.size(); ++i)
        if (date[i] >= '0' && date[i] <= '9') digits += date[i];
    // In the 25-character form the zone starts at 19 and its minutes at 23, so +02:00 becomes
    // +02'00'. A shorter date yields its digits alone.
    if (date.size() >= 25) digits += date.substr(19, 3) + "'" + date.substr(23, 2) + "'";
    return digits;
}

} // namespace

// Reads the density, then hops from segment to segment until a start of frame gives the size.
// Bounds are tested before each read, so a truncated file ends in false.
bool MeasureJpegPage(const uint8_t* data, size_t size, JpegPageMeasure& measure)
{
    if (!data || size < 6 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return false;
    measure = JpegPageMeasure();
    // In a JFIF header directly after the start marker, byte 13 is the density unit and bytes 14
    // to 17 are the two densities. Other units leave the 300 dpi default.
    if (size >= 18) {
        const unsigned x = BigEndian16(data + 14), y = BigEndian16(data + 16);
        if (data[13] == 1) measure.dpiX = x, measure.dpiY = y;
        // Unit 2 is dots per centimetre: 118 becomes 299.72 dpi.
        if (data[13] == 2) measure.dpiX = x * 2.54, measure.dpiY = y * 2.54;
        // A density of 0 cannot size a page: it is taken as unstated.
        if (measure.dpiX <= 0 || measure.dpiY <= 0) measure.dpiX = measure.dpiY = 300;
    }
    // Here p stands on a segment's length field, two bytes past its marker. The opening test for 6
    // bytes covers this first read.
    size_t p = 4, length = BigEndian16(data + 4);
    for (;;) {
        // The length counts its own two bytes but not the marker, so adding it to p lands on the
        // next marker.
        const size_t marker = p + length;
        if (marker + 1 >= size || data[marker] != 0xFF) return false;
        const uint8_t code = data[marker + 1];
        // Baseline, extended sequential and progressive frames. Another kind of segment is skipped
        // by its length.
        if (code == 0xC0 || code == 0xC1 || code == 0xC2) {
            if (marker + 10 > size) return false;
            // The frame stores its height before its width, after the marker, the length and one
            // precision byte.
            measure.height = int(BigEndian16(data + marker + 5));
            measure.width = int(BigEndian16(data + marker + 7));
            measure.components = data[marker + 9];
            return measure.width > 0 && measure.height > 0;
        }
        p = marker + 2;
        if (p + 2 > size) return false;
        length = BigEndian16(data + p);
        if (length < 2) return false;  // a segment counts its own length field: the walk would stand still
    }
}

PdfDocument BeginPdfDocument(double pageWidth, double pageHeight, double margin)
{
    PdfDocument document;
    // Inches become whole points: 8.27 inches is 595.44, cut to 595.
    document.pageWidth = TruncateToInt32(pageWidth * 72);
    document.pageHeight = TruncateToInt32(pageHeight * 72);
    document.margin = margin;
    // The margin comes off both sides: 8.5 inches with a margin of 0.5 leaves 612 − 72 = 540
    // points.
    document.usableWidth = document.pageWidth - margin * 2 * 72;
    document.usableHeight = document.pageHeight - margin * 2 * 72;
    // Object 0, the head of the free list that a cross-reference table must begin with.
    document.xref.push_back("0000000000 65535 f \n");
    // The bytes above 127 in the second line, a PDF comment, lead transfer tools to treat the file
    // as binary.
    document.header = std::string("%PDF-1.4\n%\xFF") + kProducer + "\xFF\n";
    document.offset = (long long)document.header.size();
    return document;
}

// The bytes serve only for measuring and are released on return. The page keeps the path and size,
// and WritePdfFile reads the file again. On false the document is unchanged.
bool AddJpegFilePage(const std::string& path, PdfDocument& document, int orientation)
{
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, bytes)) return false;
    JpegPageMeasure measure;
    if (!MeasureJpegPage(bytes.data(), bytes.size(), measure)) {
        VsLog(VsLogLevel::Warning, "Can't obtain image dimension from '%s'. Aborted.", path.c_str());
        return false;
    }
    printf("Adding %s (%dx%d, %sx%s dpi)\n", path.c_str(), measure.width, measure.height,
           FormatFixed(measure.dpiX, 0).c_str(), FormatFixed(measure.dpiY, 0).c_str());
    AddJpegImagePage(document, measure.width, measure.height, (long long)bytes.size(), measure.components == 3,
                     orientation, measure.dpiX, measure.dpiY, path);
    return true;
}

void AddJpegImagePage(PdfDocument& document, int width, int height, long long fileSize, bool colour,
                      int orientation, double dpiX, double dpiY, const std::string& path)
{
    // Returns before an offset or object number has moved, so the document stays consistent
    // without the page.
    if (int(document.pages.size()) >= kPdfMostPages) return;
    PdfPage page;
    page.fileSize = fileSize;
    page.width = width;
    page.height = height;
    page.path = path;
    // A page takes five numbers: n the image, n + 1 the page, n + 2 its contents, n + 3 their
    // length, n + 4 the resources. The first page has 2 to 6, the second 7 to 11.
    const int n = document.nextObject;
    page.objectNumber = n + 1;

    page.imageText = Format("\n%d 0 obj\n<</Type/XObject/Subtype/Image/Filter/DCTDecode/BitsPerComponent 8/ColorSpace/"
                            "%s/Width %d/Height %d/Length %lld>>\nstream\n",
                            n, colour ? "DeviceRGB" : "DeviceGray", width, height, fileSize);
    document.offset += 1;  // the entry points at the number, after the opening line feed
    AddObject(document, page.imageText.substr(1));
    // The JPEG bytes are not in memory, yet they will stand between imageText and trailerText, so
    // they are counted here.
    document.offset += fileSize;

    // Only the ratio of these sizes matters, as both are replaced below. Dividing by each axis's
    // own dpi keeps pictures with unequal densities in proportion.
    double w = width * 72.0 / dpiX, h = height * 72.0 / dpiY;
    const double aspect = w / h;
    // In automatic mode a square picture counts as portrait.
    const bool portrait = orientation == 1 || (orientation != 2 && h >= w);
    const double boxW = portrait ? document.usableWidth : document.usableHeight;
    const double boxH = portrait ? document.usableHeight : document.usableWidth;
    const double mediaW = portrait ? document.pageWidth : document.pageHeight;
    const double mediaH = portrait ? document.pageHeight : document.pageWidth;
    // When the box is relatively wider than the picture, the height is the limit; otherwise the
    // width is. A 540 × 720 box has ratio 0.75, so a picture of aspect 1.5 becomes 540 × 360.
    if (boxW / boxH > aspect) {
        w = boxH * aspect;
        h = boxH;
    } else {
        w = boxW;
        h = boxW / aspect;
    }

    std::string trailer = "\nendstream\nendobj\n";
    // This closes the image object already entered, so it moves the offset without an entry of its
    // own.
    document.offset += (long long)trailer.size();
    const std::string pageObject =
        Format("%d 0 obj\n<</Type/Page/Parent 1 0 R/MediaBox[0 0 %s %s]/Contents %d 0 R/Resources %d 0 R>>\nendobj\n",
               n + 1, FormatFixed(mediaW, 2).c_str(), FormatFixed(mediaH, 2).c_str(), n + 2, n + 4);
    // PDF draws an image into a unit square. The second matrix stretches that to w by h, and the
    // first moves it by half the spare space so that it is centred on the page.
    const std::string content = Format("q\n1 0 0 1 %s %s cm\n%s 0 0 %s 0 0 cm\n/I%d Do\nQ\n",
                                       FormatFixed((mediaW - w) / 2, 2).c_str(), FormatFixed((mediaH - h) / 2, 2).c_str(),
                                       FormatFixed(w, 2).c_str(), FormatFixed(h, 2).c_str(), document.imageCounter);
    const std::string contents =
        Format("%d 0 obj\n<</Length %d 0 R>>stream\n%sendstream\nendobj\n", n + 2, n + 3, content.c_str());
    const std::string length = Format("%d 0 obj\n%zu\nendobj\n", n + 3, content.size());
    // The name /I with the counter must match the one drawn in the content stream, and it is tied
    // here to image object n.
    const std::string resources = Format("%d 0 obj\n<</ProcSet[/PDF/%s]/XObject<</I%d %d 0 R>>>>\nendobj\n", n + 4,
                                         colour ? "ImageC" : "ImageB", document.imageCounter, n);
    // Runs in object-number order, n + 1 to n + 4, as the places in xref require.
    for (const std::string* text : {&pageObject, &contents, &length, &resources}) {
        AddObject(document, *text);
        trailer += *text;
    }
    page.trailerText = trailer;
    document.nextObject += 5;
    document.imageCounter += 1;
    document.pages.push_back(std::move(page));
}

// Call it once, after the last page: it takes the next three object numbers and adds entries to
// xref, so a second call would spoil the numbering.
long long FinishPdfDocument(PdfDocument& document, const std::string& date, const std::string& title,
                            const std::string& author, const std::string& keywords, const std::string& subject,
                            const std::string& creator)
{
    const int m = document.nextObject;
    const std::string producer = std::string(kProducer) + " Orvanta";
    const std::string xmp =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "<dc:title>" + title + "</dc:title>\n"
        "<dc:subject>" + subject + "</dc:subject>\n"
        "<dc:creator>" + creator + "</dc:creator>\n"
        "<dc:date>" + date + "</dc:date>\n"
        "</rdf:Description>\n"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
        "<xmp:CreateDate>" + date + "</xmp:CreateDate>\n"
        "<xmp:CreatorTool>" + creator + "</xmp:CreatorTool>\n"
        "<xmp:MetadataDate>" + date + "</xmp:MetadataDate>\n"
        "</rdf:Description>\n"
        "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        "<pdf:Keywords>" + keywords + "</pdf:Keywords>\n"
        "<pdf:PDFVersion>1.4</pdf:PDFVersion>\n"
        "<pdf:Producer>" + producer + "</pdf:Producer>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"r\"?>\n";
    const std::string metadata = Format("%d 0 obj\n<</Type/Metadata /Subtype/XML /Length %zu>>\nstream\n%sendstream\nendobj\n",
                                        m, xmp.size(), xmp.c_str());
    const std::string pdfDate = PdfDate(date);
    const std::string information =
        Format("%d 0 obj\n<<\n/Title (%s)\n/Author (%s)\n/Keywords (%s)\n/Subject (%s)\n/Producer (%s)\n/Creator (%s)\n"
               "/CreationDate (D:%s)\n/ModDate (D:%s)\n>>\nendobj\n",
               m + 1, title.c_str(), author.c_str(), keywords.c_str(), subject.c_str(), producer.c_str(),
               creator.c_str(), pdfDate.c_str(), pdfDate.c_str());
    const std::string catalog = Format("%d 0 obj\n<</Type/Catalog /Pages 1 0 R /Metadata %d 0 R>>\nendobj\n", m + 2, m);
    std::string kids;
    for (const PdfPage& page : document.pages) kids += Format("%d 0 R ", page.objectNumber);
    // Drops the space after the last reference; with no pages the list stays empty.
    if (!kids.empty()) kids.pop_back();
    const std::string pageTree =
        Format("1 0 obj\n<</Type/Pages /Kids [%s] /Count %zu>>\nendobj\n", kids.c_str(), document.pages.size());

    std::string tail;
    for (const std::string* text : {&metadata, &information, &catalog}) {
        AddObject(document, *text);
        tail += *text;
    }
    // The page tree is object 1 though it comes last.
    document.xref.insert(document.xref.begin() + 1, Format("%010lld 00000 n \n", document.offset));
    document.offset += (long long)pageTree.size();
    tail += pageTree;

    // Taken after the page tree is counted, so that startxref points at the word xref.
    const long long xrefOffset = document.offset;
    // Counts objects 0 to m + 2. With one page m is 7 and the count 10: the free entry, the page
    // tree, five page objects and three closing ones.
    tail += Format("xref\n0 %d\n", m + 3);
    for (const std::string& entry : document.xref) tail += entry;
    tail += Format("trailer\n<</Root %d 0 R /Info %d 0 R /Size %d>>\n", m + 2, m + 1, m + 3);
    tail += Format("startxref\n%lld\n%%%%EOF\n", xrefOffset);
    document.tail = std::move(tail);
    // The same pieces that WritePdfFile puts out, so the sum is the length of the finished file.
    long long total = (long long)(document.header.size() + document.tail.size());
    for (const PdfPage& page : document.pages)
        total += (long long)(page.imageText.size() + page.trailerText.size()) + page.fileSize;
    return total;
}

// Each early return skips Commit, which is reached only when the last piece has been written.
bool WritePdfFile(PdfDocument& document, const std::string& outputPath)
{
    CReplacementFile target(outputPath);
    FILE* file = target.Open();
    if (!file) return false;
    auto put = [file](const std::string& text) { return fwrite(text.data(), 1, text.size(), file) == text.size(); };
    if (!put(document.header)) return false;
    std::vector<uint8_t> bytes;
    for (const PdfPage& page : document.pages) {
        // A page that changed or went since it was measured would break the
        // lengths and offsets already written down: nothing is put in place.
        if (!put(page.imageText) || !ReadWhole(page.path, bytes) || (long long)bytes.size() != page.fileSize ||
            fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || !put(page.trailerText))
            return false;
    }
    return put(document.tail) && target.Commit();
}

std::string PdfLocalDate(time_t now)
{
    struct tm parts;
    char text[64] = "";
    if (localtime_r(&now, &parts) && strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &parts) > 0) {
        std::string date = text;
        // strftime gives the zone as +0200; a colon at position 22 makes it +02:00 and brings the
        // text to the 25 characters PdfDate needs for the zone.
        if (date.size() >= 24 && (date[19] == '+' || date[19] == '-')) date.insert(22, ":");
        return date;
    }
    // If the local time cannot be had, UTC with a fixed zone takes its place.
    if (gmtime_r(&now, &parts) && strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &parts) > 0) return text;
    return std::string();
}

bool WriteJpegPagesPdf(const std::string& outputPath, const std::vector<std::string>& pagePaths, double pageWidth,
                       double pageHeight, double margin, int orientation)
{
    PdfDocument document = BeginPdfDocument(pageWidth, pageHeight, margin);
    // The result is ignored on purpose of the flow: an unreadable picture is left out and the rest
    // go on. If none can be read, a document without pages is still written.
    for (const std::string& path : pagePaths) AddJpegFilePage(path, document, orientation);
    const std::string date = PdfLocalDate(time(nullptr));
    if (date.empty()) {
        VsLog(VsLogLevel::Error, "strftime failed");
        return false;
    }
    const long long size = FinishPdfDocument(document, date, "", "me", "", "Generated from images", "Orvanta");
    printf("Generating PDF (%lld bytes) ...\n", size);
    if (!WritePdfFile(document, outputPath)) return false;
    printf("Done.\n");
    return true;
}
