// The EPS writer: a small prolog of its own, then one compound path per run
// of a colour, in CMYK, with the y axis turned upwards.

#include "exchange/VectorExport.h"
#include "exchange/VectorPaths.h"

#include <algorithm>
#include <ctime>

namespace {

const char* const kProlog[] = {
    "%%DocumentData: Clean7Bit",
    "%%EndComments",
    "%%BeginProlog",
    "/bd { bind def } bind def",
    "/incompound false def",
    "/m { moveto } bd",
    "/l { lineto } bd",
    "/c { curveto } bd",
    "/F { incompound not {fill} if } bd",
    "/f { closepath F } bd",
    "/S { stroke } bd",
    "/*u { /incompound true def } bd",
    "/*U { /incompound false def f} bd",
    "/k { setcmykcolor } bd",
    "/K { k } bd",
    "%%EndProlog",
    "%%BeginSetup",
    "%%EndSetup",
};

// The current local time as ctime writes it, without its line feed.
std::string CreationDate()
{
    const time_t now = time(nullptr);
    char text[32] = {};
    if (!ctime_r(&now, text))
        return {};
    std::string date(text);
    if (!date.empty() && date.back() == '\n')
        date.pop_back();
    return date;
}

// A comment line ends at the first line break: a file name's control
// characters would otherwise start PostScript lines of their own.
std::string CommentText(const CString& text)
{
    std::string bytes = text.ToWindows1252();
    std::replace_if(bytes.begin(), bytes.end(), [](char c) { return BYTE(c) < 0x20; }, '?');
    return bytes;
}

void WritePoint(CVectorOutput& out, const VectorPoint& p)
{
    out.Text(FormatSixth(p.x)).Text(FormatSixth(p.y));
}

} // namespace

int CVectorExport::WriteEpsProlog(CVectorOutput& out, const CString& title, int left, int top, int right, int bottom)
{
    out.Line("%!PS-Adobe-3.0 EPSF-3.0");
    out.Line("%%Creator: Adobe Illustrator by Pentavo Zen");
    out.Text("%%Title: ").Line(CommentText(title));
    out.Text("%%CreationDate: ").Line(CreationDate());
    out.Text("%%BoundingBox: ").Int(left).Text(" ").Int(top).Text(" ").Int(right).Text(" ").Int(bottom).Line();
    for (const char* line : kProlog)
        out.Line(line);
    return 0;
}

void CVectorExport::WriteEpsPaths(CVectorOutput& out)
{
    const ExportPathList& paths = *m_paths;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const CPolynome& path = *paths[i];
        if (StartsRun(paths, i)) {
            if (i > 0)
                out.Line("*U");
            const int r = GetRValue(path.exportColor), g = GetGValue(path.exportColor), b = GetBValue(path.exportColor);
            const int black = std::min({255 - r, 255 - g, 255 - b});
            out.Fixed((255 - r - black) / 255.0, 3).Text(" ").Fixed((255 - g - black) / 255.0, 3).Text(" ");
            out.Fixed((255 - b - black) / 255.0, 3).Text(" ").Fixed(black / 255.0, 3).Text(" ");
            out.Line(path.open ? "K" : "k");
            out.Line("*u");
        }
        ForEachPaintStep(path, [&](const VectorStep& step) { WriteFlippedStep(out, step, WritePoint); });
        out.Line(path.open ? "S" : "f");
    }
    out.Line("*U");
}

void CVectorExport::WriteEps(CVectorOutput& out, const CString& title, int left, int top, int width, int height)
{
    if (WriteEpsProlog(out, title, left, top, width, height) != 0)
        return;
    m_canvasHeight = float(height);
    WriteEpsPaths(out);
    out.Line("%%Trailer");
    out.Line("%%EOF");
}
