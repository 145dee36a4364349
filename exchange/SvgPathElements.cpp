/*
 * Turns a path list into SVG text. WriteSvgDocument puts the declaration and the svg element
 * around WriteSvgPathElements, which walks the list once and opens a path element wherever
 * StartsRun reports a new run. An element stays open while the paths of its run add their steps to
 * the same data.
 */
#include "exchange/SvgPathElements.h"

#include "exchange/VectorPaths.h"

#include <cstdio>

std::string SvgHexColour(COLORREF c)
{
    // The # sign, six digits and the terminating zero fill it exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

void WriteSvgPoint(CVectorOutput& out, const VectorPoint& p, float dx, float dy)
{
    out.General(p.x + dx).Text(" ").General(p.y + dy);
}

const char kSvgOpening[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";

void WriteSvgPathElements(CVectorOutput& out, const ExportPathList& paths, float dx, float dy)
{
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const CPolynome& path = *paths[i];
        if (StartsRun(paths, i)) {
            // The run before is ended only now, and its last path decides whether a closing "z" is
            // written.
            if (i > 0)
                out.Text(paths[i - 1]->open ? "" : "z").Line("\"/>");
            const char* paint = path.open ? "stroke" : "fill";
            const char* unpainted = path.open ? "fill" : "stroke";
            out.Text("<path style=\"").Text(paint).Text(":").Text(SvgHexColour(path.exportColor));
            out.Text("; ").Text(unpainted).Text(":none;\" d=\"");
        }
        ForEachPaintStep(path, [&](const VectorStep& step) {
            // Indexed by the step's kind, so the letters must keep the order of those values. They
            // have no terminator, hence the explicit length of 1.
            static const char kCommand[] = {'M', 'L', 'C'};
            out.Text(std::string_view(&kCommand[step.kind], 1));
            WriteSvgPoint(out, step.p[0], dx, dy);
            if (step.kind == VectorStep::Curve) {
                WriteSvgPoint(out.Text(" "), step.p[1], dx, dy);
                WriteSvgPoint(out.Text(" "), step.p[2], dx, dy);
            }
        });
    }
    // No later run ends the last element, so it is closed here; an empty list has opened none.
    if (paths.GetSize() > 0)
        out.Text(paths[paths.GetSize() - 1]->open ? "" : "z").Line("\"/>");
}

void WriteSvgDocument(CVectorOutput& out, const ExportPathList& paths, int width, int height, float dx, float dy)
{
    out.Line("<?xml version=\"1.0\" standalone=\"yes\"?>");
    // Without the namespace a viewer takes the file for plain XML.
    out.Text(kSvgOpening).Int(width).Text("\" height=\"").Int(height);
    out.Line("\">");
    WriteSvgPathElements(out, paths, dx, dy);
    out.Line("</svg>");
}
