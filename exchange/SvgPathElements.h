#pragma once
// The minimal SVG both SVG writers produce: one path element per run of a
// colour, filled when the run's first path is closed, else stroked.

#include "exchange/ExportPathList.h"
#include "exchange/VectorOutput.h"

// The path elements, every point moved by (dx, dy) in single precision.
void WriteSvgPathElements(CVectorOutput& out, const ExportPathList& paths, float dx, float dy);
// The declaration, the svg element of the given size around the path
// elements, and its end.
void WriteSvgDocument(CVectorOutput& out, const ExportPathList& paths, int width, int height, float dx, float dy);
