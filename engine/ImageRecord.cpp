#include "engine/ImageRecord.h"

#include "engine/imaging/ISImageEx.h"
#include "engine/imaging/QuickBitmap.h"
#include "platform/framework/Archive.h"

namespace torvane {

void SerializeImageRecord(CArchive& ar, CQuickBitmap& bitmap)
{
    CISImageEx image;
    if (ar.IsStoring()) {
        if (bitmap.IsValid() && image.Create(bitmap.GetWidth(), bitmap.GetHeight(), 24) == CISImageEx::resultOk)
            bitmap.ToRGB24(image.GetPixels(), bitmap.GetWidth(), bitmap.GetHeight());
        image.SerializeAsJpeg(ar);
        return;
    }
    image.SerializeAsJpeg(ar);
    if (image.HasPixels() && image.GetBits() == 24)
        bitmap.FromRGB24(image.GetPixels(), image.GetWidth(), image.GetHeight());
}

} // namespace torvane
