// The SVG branch of the flat vector export: no margin, the canvas size.

#include "exchange/SvgPathElements.h"
#include "exchange/VectorExport.h"

void CVectorExport::WriteSvg(CVectorOutput& out, const CString&, int left, int top, int right, int bottom)
{
    WriteSvgDocument(out, *m_paths, right - left, bottom - top, 0, 0);
}

void CVectorExport::WriteSvgPaths(CVectorOutput& out, int)
{
    WriteSvgPathElements(out, *m_paths, 0, 0);
}
