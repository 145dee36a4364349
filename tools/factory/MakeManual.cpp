// Writes the help manual "VistrelZEN.pdf" at build time from our own text
// (docs/manual/VistrelZEN.txt) and the pictures beside it, through our own
// small PDF writer: A4 pages of the standard Helvetica faces, measured with
// the metric-compatible face the desktop has, so the text is real text a
// reader can search and copy; pictures as compressed RGB images; one
// bookmark per chapter. Nothing in the file depends on the time or machine.
//
// The text: "= title", "# chapter", "## section", "- item",
// "![caption](picture.png)", and paragraphs of one line each.
//
// Usage: make_manual <manual text> <output pdf>

#include "platform/gdi/GdiApi.h"
#include "raster/ISImageEx.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A4 in points of 1/72 inch. PDF measures y upwards from the bottom of the page, so moving down
// the page means taking away from y.
constexpr double kPageWidth = 595.28, kPageHeight = 841.89;
// Text starts below 780 and may not go below 70, which leaves the strip under it free for the
// footer at 40.
constexpr double kMargin = 64, kTop = 780, kBottom = 70;
constexpr double kTextWidth = kPageWidth - 2 * kMargin;

// Advance widths in thousandths of the size, for characters 32..126, regular and bold.
struct Metrics {
    // The first index is 0 for regular and 1 for bold, the second the character less 32: 126 - 32
    // + 1 = 95 entries.
    double width[2][95] = {};
    // Gives the width in points: a character of 556 at size 10.5 counts 5.84. Bytes outside
    // 32..126 are measured as "?", the very sign Escape prints for them, so measured and printed
    // widths agree.
    double Measure(const std::string& text, int bold, double size) const
    {
        double w = 0;
        for (unsigned char c : text)
            w += width[bold][(c >= 32 && c < 127 ? c : '?') - 32];
        return w * size / 1000;
    }
};

// The faces are measured at a size of 1000, so the pixel widths that come back are already
// thousandths of the size and need no scaling.
Metrics MeasureFaces()
{
    Metrics m;
    HDC dc = CreateCompatibleDC(nullptr);
    for (int bold = 0; bold < 2; ++bold) {
        // The negative height asks for a character height of 1000; a positive one would mean the
        // cell height, with internal leading, and the widths would come out smaller.
        HFONT font = CreateFont(-1000, 0, 0, 0, bold ? FW_BOLD : 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
        HGDIOBJ old = SelectObject(dc, font);
        for (int c = 32; c < 127; ++c) {
            const char16_t ch = char16_t(c);
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, &ch, 1, &size);
            // A desktop without the face still gives a usable, if plain, layout.
            m.width[bold][c - 32] = size.cx > 0 ? size.cx : 556;
        }
        // The old font goes back before the delete, since a font must not be deleted while it is
        // selected into a device context.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
    return m;
}

struct Picture {
    int width = 0, height = 0;
    std::string deflated; // R, G, B rows, compressed
};

struct Page {
    std::string content;
    // Filled by Figure and turned by WritePdf into the page's resources. A picture drawn in the
    // content but not listed here could not be found by a reader.
    std::vector<int> pictures; // indexes into the document's pictures
};

struct Chapter {
    std::string title;
    // Counted from 1. While the text is laid out it counts body pages only; main raises it by one
    // when the cover goes in front.
    int page = 0;
};

// Brackets end a PDF string and a backslash starts an escape, so these get a backslash before
// them: "a(b)" becomes "a\(b\)". The text is taken byte by byte, so a UTF-8 letter of two bytes
// prints as two "?".
std::string Escape(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += char(c >= 32 && c < 127 ? c : '?');
    }
    return out;
}

