#pragma once
// The embedded drawing of a package object: its objects in z-order, then,
// as far as the block reaches, the guides, the canvas colour and the two
// package flags. A reader stops at the first negative marker, so shorter
// blocks leave the rest at the reader's defaults.

#include "objects/DrawObject.h"

#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CVistrelDoc;

struct CPackageBlock {
    std::vector<std::unique_ptr<CDrawObject>> objects;
    bool hasGuides = false;
    int snapToGuidelines = 0;
    std::vector<int> verticalGuides;
    std::vector<int> horizontalGuides;
    bool hasColour = false;  // present and not negative
    COLORREF canvasColor = 0;
    bool hasFixedSize = false;
    int fixedSize = 0;
    bool hasOpaque = false;
    int opaque = 0;
};

// Called before each object record is read: (index, count).
using PackageReadStep = std::function<void(int, int)>;

// Reads a block; keepState as the object record takes it, and each new
// object first gets defaults's object defaults when defaults is given. A
// damaged or truncated block raises the archive exception; every count is
// checked against the bytes left first.
void ReadPackageBlock(const BYTE* data, int size, int keepState, const CVistrelDoc* defaults, CPackageBlock& block,
                      const PackageReadStep& step = nullptr);

// Writes the document's drawing as a block.
void WritePackageBlock(CArchive& ar, CVistrelDoc& document);
