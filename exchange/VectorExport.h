#pragma once
// Writes the drawing as a flat vector file whose format follows the file
// name's extension: Enhanced Metafile, EPS, PDF 1.2, DXF or SVG. Every path is
// one solid colour; a closed path is filled, an open one stroked with the
// format's default line. Consecutive paths of one colour, all open or all
// closed, form a run, written as one compound element filled by the non-zero
// rule, its figures turned so that holes stay open as on the canvas (the DXF
// writer puts each colour on a layer, outlines only).

#include "exchange/VectorPaths.h"
#include "exchange/VectorOutput.h"
#include "platform/framework/String.h"

#include <unordered_map>
#include <vector>

class CVectorExport {
public:
    struct EmfCounts {
        uint32_t colours = 0;
        uint32_t records = 0;
        uint32_t bytes = 0;
        bool tooLarge = false;  // past the 4 GiB or 65535 handles a header can state
    };

    CVectorExport();
    virtual ~CVectorExport();
    CVectorExport(const CVectorExport&) = delete;
    CVectorExport& operator=(const CVectorExport&) = delete;

    // width, height: the canvas in pixels. 1 when the file was written (an
    // unknown extension leaves an empty file and also answers 1); 0 when the
    // list is missing, the file cannot be made or a write failed, and then
    // the target is left as it was.
    int Export(LPCTSTR path, const ExportPathList* paths, int width, int height);

    // ---- EMF ----
    void WriteEmf(CVectorOutput& out, const CString& title, int width, int height);
    // Builds the colour table and counts what WriteEmfRecords will write.
    void MeasureEmf(EmfCounts& counts, const CString& title);
    void WriteEmfRecords(CVectorOutput& out, const EmfCounts& counts, const CString& title, int width, int height);
    // Each answers the bytes it wrote; a counting output measures them.
    static uint32_t WriteEmfHeader(CVectorOutput& out, const CString& title, int width, int height, uint32_t bytes,
                                   uint32_t records, uint32_t handles);
    static uint32_t WriteEmfCreatePen(CVectorOutput& out, uint32_t handle, COLORREF colour);
    static uint32_t WriteEmfWorldTransform(CVectorOutput& out);
    // Writes the pending curve points as one record and empties the batch.
    static uint32_t FlushEmfBeziers(CVectorOutput& out, std::vector<VectorPoint>& pending);

    // ---- EPS, PDF 1.2, DXF ----
    void WriteEps(CVectorOutput& out, const CString& title, int left, int top, int width, int height);
    int WriteEpsProlog(CVectorOutput& out, const CString& title, int left, int top, int right, int bottom);
    void WriteEpsPaths(CVectorOutput& out);
    void WritePdf(CVectorOutput& out, const CString& title, int left, int top, int width, int height);
    int WritePdfHead(CVectorOutput& out, const CString& title, int left, int top, int right, int bottom);
    void WritePdfContent(CVectorOutput& out, long long& length);
    void WritePdfTail(CVectorOutput& out, long long length, int left, int top, int right, int bottom);
    void WriteDxf(CVectorOutput& out, const CString& title, int left, int top, int width, int height);
    void WriteDxfTables(CVectorOutput& out);
    void WriteDxfEntities(CVectorOutput& out);
    // The index 1..255 of the nearest entry of the DXF colour table.
    static int NearestAciColor(int red, int green, int blue);

    // ---- SVG ----
    void WriteSvg(CVectorOutput& out, const CString& title, int left, int top, int right, int bottom);
    // Kept though nothing calls it: the path elements alone, for a writer that makes its own document around them.
    void WriteSvgPaths(CVectorOutput& out, int height);

    // The file name after its folder, as the EMF description and the EPS
    // title carry it; empty without a folder.
    static CString TitleOf(const CString& path);

private:
    // Counts what the records after the header write; the colour table must stand.
    void WriteEmfBody(CVectorOutput& out, uint32_t& records) const;
    int ColourIndex(COLORREF colour) const;
    // (X, H - Y): the formats whose y axis grows upwards.
    VectorPoint Flipped(const VectorPoint& p) const { return VectorPoint{p.x, m_canvasHeight - p.y}; }
    void WritePdfContentBody(CVectorOutput& out) const;
    // A move, line or curve in the PostScript manner ("x y m", "x y l",
    // "x1 y1  x2 y2  x3 y3  c "), at (X, H - Y), each point written by writePoint.
    void WriteFlippedStep(CVectorOutput& out, const VectorStep& step,
                          void (*writePoint)(CVectorOutput&, const VectorPoint&)) const;

    const ExportPathList* m_paths = nullptr;
    // Distinct colours in reverse order of their first run; colour j owns
    // pen handle 2j + 1 and brush handle 2j + 2.
    std::vector<COLORREF> m_colourTable;
    std::unordered_map<COLORREF, int> m_colourIndex;  // colour → j
    float m_canvasHeight = 0;
};
