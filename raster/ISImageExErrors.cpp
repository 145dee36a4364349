// CISImageEx: texts of the imaging kit's result codes, for message boxes.

#include "raster/ISImageEx.h"

namespace {

// Turns a numeric result code into a short English text by searching a fixed table, and falls back
// to a text with the number for codes the table lacks. Each row carries its own code because the
// numbering has gaps, such as 8, 33 and 34, so a row's position cannot stand for its code.
const struct {
    UINT code;
    const char16_t* text;
} kErrorTexts[] = {
    {0, u"no err"},
    {1, u"out of memory"},
    {2, u"error on file open"},
    {3, u"error on file read"},
    {4, u"error on file write"},
    {5, u"bad user param"},
    {6, u"bad BMP file"},
    {7, u"some RLE variations are not supported"},
    {9, u"bad JPG file"},
    {10, u"error with device context"},
    {11, u"problem with a GetDIBits call"},
    {12, u"bad GIF file"},
    {13, u"resource not found"},
    {14, u"callback returned FALSE - operation aborted"},
    {15, u"bad PNG file"},
    {16, u"internal PNG lib behavior"},
    {17, u"misc unexpected behavior error"},
    {18, u"trouble creating a font object"},
    {19, u"misc internal TIFF error"},
    {20, u"invalid TIFF file"},
    {21, u"this will not read TIFF-LZW images"},
    {22, u"invalid PCX image"},
    {23, u"a call to the fn CreateCompatibleBitmap failed"},
    {24, u"end of an image while using single-line de/compression"},
    {25, u"error during a call to GetDIBits"},
    {26, u"device does not support an operation required by this function"},
    {27, u"invalid windows metafile"},
    {28, u"the image was not of the required bit-depth"},
    {29, u"a call to BitBlt failed."},
    {30, u"output buffer is too small for this operation"},
    {31, u"not enough room in the output palette to store the colors from this image"},
    {32, u"bad TGA File"},
    {35, u"a call to the fn CreateDIBitmap failed"},
};

} // namespace

CString CISImageEx::GetErrorText(UINT code)
{
    // Rows are matched by code, not by index: code 9 sits at index 8.
    for (const auto& entry : kErrorTexts)
        if (entry.code == code) return CString(entry.text);
    // An unlisted code still gives a usable message; 8 becomes "Error #8!".
    CString text;
    text.Format(u"Error #%u!", code);
    return text;
}
