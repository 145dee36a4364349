// The PDF 1.2 writer: one page, one content stream, one paint per run of a
// colour. The objects before the content have fixed sizes, so the
// cross-reference offsets are computed rather than measured.

#include "exchange/VectorExport.h"
#include "exchange/VectorPaths.h"

namespace {

// The strings stop inside object 4, whose dictionary stays open for the media box line and
// kPageEnd. The fixed offsets 92, 150 and 225 in WritePdfTail and kObject5Base count these bytes
// with one byte per line end, so changing a single character here means recomputing them.
const char* const kCatalogToPage[] = {
    "%PDF-1.2",
    "1 0 obj",
    "   << /Type /Catalog",
    "      /Outlines 2 0 R",
    "      /Pages 3 0 R",
    "   >>",
    "endobj",
    "2 0 obj",
    "   << /Type /Outlines",
    "      /Count 0",
    "   >>",
    "endobj",
    "3 0 obj",
    "   << /Type /Pages",
    "      /Kids [4 0 R]",
    "      /Count 1",
    "   >>",
    "endobj",
    "4 0 obj",
    "   << /Type /Page",
    "      /Parent 3 0 R",
};

const char* const kPageEnd[] = {
    "      /Contents 5 0 R",
    "      /Resources << /ProcSet 6 0 R >>",
    "   >>",
    "endobj",
};

// The bytes before object 5 besides the media box's numbers.
constexpr long long kObject5Base = 366;

void WritePoint(CVectorOutput& out, const VectorPoint& p)
{
    out.Fixed(p.x, 3).Text(" ").Fixed(p.y, 3).Text(" ");
}

void WriteXrefEntry(CVectorOutput& out, long long offset)
{
    std::string digits = std::to_string(offset);
    // A cross-reference entry is exactly 20 bytes: ten digits, nine characters of suffix and the
    // line end. Offset 374 becomes 0000000374; the space after the "n" belongs to the count.
    if (digits.size() < 10)
        digits.insert(0, 10 - digits.size(), '0');
    out.Text(digits).Line(" 00000 n ");
}

} // namespace

int CVectorExport::WritePdfHead(CVectorOutput& out, const CString&, int left, int top, int right, int bottom)
{
    for (const char* line : kCatalogToPage)
        out.Line(line);
    out.Text("      /MediaBox [").Int(left).Text(" ").Int(top).Text(" ").Int(right).Text(" ").Int(bottom).Line("]");
    for (const char* line : kPageEnd)
        out.Line(line);
    return 0;
}

void CVectorExport::WritePdfContentBody(CVectorOutput& out) const
{
    const ExportPathList& paths = *m_paths;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const CPolynome& path = *paths[i];
        if (StartsRun(paths, i)) {
            // The finished run is painted before the colour changes, because PDF allows no colour
            // operator between building a path and painting it. The previous path decides between
            // stroke and fill, not the new one.
            if (i > 0)
                out.Line(paths[i - 1]->open ? "S" : "f");
            const COLORREF c = path.exportColor;
            // Channels go from 0..255 to 0..1, so 128 is written as about 0.502. "RG" sets the
            // stroke colour, "rg" the fill colour.
            out.Fixed(GetRValue(c) / 255.0, 3).Text(" ").Fixed(GetGValue(c) / 255.0, 3).Text(" ");
            out.Fixed(GetBValue(c) / 255.0, 3).Text(" ").Line(path.open ? "RG" : "rg");
        }
        ForEachPaintStep(path, [&](const VectorStep& step) { WriteFlippedStep(out, step, WritePoint); });
    }
    // A paint operator needs a path: "h" after one, or a paint of an empty
    // page, is a syntax error to a reader.
    if (paths.GetSize() > 0)
        out.Line(paths[paths.GetSize() - 1]->open ? "S" : "f");
}

void CVectorExport::WritePdfContent(CVectorOutput& out, long long& length)
{
    // Measured first, so that the length can precede the stream.
    CVectorOutput none;
    // Both passes must write identical bytes: this count becomes /Length and also moves the
    // offsets in WritePdfTail.
    WritePdfContentBody(none);
    length = (long long)none.Count();
    out.Line("5 0 obj");
    out.Text("   << /Length ").Int(length).Line(" >>");
    out.Line("stream");
    WritePdfContentBody(out);
    out.Line("endstream");
    out.Line("endobj");
}

void CVectorExport::WritePdfTail(CVectorOutput& out, long long length, int left, int top, int right, int bottom)
{
    // A media box of 0 0 400 300 adds 1+1+3+3 digits, which puts object 5 at 374.
    const long long object5 =
        kObject5Base + DecimalWidth(left) + DecimalWidth(top) + DecimalWidth(right) + DecimalWidth(bottom);
    // The 50 bytes are object 5's fixed text around the length's digits and the content. With
    // object 5 at 374 and 1000 bytes of content, object 6 starts at 374+50+4+1000 = 1428.
    const long long object6 = object5 + 50 + DecimalWidth(length) + length;
    // Object 6 takes 25 bytes, so the table follows directly at 1453 in that example.
    const long long xref = object6 + 25;
    for (const char* line : {"6 0 obj", "   [/PDF]", "endobj", "xref", "0 7", "0000000000 65535 f ",
                             "0000000009 00000 n ", "0000000092 00000 n ", "0000000150 00000 n ",
                             "0000000225 00000 n "})
        out.Line(line);
    WriteXrefEntry(out, object5);
    WriteXrefEntry(out, object6);
    for (const char* line : {"trailer", "   << /Size 7", "      /Root 1 0 R", "   >>", "startxref"})
        out.Line(line);
    out.Int(xref).Line();
    out.Line("%%EOF");
}

void CVectorExport::WritePdf(CVectorOutput& out, const CString& title, int left, int top, int width, int height)
{
    // Set ahead of the measuring and the writing pass, so that both work with one height.
    m_canvasHeight = float(height);
    if (WritePdfHead(out, title, left, top, width, height) != 0)
        return;
    long long length = 0;
    WritePdfContent(out, length);
    WritePdfTail(out, length, left, top, width, height);
}
