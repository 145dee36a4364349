/*
 * Writes a path list as an SVG document, enlarged by the margin on both sides with the paths moved
 * in by it: an area of 100 by 50 becomes 110 by 60.
 */
#include "exchange/SVGexport.h"

#include "exchange/SvgPathElements.h"

namespace {

constexpr int kMargin = 5;

} // namespace

CSVGexport::CSVGexport() = default;

CSVGexport::~CSVGexport() = default;

int CSVGexport::Export(LPCTSTR path, const ExportPathList* paths, int width, int height)
{
    // WritePaths uses this list later, so it must outlive such a call.
    m_paths = paths;
    if (!paths)
        return 0;
    return WriteReplacingFile(path, "\r\n", [&](CVectorOutput& out) {
        WriteSvgDocument(out, *paths, width + 2 * kMargin, height + 2 * kMargin, kMargin, kMargin);
    });
}

void CSVGexport::WritePaths(CVectorOutput& out, int, int, float dx, float dy)
{
    if (m_paths)
        WriteSvgPathElements(out, *m_paths, dx, dy);
}
