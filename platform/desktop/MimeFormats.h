#pragma once
// The clipboard formats as the MIME data that the clipboard and drag and drop
// carry between programs (see Clipboard.h for the map). Inside the desktop
// services only: it speaks Qt.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class QMimeData;

namespace vsclip {

// The same number for the same name (case-insensitive), from 0xC000; 0 when
// the name is empty or the numbers are used up.
UINT RegisterFormat(LPCTSTR name);
// The MIME type a format travels as (empty for an unknown one).
QString MimeTypeOf(UINT format);

// Adds the format's data (the bytes of its block) to mime; false when the
// bytes are not what the format holds or the format is unknown.
bool PutFormat(QMimeData& mime, UINT format, const std::vector<uint8_t>& bytes);
// A new block in the format from mime (the caller frees it); null when mime
// does not offer it.
HGLOBAL TakeFormat(const QMimeData& mime, UINT format);
bool HasFormat(const QMimeData& mime, UINT format);

// CF_BITMAP: a device bitmap's picture added to mime as an opaque image;
// false when the bitmap cannot be read.
bool PutBitmap(QMimeData& mime, HBITMAP bitmap);
// A new device bitmap of mime's image (the caller deletes it); null when mime
// offers none or the picture is larger than a DIB may be.
HBITMAP TakeBitmap(const QMimeData& mime);

// A block's bytes, bounded by the block's size.
std::vector<uint8_t> BlockBytes(HGLOBAL block);
HGLOBAL MakeBlock(const void* data, size_t size);

}  // namespace vsclip
