// The dispatch by extension and the output file of the flat vector export.

#include "exchange/VectorExport.h"
#include "platform/framework/Paths.h"

#include <algorithm>

// Picks a format writer by the last four characters of the file name and runs it inside
// WriteReplacingFile, whose answer Export returns. The writers find the drawing through m_paths,
// which Export sets before any of them runs. WriteFlippedStep gives writers with an upward y axis
// their common path syntax.
CVectorExport::CVectorExport() = default;

CVectorExport::~CVectorExport() = default;

CString CVectorExport::TitleOf(const CString& path)
{
    // Our paths separate folders with '/'; a path written elsewhere may use '\'.
    const int slash = VsLastSeparator(path);
    // "out/a.svg" gives "a.svg"; a separator at index 0, as in "/a.svg", counts as no folder and
    // gives an empty title.
    return slash > 0 ? path.Mid(slash + 1) : CString();
}

int CVectorExport::Export(LPCTSTR path, const ExportPathList* paths, int width, int height)
{
    m_paths = paths;
    // The writers dereference m_paths without a test, so a null list must stop here.
    if (!paths || !path)
        return 0;
    const CString name(path);
    CString extension = name.Right(4);
    extension.MakeLower();
    const CString title = TitleOf(name);

    return WriteReplacingFile(path, "\n", [&](CVectorOutput& out) {
        if (extension == u".emf")
            WriteEmf(out, title, width, height);
        else if (extension == u".eps")
            WriteEps(out, title, 0, 0, width, height);
        else if (extension == u".svg")
            WriteSvg(out, title, 0, 0, width, height);
        else if (extension == u".dxf")
            WriteDxf(out, title, 0, 0, width, height);
        else if (extension == u".pdf")
            WritePdf(out, title, 0, 0, width, height);
        // Any other extension leaves the empty file.
    });
}

void CVectorExport::WriteFlippedStep(CVectorOutput& out, const VectorStep& step,
                                     void (*writePoint)(CVectorOutput&, const VectorPoint&)) const
{
    // A curve's operator follows its three points, so the first is written before the kind is
    // known.
    writePoint(out, Flipped(step.p[0]));
    if (step.kind == VectorStep::Curve) {
        writePoint(out.Text(" "), Flipped(step.p[1]));
        writePoint(out.Text(" "), Flipped(step.p[2]));
        out.Text(" c ").Line();
    } else {
        out.Line(step.kind == VectorStep::Move ? "m" : "l");
    }
}
