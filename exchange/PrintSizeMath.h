#pragma once
// The sizes of a printed picture: how many image pixels go to an inch and
// how large the picture lands on the printer's page, for the print size
// dialogs, their page preview and the view's print routine alike.

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

// The printer's page as a printer context reports it.
struct PrinterPage {
    int width = 0;  // HORZRES
    int height = 0; // VERTRES
    int dpiX = 0;   // LOGPIXELSX
    int dpiY = 0;   // LOGPIXELSY
    int orientation = 1;
    CString name;

    bool Valid() const { return width >= 1 && height >= 1 && dpiX >= 1 && dpiY >= 1; }
    double WidthInches() const { return double(width) / dpiX; }
    double HeightInches() const { return double(height) / dpiY; }
};

// Print modes: 0 stretch to the paper, 1 the image at a DPI, 2 into a size in inches.
struct PrintSizeChoice {
    int mode = 0;
    int dpi = 300;
    double width = 4.0;  // inches
    double height = 3.0;
};

struct PrintSize {
    double dpi = 0;      // image pixels per printed inch
    double width = 0;    // printed inches
    double height = 0;
    bool tooLarge = false; // larger than the page
};

// The print size dialog's computation; false when the printer or the image
// gives nothing to compute with.
bool ComputePrintSize(const PrinterPage& page, const PrintSizeChoice& choice, int imageWidth, int imageHeight,
                      PrintSize& size);

// The MegaRender dialog's computation on an image enlarged index + 2 times;
// modes 0 and 2 choose the index that comes nearest to the DPI.
bool ComputeMegaPrintSize(const PrinterPage& page, const PrintSizeChoice& choice, int imageWidth, int imageHeight,
                          int& index, PrintSize& size);

// The DPI that a new magnification index gives in modes 0 and 2; the DPI
// as it was in mode 1 or without a valid page and image.
int MegaDpiForIndex(const PrinterPage& page, const PrintSizeChoice& choice, int imageWidth, int index);

// Width and height of a paper preset's text ("10. x 5.0 Panorama"); sizes of
// 0 or less become 1.0. False when the text holds no "x".
bool ParsePaperPreset(const CString& text, double& width, double& height);

// Where the preview draws: the page, its shadow, the chosen format (mode 2)
// and the picture, in client pixels.
struct PrintPreviewLayout {
    CRect shadow;
    CRect paper;
    CRect format;   // empty unless mode 2 with a size
    CRect frame;    // the format's 1-pixel frame
    CRect picture;  // filled black (or red without an image)
    CRect image;    // where the image is stretched
};
// False when nothing but the grey ground is drawn.
bool LayoutPrintPreview(const PrinterPage& page, const PrintSizeChoice& choice, int imageWidth, int imageHeight,
                        CSize client, PrintPreviewLayout& layout);

// The window extent of the print routine's isotropic mapping: one logical
// unit per image pixel. Empty (0 × 0) when nothing is to be printed.
CSize PrintWindowExtent(const PrintSizeChoice& choice, int imageWidth, int imageHeight, double pageWidthInches,
                        double pageHeightInches);
