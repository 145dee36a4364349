#pragma once
// The page size, margin and orientation of the PDF of pages: the page size
// dialog fills them; without one installed, the values stored under
// "PDFExport" stand and the orientation is automatic.

#include <functional>

struct PdfPageSetup {
    int pages = 0;           // shown to the user
    double width = 8.5;      // inches
    double height = 11;
    double margin = 0.5;
    int orientation = 0;     // 0 automatic, 1 portrait, 2 landscape
};

// Answers false for Cancel.
using PdfPageSetupHook = std::function<bool(PdfPageSetup&)>;
// The previous hook; an empty one restores the stored values.
PdfPageSetupHook SetPdfPageSetupHook(PdfPageSetupHook hook);
bool AskPdfPageSetup(PdfPageSetup& setup);
