/*
 * Works out how many image pixels fall on a printed inch and how many inches the picture then
 * covers. The mode decides whether the density comes from the page, the chosen size or the DPI;
 * where the two axes differ, the size and preview computations keep the larger density, so the
 * picture keeps its proportions and stays inside its target. The functions share no state, and
 * they check page and image before dividing by them.
 */
#include "exchange/PrintSizeMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool HasImage(int imageWidth, int imageHeight) { return imageWidth >= 1 && imageHeight >= 1; }

// The larger density rules both sides. An image of 3000 by 2000 pixels in 4 by 3 inches gives 750
// and 666.7, so it prints at 750 DPI, 4 inches wide and 2.67 high.
void FinishSize(const PrinterPage& page, double dx, double dy, double pixelsX, double pixelsY, PrintSize& size)
{
    size.dpi = std::max(dx, dy);
    size.width = pixelsX / size.dpi;
    size.height = pixelsY / size.dpi;
    size.tooLarge = size.width > page.WidthInches() || size.height > page.HeightInches();
}

// Indexes 0 to 8 stand for enlargements of 2 to 10 times. The fraction is cut off, so 2.8 gives 2,
// and anything below 0 gives 0.
int ClampIndex(double value) { return std::clamp(int(std::trunc(value)), 0, 8); }

double LeadingNumber(const CString& text)
{
    CString trimmed = text;
    trimmed.TrimRight();
    return std::strtod(trimmed.ToUtf8().c_str(), nullptr);
}

} // namespace

bool ComputePrintSize(const PrinterPage& page, const PrintSizeChoice& choice, int imageWidth, int imageHeight,
                      PrintSize& size)
{
    if (!page.Valid() || !HasImage(imageWidth, imageHeight)) return false;
    double dx = 0, dy = 0;
    if (choice.mode == 0) {
        dx = imageWidth / page.WidthInches();
        dy = imageHeight / page.HeightInches();
    } else if (choice.mode == 2 && choice.width > 0 && choice.height > 0) {
        dx = imageWidth / choice.width;
        dy = imageHeight / choice.height;
    } else {
        // Mode 2 with a width or height of 0 or less also ends here and uses the DPI.
        dx = dy = choice.dpi;
    }
    // A DPI read from the settings can be 0 or less: there is no size to show.
    if (std::max(dx, dy) <= 0) return false;
    FinishSize(page, dx, dy, imageWidth, imageHeight, size);
    return true;
}

bool ComputeMegaPrintSize(const PrinterPage& page, const PrintSizeChoice& choice, int imageWidth, int imageHeight,
                          int& index, PrintSize& size)
{
    if (!page.Valid() || !HasImage(imageWidth, imageHeight)) return false;
    const double pw = page.WidthInches(), ph = page.HeightInches();
    // Mode 1, and mode 2 without a positive size, keep these values: the caller's index, with the
    // enlarged image fitted to the page.
    double f = index + 2;
    double dx = f * imageWidth / pw, dy = f * imageHeight / ph;
    if (choice.mode == 0) {
        // The index is rounded down, so the horizontal density stays at or below the wanted DPI
        // unless the clamp raises the index to 0. With 300 DPI, a page 8 inches wide and an image
        // of 500 pixels, 2400 / 500 - 2 = 2.8 gives index 2, a factor of 4 and 250 DPI.
        index = ClampIndex(choice.dpi * pw / imageWidth - 2);
        f = index + 2;
        dx = f * imageWidth / pw;
        dy = f * imageHeight / ph;
    } else if (choice.mode == 2 && choice.width > 0 && choice.height > 0) {
        index = ClampIndex(choice.dpi * choice.width / imageWidth - 2);
        f = index + 2;
        dx = f * imageWidth / choice.width;
        dy = f * imageHeight / choice.height;
    }
    // The factor is in both the densities and the pixel counts and cancels out, so the index
    // changes the DPI but not the printed inches.
    FinishSize(page, dx, dy, f * imageWidth, f * imageHeight, size);
    return true;
}

// Goes the other way from ComputeMegaPrintSize, from index to DPI, by the width alone: index 2,
// 500 pixels and 8 inches give 4 * 500 / 8 = 250.
int MegaDpiForIndex(const PrinterPage& page, const PrintSizeChoice& choice, int imageWidth, int index)
{
    if (!page.Valid() || imageWidth < 1) return choice.dpi;
    const double f = index + 2;
    if (choice.mode == 0) return int(std::trunc(f * imageWidth / page.WidthInches()));
    if (choice.mode == 2 && choice.width > 0) return int(std::trunc(f * imageWidth / choice.width));
    return choice.dpi;
}

