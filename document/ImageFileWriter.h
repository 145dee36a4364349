#pragma once
// The one road by which the document writes a picture file of the output
// image or the drawing: the image export's writers, used without its dialog.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

class CISImageEx;

enum class ImageFileFormat { Jpeg = 1, Png = 2, Bmp = 3 };

// Writes a 24-bit image as JPEG at the quality (not progressive, full-resolution
// colour), PNG (72 dots per inch unless "Set DPI" is on) or 24-bit BMP; the
// imaging kit's result code (0 success).
UINT WriteImageFile(const CString& path, ImageFileFormat format, CISImageEx& image, int jpegQuality);
