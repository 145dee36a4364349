#pragma once
// The minimal SVG both SVG writers produce: one path element per run of a
// colour, filled when the run's first path is closed, else stroked.

#include "exchange/ExportPathList.h"
#include "exchange/VectorOutput.h"
#include "exchange/VectorPaths.h"

#include <string>

// "#rrggbb" of a colour.
std::string SvgHexColour(COLORREF c);
// "x y" of a point moved by (dx, dy), in the manner of %g.
void WriteSvgPoint(CVectorOutput& out, const VectorPoint& p, float dx = 0, float dy = 0);
// The start of the svg element up to its width: without the namespace a
// viewer takes the file for plain XML.
extern const char kSvgOpening[];

// The path elements, every point moved by (dx, dy) in single precision.
void WriteSvgPathElements(CVectorOutput& out, const ExportPathList& paths, float dx, float dy);
// The declaration, the svg element of the given size around the path
// elements, and its end.
void WriteSvgDocument(CVectorOutput& out, const ExportPathList& paths, int width, int height, float dx, float dy);
