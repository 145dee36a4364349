#pragma once
// The "Simple SVG file" of the document's Export Paths command and of the
// selection copied as an SVG file: the paths with a margin of five units on
// every side, lines ended the way a text file on the desktop is.

#include "exchange/ExportPathList.h"
#include "exchange/VectorOutput.h"

class CSVGexport {
public:
    CSVGexport();
    virtual ~CSVGexport();
    CSVGexport(const CSVGexport&) = delete;
    CSVGexport& operator=(const CSVGexport&) = delete;

    // width, height: the exported area in pixels. 1 when the file was
    // written; 0 when the list is missing, the file cannot be made or a
    // write failed, and then the target is left as it was.
    int Export(LPCTSTR path, const ExportPathList* paths, int width, int height);
    // Kept though nothing calls it: the path elements alone, for a writer that makes its own document around them.
    void WritePaths(CVectorOutput& out, int width, int height, float dx, float dy);

private:
    const ExportPathList* m_paths = nullptr;
};
