#include "document/ImageFileWriter.h"

#include "raster/ISImageEx.h"

UINT WriteImageFile(const CString& path, ImageFileFormat format, CISImageEx& image, int jpegQuality)
{
    switch (format) {
    case ImageFileFormat::Jpeg:
        image.jpegQuality = jpegQuality;
        image.progressive = false;
        return image.SaveFile(path, IS_TYPE_JPEG);
    case ImageFileFormat::Png: return image.SaveFile(path, IS_TYPE_PNG);
    case ImageFileFormat::Bmp: return image.SaveFile(path, IS_TYPE_BMP);
    }
    return IS_ERR_BADPARAM;
}
