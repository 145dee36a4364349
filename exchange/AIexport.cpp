/*
 * Turns a list of paths into PostScript text that opens with fixed comment lines, operator
 * definitions and setup, goes on with the drawing operators and ends with a trailer. Export stores
 * the list in m_paths and then produces the whole text inside the callback it gives to
 * WriteReplacingFile. WriteHeader comes first, since the operators WritePath emits are defined
 * there, and the trailer closes what the setup opened. WritePath reads the list from m_paths, so
 * it relies on Export having set it.
 */
#include "exchange/AIexport.h"

#include "objects/PolynomeWalk.h"

#include <algorithm>

namespace {

const char* const kHeadBeforeBox[] = {
    "%!PS-Adobe-3.0",
    "%%Creator: Adobe Illustrator(R) 8.0",
    "%%DocumentNeededResources: procset Adobe_level2_AI5 1.0 0",
    "%%+ procset Adobe_cmykcolor 1.1 0",
    "%%+ procset Adobe_customcolor 1.0 0",
    "%%+ procset Adobe_Illustrator_AI5 1.0 0",
};

// The last entry opens the prolog and the first entry of kSetup closes it, so kProlog has to be
// written between these two tables.
const char* const kHeadAfterBox[] = {
    "%%PageOrigin:0 0",
    "%AI5_FileFormat 3",
    "%AI3_ColorUsage: Color",
    "%%DocumentProcessColors: Cyan Magenta Yellow Black",
    "%%EndComments",
    "%%BeginProlog",
};

// The procedure sets the file calls on, in plain PostScript, so that a
// PostScript interpreter draws the page: a reader of the format skips the
// prolog and reads the operators for itself. Inside a compound path (*u to
// *U) the figures are painted once, at its end, by its last paint operator;
// XR chooses the fill rule (0 non-zero winding, 1 even-odd).
const char* const kProlog[] = {
    "%%BeginResource: procset Adobe_cmykcolor 1.1 0",
    "/Adobe_cmykcolor 2 dict dup begin /initialize {} def /terminate {} def end def",
    "%%EndResource",
    "%%BeginResource: procset Adobe_customcolor 1.0 0",
    "/Adobe_customcolor 2 dict dup begin /initialize {} def /terminate {} def end def",
    "%%EndResource",
    "%%BeginResource: procset Adobe_Illustrator_AI5 1.0 0",
    "/Adobe_Illustrator_AI5 40 dict dup begin",
    "/initialize { Adobe_Illustrator_AI5 begin } bind def",
    "/terminate { end } bind def",
    "/_fillColour [0 0 0] def /_strokeColour [0 0 0] def /_rule 0 def",
    "/_compound false def /_paint {} def",
    "/Lb { 10 { pop } repeat } bind def /Ln { pop } bind def /LB {} def /annotatepage {} def",
    "/m { moveto } bind def /l { lineto } bind def /c { curveto } bind def",
    "/w { setlinewidth } bind def /J { setlinecap } bind def /j { setlinejoin } bind def",
    "/Xa { 3 array astore /_fillColour exch def } bind def",
    "/XA { 3 array astore /_strokeColour exch def } bind def",
    "/XR { /_rule exch def } bind def",
    "/_fill { _fillColour aload pop setrgbcolor _rule 1 eq { eofill } { fill } ifelse } bind def",
    "/_stroke { _strokeColour aload pop setrgbcolor stroke } bind def",
    "/_do { _compound { /_paint exch def } { exec } ifelse } bind def",
    "/f { closepath { _fill } _do } bind def /F { { _fill } _do } bind def",
    "/s { closepath { _stroke } _do } bind def /S { { _stroke } _do } bind def",
    "/*u { /_compound true def } bind def",
    "/*U { /_compound false def _paint /_paint {} def newpath } bind def",
    "end def",
    "%%EndResource",
};

// The initialize call of Adobe_Illustrator_AI5 puts its dictionary on the stack, which makes the
// short operator names known to everything after it. Lb pops exactly ten operands, so the line
// that calls it must keep its ten numbers or the operand stack goes out of step.
const char* const kSetup[] = {
    "%%EndProlog",
    "%%BeginSetup",
    "Adobe_cmykcolor /initialize get exec",
    "Adobe_customcolor /initialize get exec",
    "Adobe_Illustrator_AI5 /initialize get exec",
    "%%EndSetup",
    "1 1 1 1 0 0 0 79 128 255 Lb",
    "(Layer_1_1) Ln",
};

// LB and annotatepage live in the Adobe_Illustrator_AI5 dictionary, so they must come before its
// terminate call, which takes that dictionary off the stack. The sets are closed in the reverse
// order of kSetup.
const char* const kTrailer[] = {
    "LB",
    "%%PageTrailer",
    "gsave annotatepage grestore showpage",
    "%%Trailer",
    "Adobe_Illustrator_AI5 /terminate get exec",
    "Adobe_customcolor /terminate get exec",
    "Adobe_cmykcolor /terminate get exec",
    "%%EOF",
};

// Ends a line whose label the caller has already put into the same output.
void WriteBox(CVectorOutput& out, int x0, int y0, int x1, int y1)
{
    out.Int(x0).Text(" ").Int(y0).Text(" ").Int(x1).Text(" ").Int(y1).Line();
}

} // namespace

