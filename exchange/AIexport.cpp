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

const char* const kHeadAfterBox[] = {
    "%%PageOrigin:0 0",
    "%AI5_FileFormat 3",
    "%AI3_ColorUsage: Color",
    "%%DocumentProcessColors: Cyan Magenta Yellow Black",
    "%%EndComments",
    "%%BeginProlog",
    "%%EndProlog",
    "%%BeginSetup",
    "Adobe_cmykcolor /initialize get exec",
    "Adobe_customcolor /initialize get exec",
    "Adobe_Illustrator_AI5 /initialize get exec",
    "%%EndSetup",
    "1 1 1 1 0 0 0 79 128 255 Lb",
    "(Layer_1_1) Ln",
};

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
}

void CAIexport::WritePath(CVectorOutput& out, int, int height)
{
    for (INT_PTR i = 0; i < m_paths->GetSize(); ++i) {
        const CPolynome& path = *(*m_paths)[i];
        const char* paint = path.open ? "S" : "f";
        if (path.open) {
            out.Fixed(std::max(path.lineWidth * 0.25, 0.5), 6).Line(" w");
            out.Line("1 J").Line("1 j");
        }
        out.Line("*u");
        const COLORREF c = path.exportColor;
        out.Fixed(GetRValue(c) / 255.0, 3).Text(" ").Fixed(GetGValue(c) / 255.0, 3).Text(" ");
        out.Fixed(GetBValue(c) / 255.0, 3).Line(path.open ? " XA" : " Xa");
        out.Line("1 XR");

        const RECT& box = path.exportBox;
        const double w = double(box.right) - box.left, h = double(box.bottom) - box.top;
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
            case CPolynomeWalker::Curve:
                for (int k = 0; k < 3; ++k)
                    writeNode(walker.index + k);
                out.Text("c ").Line();
                break;
            case CPolynomeWalker::Start:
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
