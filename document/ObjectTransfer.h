#pragma once
// The object transfer record: an int32 count N, then N object records,
// bottom-most first, with nothing before, between or after them (no id, no
// group data). It is the clipboard data under "KORVELLINE", the data of
// object drags and drops, the content of library object files and the
// memory copy of Duplicate. Readers append what they read to the drawing and
// reset the fields that tie an object to its old place; placing the objects
// and selecting them is the view's.

#include "library/TransferRecord.h"
#include "objects/DrawObject.h"
#include "platform/framework/GlobalMemory.h"
#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <vector>

class CArchive;
class CVistrelDoc;

// Who reads a record decides which fields are reset.
enum class TransferReader { Paste, Duplicate, Drop, ObjectFile, LibraryFile };

// The objects of list that are in the drawing, in drawing order.
std::vector<CDrawObject*> InDrawingOrder(const CVistrelDoc& document, const std::vector<CDrawObject*>& list);

// The record in a moveable, shareable, zero-initialised block (the caller's
// until the clipboard or a drag takes it); null when memory fails.
HGLOBAL MakeTransferBlock(const std::vector<CDrawObject*>& objects);

// The view's Copy in edit mode: the record of the objects (in drawing order)
// under "KORVELLINE" in place of what the clipboard held. A single node path
// whose text begins with "#SW#" (a colour swatch) also gives other programs
// its colour as text: the rest of the text without blanks. FALSE when the
// list is empty or the clipboard could not be opened.
BOOL CopyObjectsToClipboard(HWND owner, const std::vector<CDrawObject*>& objects);
// The text a colour swatch object gives other programs; empty for other objects.
CString SwatchClipboardText(const CDrawObject& object);

// Every reader sets the track id and the clone number to 0. Paste and
// Duplicate keep the clone-of number only while an object of the drawing has
// that clone number; the others clear it. Paste, Duplicate and Drop clear
// Lock and show the normal look; object files keep both.
void ApplyTransferResets(const CVistrelDoc& document, CDrawObject& object, TransferReader reader);

// Appends each object read to the drawing and applies the resets; answers
// the objects read, in order. N is checked against the bytes left before
// any object is made. A damaged record ends the reading: the objects read
// before stay, the one being read is taken out again, and the error is
// swallowed (damaged is set when given).
std::vector<CDrawObject*> ReadTransferRecord(CVistrelDoc& document, CArchive& ar, TransferReader reader,
                                             bool* damaged = nullptr);
// The same from a block (which stays the caller's); an empty block reads nothing.
std::vector<CDrawObject*> ReadTransferBlock(CVistrelDoc& document, HGLOBAL block, TransferReader reader,
                                            bool* damaged = nullptr);
// An object file (library objects, mouse cursors); a file that cannot be
// opened reads nothing, without a message.
std::vector<CDrawObject*> ReadTransferFile(CVistrelDoc& document, const CString& path, TransferReader reader,
                                           bool* damaged = nullptr);
std::vector<CDrawObject*> ReadTransferBytes(CVistrelDoc& document, const BYTE* data, size_t size,
                                            TransferReader reader, bool* damaged = nullptr);

// Records read into objects the drawing never sees (Paste As Bitmap, Paste
// Attributes, Paste Inside): the same bound as the readers above, at most
// limit records (0: all), each with the track id, the clone numbers and Lock
// cleared and its normal look shown. A damaged record gives nothing at all,
// so the command that asked changes nothing.
std::vector<std::unique_ptr<CDrawObject>> ReadTemporaryObjects(const CVistrelDoc& document, HGLOBAL block,
                                                               int limit = 0, bool* damaged = nullptr);

// Paste Inside's picture: a packed DIB, checked whole before anything is
// read from it, becomes the object's own opaque pixels and bitmap size.
// FALSE, with the object unchanged, for a block that is not a whole DIB.
BOOL SetBitmapFromDib(CDrawObject& object, const BYTE* dib, size_t size);

// "Rewrite Objects": every ".obj" item of the folder read and written back
// in the current layout through a new file renamed over it. An item that
// does not read whole stays as it is. Answers the number rewritten.
int RewriteLibraryObjects(const CString& folder);