CAIexport::CAIexport() = default;

CAIexport::~CAIexport() = default;

void CAIexport::WriteHeader(CVectorOutput& out, int x0, int y0, int x1, int y1)
{
    for (const char* line : kHeadBeforeBox)
        out.Line(line);
    // The box lines were always written through a format: the first keeps
    // two percent signs, the second only one.
    WriteBox(out.Text("%%BoundingBox: "), x0, y0, x1, y1);
    WriteBox(out.Text("%AI3_TemplateBox: "), x0, y0, x1, y1);
    for (const char* line : kHeadAfterBox)
        out.Line(line);
    for (const char* line : kProlog)
        out.Line(line);
    for (const char* line : kSetup)
        out.Line(line);
}

// The page width is not needed; the height serves to turn the y axis, because PostScript counts y
// upwards from the bottom.
void CAIexport::WritePath(CVectorOutput& out, int, int height)
{
    for (INT_PTR i = 0; i < m_paths->GetSize(); ++i) {
        const CPolynome& path = *(*m_paths)[i];
        // An open path is stroked as it stands with S; a closed one is filled with f, which closes
        // the figure first.
        const char* paint = path.open ? "S" : "f";
        if (path.open) {
            // A quarter of the stored width, but at least 0.5: a lineWidth of 8 gives 2, while 1
            // would give 0.25 and is raised to 0.5. The two lines after it select round caps and
            // round joins.
            out.Fixed(std::max(path.lineWidth * 0.25, 0.5), 6).Line(" w");
            out.Line("1 J").Line("1 j");
        }
        // From here to *U the paint operators only note what to do, so all figures of the path are
        // painted together and inner figures can cut holes.
        out.Line("*u");
        const COLORREF c = path.exportColor;
        // Channels go from 0..255 to 0..1, so 51 becomes 0.2. XA sets the stroke colour and Xa the
        // fill colour, matching the paint operator chosen above.
        out.Fixed(GetRValue(c) / 255.0, 3).Text(" ").Fixed(GetGValue(c) / 255.0, 3).Text(" ");
        out.Fixed(GetBValue(c) / 255.0, 3).Line(path.open ? " XA" : " Xa");
        // The canvas fills a path by the even-odd rule unless its owner asks for winding.
        out.Line(path.exportFillRule == 1 ? "0 XR" : "1 XR");

        const RECT& box = path.exportBox;
        // Converted to double before subtracting, so a box with extreme edges cannot overflow a
        // LONG.
        const double w = double(box.right) - box.left, h = double(box.bottom) - box.top;
        // Node coordinates are thousandths of the export box. With a box from 100 to 300 across
        // and 50 to 150 down on a page 400 high, node (500, 500) lands at x = 200 and y = 400 -
        // 100 - 1 = 299. The final 1 maps the lowest pixel row, height - 1, to 0. No separator is
        // written here, so the spacing has to come from FormatSixth.
        const auto writeNode = [&](int index) {
            const CPolynomeItem& node = *path.nodes[size_t(index)];
            out.Text(FormatSixth(box.left + w * node.x / 1000));
            out.Text(FormatSixth(height - (box.top + h * node.y / 1000) - 1));
        };
        // A curve that lacks its last two nodes ends the path.
        CPolynomeWalker walker(path);
        while (walker.Next()) {
            switch (walker.kind) {
            case CPolynomeWalker::Line:
                writeNode(walker.index);
                out.Line("l");
                break;
            // The walker's index is the first of three consecutive nodes: two control points and
            // the end point, in the order curveto takes them.
            case CPolynomeWalker::Curve:
                for (int k = 0; k < 3; ++k)
                    writeNode(walker.index + k);
                out.Text("c ").Line();
                break;
            case CPolynomeWalker::Start:
                // A new figure first finishes the one before it with its paint operator; the first
                // figure has none before it. The last figure is finished after the loop.
                if (walker.index > 0)
                    out.Line(paint);
                writeNode(walker.index);
                out.Line("m");
                break;
            case CPolynomeWalker::Marker:
                break;
            }
        }
        out.Line(paint);
        out.Line("*U");
    }
}

int CAIexport::Export(LPCTSTR path, const ExportPathList* paths, int width, int height)
{
    // The list is borrowed, not copied, and the pointer stays set after the call, so a later
    // direct call of WritePath needs the list to be still alive.
    m_paths = paths;
    if (!paths)
        return 0;
    return WriteReplacingFile(path, "\r\n", [&](CVectorOutput& out) {
        WriteHeader(out, 0, 0, width, height);
        WritePath(out, width, height);
        for (const char* line : kTrailer)
            out.Line(line);
    });
}
