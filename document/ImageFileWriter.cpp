/*
 * Checks the image, then hands its pixels to the matching writer of a CExportDlg that is
 * constructed but not run, and turns the writer's outcome into an error code.
 */
#include "document/ImageFileWriter.h"

#include "exchange/ExportDlg.h"
#include "raster/ISImageEx.h"

UINT WriteImageFile(const CString& path, ImageFileFormat format, CISImageEx& image, int jpegQuality)
{
    if (image.IsEmpty() || image.bitCount != 24) return IS_ERR_BADPARAM;
    // The export dialog holds the writers; the document uses them without showing it.
    CExportDlg writers;
    const BYTE* rgb = image.GetBits();
    const int w = int(image.width), h = int(image.height);
    int written = 0;
    switch (format) {
    case ImageFileFormat::Jpeg: written = writers.SaveJPG(path, rgb, w, h, jpegQuality, 0, 0); break;
    case ImageFileFormat::Png: written = writers.SavePNG(path, rgb, w, h); break;
    case ImageFileFormat::Bmp: written = writers.SaveBMP(path, rgb, w, h, 1, 24, 0, nullptr); break;
    default: return IS_ERR_BADPARAM;
    }
    if (written) return IS_ERR_OK;
    // A writer can fail without having recorded an error; the general write error then stands in,
    // so a failure is not returned as IS_ERR_OK.
    return writers.LastWriteError != IS_ERR_OK ? writers.LastWriteError : UINT(IS_ERR_FILEWRITE);
}
