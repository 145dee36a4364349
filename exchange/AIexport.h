#pragma once
// Writes a path list as an Illustrator 8 file: the Illustrator header, one
// layer, each path a compound path that is stroked or filled by the canvas's
// fill rule, the trailer. The prolog defines the operators the file uses, so
// that Ghostscript draws it too.
// Lines end in a carriage return and a line feed, as the format's text
// files always have.

#include "exchange/ExportPathList.h"
#include "exchange/VectorOutput.h"

class CAIexport {
public:
    CAIexport();
    virtual ~CAIexport();
    CAIexport(const CAIexport&) = delete;
    CAIexport& operator=(const CAIexport&) = delete;

    // width, height: the page. 1 when the file was written; 0 when the list
    // is missing, the file cannot be made or a write failed, and then the
    // target is left as it was.
    int Export(LPCTSTR path, const ExportPathList* paths, int width, int height);
    void WriteHeader(CVectorOutput& out, int x0, int y0, int x1, int y1);
    void WritePath(CVectorOutput& out, int width, int height);

private:
    const ExportPathList* m_paths = nullptr;
};