// Fixed notation with two decimals, because PDF numbers may not have an exponent.
std::string Number(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// Keeps a pen height that falls from the top of the current page. The block methods move it and
// open pages as needed; Text and Rule draw at a given height on the last page, leave the pen alone
// and need a page to exist. The metrics are held by reference and must outlive the layout.
class Layout {
public:
    explicit Layout(const Metrics& metrics) : m_metrics(metrics) {}

    void NewPage()
    {
        m_pages.emplace_back();
        m_y = kTop;
    }
    // Opens a page if there is none yet or if the block would pass the bottom. A line of 14.7 at
    // 90 ends at 75.3 and stays; at 80 it would end at 65.3 and goes to a new page.
    void Need(double height)
    {
        if (m_pages.empty() || m_y - height < kBottom)
            NewPage();
    }
    void Text(double x, double y, const std::string& text, int bold, double size, double grey = 0)
    {
        // Colour and font are set anew for each piece of text, so nothing carries over from the
        // piece before. The names F1 and F2 must match the page resources in WritePdf.
        m_pages.back().content += Number(grey) + " g BT /F" + std::to_string(bold + 1) + " " + Number(size) +
                                  " Tf " + Number(x) + " " + Number(y) + " Td (" + Escape(text) + ") Tj ET\n";
    }
    void Rule(double y, double grey)
    {
        m_pages.back().content += Number(grey) + " G 0.6 w " + Number(kMargin) + " " + Number(y) + " m " +
                                  Number(kPageWidth - kMargin) + " " + Number(y) + " l S\n";
    }
    // Words wrapped into the width from x, then a space after.
    void Paragraph(const std::string& text, double x, int bold, double size, double after)
    {
        std::istringstream words(text);
        std::string word, line;
        const double leading = size * 1.4, width = kPageWidth - kMargin - x;
        // Room is asked for line by line, before the pen moves, so a long paragraph may run on
        // over a page break.
        auto flush = [&] {
            Need(leading);
            m_y -= leading;
            Text(x, m_y, line, bold, size);
            line.clear();
        };
        while (words >> word) {
            const std::string tried = line.empty() ? word : line + " " + word;
            // A line is closed only if it holds something. A single word wider than the column
            // therefore gets a line to itself, instead of an empty line before it.
            if (!line.empty() && m_metrics.Measure(tried, bold, size) > width)
                flush(), line = word;
            else
                line = tried;
        }
        if (!line.empty())
            flush();
        // Applied even when there were no words, so an empty paragraph is a plain vertical gap;
        // the cover uses it that way.
        m_y -= after;
    }
    void Chapter(const std::string& title)
    {
        NewPage();
        // Noted after the new page is added, so the number of pages is the chapter's own page,
        // counted from 1.
        m_chapters.push_back({title, int(m_pages.size())});
        m_y -= 26;
        Text(kMargin, m_y, title, 1, 24, 0.15);
        m_y -= 12;
        Rule(m_y, 0.6);
        m_y -= 16;
    }
    void Section(const std::string& title)
    {
        // Keeps a heading from standing alone at the foot of a page: a one-line heading takes 10 +
        // 18.9 + 4 = 32.9 of the 60, which leaves room for a line of text at 14.7.
        Need(60);
        m_y -= 10;
        Paragraph(title, kMargin, 1, 13.5, 4);
    }
    void Item(const std::string& text)
    {
        // The dash is drawn before the text, so the first line's 14.7 must be sure to fit here.
        // Otherwise Paragraph could open a new page and leave the dash behind.
        Need(16);
        // The same height that Paragraph will give its first line, size times 1.4 below the pen,
        // so the two stand on one line.
        Text(kMargin + 6, m_y - 10.5 * 1.4, "-", 0, 10.5);
        Paragraph(text, kMargin + 18, 0, 10.5, 1);
    }
    void Figure(int index, const Picture& picture, const std::string& caption)
    {
        // One pixel is one point until the picture is wider than the column; then it shrinks in
        // proportion. 1000 by 500 becomes 467.28 by 233.64.
        const double w = std::min(kTextWidth, double(picture.width)), h = w * picture.height / picture.width;
        // The 30 covers the gap of 4, one caption line of 12.6 and the space of 8 after it, so a
        // short caption stays with its picture.
        Need(h + 30);
        m_y -= h;
        // An image in PDF fills a unit square, which this matrix stretches to w by h with its
        // lower left corner at the pen. The q and Q keep the scaling away from what is drawn next.
        m_pages.back().content += "q " + Number(w) + " 0 0 " + Number(h) + " " + Number(kMargin) + " " +
                                  Number(m_y) + " cm /Im" + std::to_string(index) + " Do Q\n";
        m_pages.back().pictures.push_back(index);
        m_y -= 4;
        Paragraph(caption, kMargin, 0, 9, 8);
    }
    // A line of the contents: the title, its page number at the right edge.
    void Entry(const std::string& text, const std::string& number)
    {
        const double size = 11, leading = size * 1.5;
        Need(leading);
        m_y -= leading;
        Text(kMargin + 10, m_y, text, 0, size);
        Text(kPageWidth - kMargin - m_metrics.Measure(number, 0, size), m_y, number, 0, size);
    }
    std::vector<Page>& Pages() { return m_pages; }
    // Inside the class the plain name means the method Chapter, so the struct has to be named with
    // "::".
    std::vector<::Chapter>& Chapters() { return m_chapters; }

private:
    const Metrics& m_metrics;
    std::vector<Page> m_pages;
    std::vector<::Chapter> m_chapters;
    double m_y = kTop;
};

bool LoadPicture(const fs::path& path, Picture& picture)
{
    CISImageEx image;
    if (image.LoadFile(CString::FromUtf8(path.string())) != 0 || image.ConvertTo24() != 0)
        return false;
    picture.width = int(image.width);
    picture.height = int(image.height);
    // Three bytes a pixel with no padding between rows, which is the layout the image object in
    // WritePdf declares.
    const uLong size = uLong(image.width) * image.height * 3;
    uLongf bound = compressBound(size);
    picture.deflated.resize(bound);
    if (compress2(reinterpret_cast<Bytef*>(&picture.deflated[0]), &bound, image.GetBits(), size, 9) != Z_OK)
        return false;
    // compress2 took bound as the room available and left the real size in it. The string is cut
    // to that, since its length becomes the stream's /Length.
    picture.deflated.resize(bound);
    return true;
}

// The PDF objects: 1 catalog, 2 page tree, 3 and 4 fonts, 5 outline root,
// 6 information, then pictures, then per page its page and content objects,
// then one outline item per chapter.
std::string WritePdf(const std::string& title, Layout& layout, const std::vector<Picture>& pictures)
{
    std::vector<std::string> objects;
    auto& pages = layout.Pages();
    // References are written before the objects they point to, so the numbers are worked out ahead
    // and the push_back calls below must keep this order. With 2 pictures and 3 pages, pages start
    // at 9 and outlines at 15; page 2 is object 11 and its content 12.
    const int firstPicture = 7, firstPage = firstPicture + int(pictures.size());
    const int firstOutline = firstPage + 2 * int(pages.size());
    const auto& chapters = layout.Chapters();
    auto pageRef = [&](int page) { return std::to_string(firstPage + 2 * (page - 1)) + " 0 R"; };

    objects.push_back("<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /PageMode /UseOutlines >>");
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i)
        kids += pageRef(int(i + 1)) + " ";
    objects.push_back("<< /Type /Pages /Count " + std::to_string(pages.size()) + " /Kids [" + kids + "] >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    objects.push_back(chapters.empty() ? std::string("<< /Type /Outlines /Count 0 >>")
                                       : "<< /Type /Outlines /First " + std::to_string(firstOutline) + " 0 R /Last " +
                                             std::to_string(firstOutline + int(chapters.size()) - 1) +
                                             " 0 R /Count " + std::to_string(chapters.size()) + " >>");
    objects.push_back("<< /Title (" + Escape(title) + ") /Creator (Vistrel make_manual) >>");
    for (const Picture& p : pictures)
        objects.push_back("<< /Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                          std::to_string(p.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter "
                          "/FlateDecode /Length " + std::to_string(p.deflated.size()) + " >>\nstream\n" +
                          p.deflated + "\nendstream");
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string images;
        for (int index : pages[i].pictures)
            images += "/Im" + std::to_string(index) + " " + std::to_string(firstPicture + index) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kPageWidth) + " " +
                          Number(kPageHeight) + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> /XObject << " +
                          images + ">> >> /Contents " + std::to_string(firstPage + 2 * int(i) + 1) + " 0 R >>");
        // The content ends with a line break, as each drawing step adds one, so "endstream" starts
        // on its own line.
        objects.push_back("<< /Length " + std::to_string(pages[i].content.size()) + " >>\nstream\n" +
                          pages[i].content + "endstream");
    }
    for (size_t i = 0; i < chapters.size(); ++i) {
        // The destination is the top of the chapter's page; the final 0 leaves the reader's zoom
        // as it is.
        std::string item = "<< /Title (" + Escape(chapters[i].title) + ") /Parent 5 0 R /Dest [" +
                           pageRef(chapters[i].page) + " /XYZ 0 " + Number(kPageHeight) + " 0]";
        if (i > 0)
            item += " /Prev " + std::to_string(firstOutline + int(i) - 1) + " 0 R";
        if (i + 1 < chapters.size())
            item += " /Next " + std::to_string(firstOutline + int(i) + 1) + " 0 R";
        objects.push_back(item + " >>");
    }

    std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is added, so it is the position of the object's first byte, as
        // the cross-reference table needs.
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = file.size();
    // Entry 0 heads the list of free objects and is counted too, hence one more than the objects
    // written.
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[24];
        // An entry has to be exactly 20 bytes, including the space before the line break, because
        // readers find entries by multiplying.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        file += entry;
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manual <manual text> <output pdf>\n");
        return 2;
    }
    const fs::path source(argv[1]);
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "make_manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const Metrics metrics = MeasureFaces();
    Layout layout(metrics);
    std::vector<Picture> pictures;
    std::string title = "User's Guide";
    std::vector<std::string> intro;
    std::string line;
    bool inChapters = false;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line.rfind("= ", 0) == 0) {
            // Accepted anywhere in the text; if there are several, the last one wins for cover,
            // footers and file information.
            title = line.substr(2);
        } else if (line.rfind("# ", 0) == 0) {
            inChapters = true;
            layout.Chapter(line.substr(2));
        } else if (!inChapters) {
            // Before the first chapter all other lines go to the cover as plain paragraphs, even
            // those that look like a section or an item.
            intro.push_back(line);
        } else if (line.rfind("## ", 0) == 0) {
            layout.Section(line.substr(3));
        } else if (line.rfind("- ", 0) == 0) {
            layout.Item(line.substr(2));
        } else if (line.rfind("![", 0) == 0 && line.find("](") != std::string::npos && line.back() == ')') {
            // For "![Cap](a.png)" the split is at 5 and the length 13: the file name is the 13 - 5
            // - 3 = 5 characters from 7, the caption the 3 characters from 2.
            const size_t split = line.find("](");
            Picture picture;
            if (!LoadPicture(source.parent_path() / line.substr(split + 2, line.size() - split - 3), picture)) {
                std::fprintf(stderr, "make_manual: cannot read the picture in \"%s\"\n", line.c_str());
                return 1;
            }
            pictures.push_back(std::move(picture));
            // The picture was added just before, so its index is the last one, the same index that
            // WritePdf uses to number the image object.
            layout.Figure(int(pictures.size()) - 1, pictures.back(), line.substr(2, split - 2));
        } else {
            layout.Paragraph(line, kMargin, 0, 10.5, 6);
        }
    }

    // The cover: the title, the introduction and the contents with pages
    // (counted from the cover, which comes first).
    Layout cover(metrics);
    cover.NewPage();
    cover.Pages().back().content += "0.16 0.32 0.62 rg 0 " + Number(kPageHeight - 150) + " " +
                                    Number(kPageWidth) + " 150 re f\n";
    cover.Text(kMargin, kPageHeight - 95, title, 1, 28, 1);
    // Moves the pen from 780 to 670, below the coloured band, which ends at 691.89.
    cover.Paragraph("", kMargin, 0, 10, 110);
    for (const std::string& paragraph : intro)
        cover.Paragraph(paragraph, kMargin, 0, 11, 8);
    cover.Section("Contents");
    // The cover is not yet in front at this point, so one is added for the printed number. This
    // has to run before the loop that raises the chapters' own pages.
    for (const Chapter& chapter : layout.Chapters())
        cover.Entry(chapter.title, std::to_string(chapter.page + 1));
    // A reference, so the cover and the footers land in the pages that WritePdf later takes from
    // the layout.
    std::vector<Page>& body = layout.Pages();
    body.insert(body.begin(), cover.Pages().front());
    // Chapters moved one page on; their bookmarks follow.
    for (Chapter& chapter : layout.Chapters())
        ++chapter.page;
    // Starts at 1, so the cover gets no footer, and the first page after it is numbered 2, in step
    // with the contents.
    for (size_t i = 1; i < body.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // A throwaway layout, used only to have Text write the footer commands; its one page is
        // then added to the real one.
        Layout footer(metrics);
        footer.NewPage();
        footer.Text(kMargin, 40, title, 0, 8.5, 0.45);
        footer.Text(kPageWidth - kMargin - metrics.Measure(number, 0, 8.5), 40, number, 0, 8.5, 0.45);
        body[i].content += footer.Pages().back().content;
    }

    const std::string pdf = WritePdf(title, layout, pictures);
    const fs::path target(argv[2]);
    // Written under another name and renamed at the end, so a failed write does not leave a broken
    // manual under the target's name.
    const fs::path partial = target.string() + ".part";
    {
        // Binary, because the cross-reference table counts bytes and a changed line break would
        // shift each offset after it.
        std::ofstream out(partial, std::ios::binary);
        out.write(pdf.data(), std::streamsize(pdf.size()));
        // One check covers both a file that could not be opened and a write that failed, as either
        // leaves the stream in a failed state.
        if (!out) {
            std::fprintf(stderr, "make_manual: cannot write %s\n", partial.string().c_str());
            return 1;
        }
    }
    std::error_code error;
    // Runs after the block above has closed the file. With the error code given, a failed rename
    // is returned as exit code 1 and does not throw.
    fs::rename(partial, target, error);
    return error ? 1 : 0;
}