bool ParsePaperPreset(const CString& text, double& width, double& height)
{
    const int x = text.Find(u'x');
    if (x < 0) return false;
    width = LeadingNumber(text.Left(x));
    // Skips the x and the blank after it and reads four characters: in "10. x 5.0 Panorama" the x
    // is at 4, so "5.0 " is read from 6.
    height = LeadingNumber(text.Mid(x + 2, 4));
    if (width <= 0) width = 1.0;
    if (height <= 0) height = 1.0;
    return true;
}

bool LayoutPrintPreview(const PrinterPage& page, const PrintSizeChoice& choice, int imageWidth, int imageHeight,
                        CSize client, PrintPreviewLayout& layout)
{
    // Cleared first, so a false return leaves only empty rectangles.
    layout = PrintPreviewLayout();
    if (!page.Valid() || !HasImage(imageWidth, imageHeight) || client.cx < 1 || client.cy < 1) return false;
    if (page.orientation != 1 && page.orientation != 2) return false;
    const double pw = page.WidthInches(), ph = page.HeightInches();
    // Inches per client pixel, the larger of the two so that the whole page fits. A page of 8 by
    // 12 inches in a client of 128 by 96 gives 0.125, a paper of 64 by 96, moved right by 32 to
    // the centre.
    const double s = std::max(pw / client.cx, ph / client.cy);
    const int paperW = int(std::trunc(pw / s)), paperH = int(std::trunc(ph / s));
    CRect paper(0, 0, paperW, paperH);
    paper.OffsetRect((client.cx - paperW) / 2, (client.cy - paperH) / 2);
    paper.DeflateRect(5, 5);
    layout.paper = paper;
    layout.shadow = paper;
    layout.shadow.InflateRect(2, 2);
    // After growing by 2 and moving by 1, the shadow shows 1 pixel at the left and top and 3 at
    // the right and bottom.
    layout.shadow.OffsetRect(1, 1);

    double inchesW = 0, inchesH = 0;
    if (choice.mode == 0) {
        const double d = std::max(imageWidth / pw, imageHeight / ph);
        inchesW = imageWidth / d, inchesH = imageHeight / d;
    } else if (choice.mode == 1 && choice.dpi >= 1) {
        inchesW = double(imageWidth) / choice.dpi, inchesH = double(imageHeight) / choice.dpi;
    } else if (choice.mode == 2 && choice.width > 0 && choice.height > 0) {
        const double d = std::max(imageWidth / choice.width, imageHeight / choice.height);
        inchesW = imageWidth / d, inchesH = imageHeight / d;
    }
    // Measured on the paper after it was shrunk by 5 pixels a side, so a picture as large as the
    // page ends at the drawn paper's edge.
    const double ppiX = paper.Width() / pw, ppiY = paper.Height() / ph;
    CRect picture(paper.left, paper.top, paper.left + int(std::trunc(inchesW * ppiX)),
                  paper.top + int(std::trunc(inchesH * ppiY)));
    if (choice.mode == 2) {
        CRect format(paper.left, paper.top, paper.left + int(std::trunc(choice.width * ppiX)),
                     paper.top + int(std::trunc(choice.height * ppiY)));
        layout.frame = format;
        format.DeflateRect(2, 2);
        layout.format = format;
        // With the next step the picture shrinks by 3 pixels in mode 2 against the format's 2, so
        // it keeps inside the format even when it fills it.
        picture.DeflateRect(1, 1);
    }
    picture.DeflateRect(2, 2);
    layout.picture = picture;
    layout.image = picture;
    layout.image.DeflateRect(1, 1);
    return true;
}

// Gives the image pixels per inch of each axis, which may differ: 3000 by 2000 pixels on a page of
// 8 by 10 inches give 375 by 200 in mode 0. A DPI of 0 or less gives the empty size in every mode.
CSize PrintWindowExtent(const PrintSizeChoice& choice, int imageWidth, int imageHeight, double pageWidthInches,
                        double pageHeightInches)
{
    if (!HasImage(imageWidth, imageHeight) || choice.dpi <= 0) return CSize(0, 0);
    double ex = choice.dpi, ey = choice.dpi;
    if (choice.mode == 0) {
        if (pageWidthInches <= 0 || pageHeightInches <= 0) return CSize(0, 0);
        ex = imageWidth / pageWidthInches, ey = imageHeight / pageHeightInches;
    } else if (choice.mode == 2) {
        // A size of 0 inches or less has nothing to print into.
        if (choice.width <= 0 || choice.height <= 0) return CSize(0, 0);
        ex = imageWidth / choice.width, ey = imageHeight / choice.height;
    }
    // An image smaller than an inch's worth still maps one unit to a pixel.
    return CSize(std::max(1, int(std::trunc(ex))), std::max(1, int(std::trunc(ey))));
}
