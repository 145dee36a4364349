#pragma once
// A PDF 1.4 file in which every page shows one JPEG file, embedded unchanged
// with the DCT filter, scaled to fit the page inside its margins and centred,
// followed by document information, an XMP metadata stream, the catalog, the
// page tree, the cross-reference table and the trailer. The texts are built
// in memory first; the JPEG bytes are read once to measure each picture and
// once more while the file is written.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

constexpr int kPdfMostPages = 15256;

struct PdfPage {
    long long fileSize = 0;
    int width = 0;
    int height = 0;
    int objectNumber = 0;   // of its page object
    std::string imageText;  // the image object up to its JPEG bytes
    std::string trailerText;  // the end of the image object and the page's other four objects
    std::string path;       // the JPEG file, UTF-8
};

struct PdfDocument {
    std::vector<PdfPage> pages;
    std::string header;
    std::string tail;
    std::vector<std::string> xref;  // one 20-character entry per object number
    int pageWidth = 0;               // points
    int pageHeight = 0;
    double margin = 0;               // inches
    double usableWidth = 0;          // points
    double usableHeight = 0;
    int nextObject = 2;              // object 1 is the page tree
    long long offset = 0;            // of the file being described
    int imageCounter = 0;
};

// What the page measure finds in a JPEG file's bytes.
struct JpegPageMeasure {
    int width = 0;
    int height = 0;
    int components = 0;
    double dpiX = 300;
    double dpiY = 300;
};

// Measures a JPEG file held in memory: the resolution from its JFIF header
// (300 dpi when it gives none or 0) and the size from its first start of
// frame. False for anything that is not a JPEG or ends before its frame.
bool MeasureJpegPage(const uint8_t* data, size_t size, JpegPageMeasure& measure);

// pageWidth, pageHeight, margin: inches; orientation 1 portrait, 2 landscape,
// anything else automatic. Pages that cannot be read are left out. True when
// the file was written; false, and the target as it was, when the date
// cannot be formatted, the file cannot be made, or a page cannot be read
// again while writing.
bool WriteJpegPagesPdf(const std::string& outputPath, const std::vector<std::string>& pagePaths, double pageWidth,
                       double pageHeight, double margin, int orientation);

PdfDocument BeginPdfDocument(double pageWidth, double pageHeight, double margin);
bool AddJpegFilePage(const std::string& path, PdfDocument& document, int orientation);
void AddJpegImagePage(PdfDocument& document, int width, int height, long long fileSize, bool colour,
                      int orientation, double dpiX, double dpiY, const std::string& path);
// date: "YYYY-MM-DDTHH:MM:SS+HH:MM". Answers the size of the whole file.
long long FinishPdfDocument(PdfDocument& document, const std::string& date, const std::string& title,
                            const std::string& author, const std::string& keywords, const std::string& subject,
                            const std::string& creator);
// Writes the file through a new file that replaces the target once complete.
bool WritePdfFile(PdfDocument& document, const std::string& outputPath);
// The local time as "YYYY-MM-DDTHH:MM:SS+HH:MM"; empty when it cannot be formatted.
std::string PdfLocalDate(time_t now);
