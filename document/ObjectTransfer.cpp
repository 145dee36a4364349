/*
 * Moves drawing objects between a document and a byte record held in a global memory block, a file
 * or plain bytes. The block, byte and file readers all open an archive and end in ReadRecords,
 * which bounds the count, reads one object at a time and lets its caller reset or discard it.
 * ReadTransferRecord adds the objects to the document, which owns them, so the returned pointers
 * live only as long as they stay there; ReadTemporaryObjects gives the caller ownership instead.
 * Errors raised while reading records end up in the damaged flag rather than reaching the caller.
 */
#include "document/ObjectTransfer.h"

#include "document/DocumentClipboardServices.h"
#include "document/DocumentServices.h"
#include "document/ObjectLinks.h"
#include "document/VistrelDoc.h"
#include "library/StyleRecord.h"
#include "objects/RecordCount.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <algorithm>
#include <cstring>

namespace {

// The memory file grows, and the archive buffers, in steps of this many bytes.
constexpr UINT kTransferStep = 4096;
constexpr int kRecordFinished = 0;

bool KeepsCloneOf(TransferReader reader) { return reader == TransferReader::Paste || reader == TransferReader::Duplicate; }

bool LeavesItsGroup(TransferReader reader)
{
    return reader == TransferReader::Paste || reader == TransferReader::Duplicate || reader == TransferReader::Drop;
}

// An object whose record broke off half-way is in no state to be measured or
// drawn: it leaves the drawing as it came in, without a look at its bounds.
void TakeOut(CVistrelDoc& document, CDrawObject* object)
{
    // The document's list owns its objects, so erasing the entry also destroys the object and the
    // pointer passed in is dead afterwards.
    auto& objects = document.Objects;
    const auto at = std::find_if(objects.begin(), objects.end(), [object](const auto& each) { return each.get() == object; });
    if (at != objects.end()) objects.erase(at);
}

} // namespace

// Walks the document rather than the list, so the result follows the stacking of Objects. An
// object listed twice comes out once, and one that is not in the document is left out.
std::vector<CDrawObject*> InDrawingOrder(const CVistrelDoc& document, const std::vector<CDrawObject*>& list)
{
    std::vector<CDrawObject*> ordered;
    for (const auto& object : document.Objects)
        if (std::find(list.begin(), list.end(), object.get()) != list.end()) ordered.push_back(object.get());
    return ordered;
}

// Returns a block the caller must free or pass on, or nullptr when memory runs out.
HGLOBAL MakeTransferBlock(const std::vector<CDrawObject*>& objects)
{
    try {
        CMemFile file(kTransferStep);
        {
            // The inner scope matters: the archive flushes its buffer into the file when it is
            // destroyed, and only then are the length and the bytes below complete.
            CArchive ar(&file, CArchive::store, int(kTransferStep));
            WriteTransferRecord(ar, objects);
        }
        const size_t size = size_t(file.GetLength());
        // The clipboard takes movable memory, which GHND gives. The block may be rounded up, so
        // GlobalSize can later report more bytes than the record has; the count stored in the
        // record tells where reading ends.
        HGLOBAL block = GlobalAlloc(GHND, size);
        if (!block) return nullptr;
        std::memcpy(GlobalLock(block), file.GetBufferPtr(), size);
        GlobalUnlock(block);
        return block;
    } catch (CMemoryException* e) {
        e->Delete();
        return nullptr;
    }
}

CString SwatchClipboardText(const CDrawObject& object)
{
    // A swatch is a polynome whose text starts with the four-character mark; "#SW#1 2 3" gives
    // "123", and any other object gives an empty string.
    if (!object.IsPolynome() || object.Text.Left(4) != u"#SW#") return CString();
    CString text = object.Text.Mid(4);
    text.Remove(u' ');
    return text;
}

BOOL CopyObjectsToClipboard(HWND owner, const std::vector<CDrawObject*>& objects)
{
    if (objects.empty()) return FALSE;
    // The record is made before the clipboard is opened and emptied, so running out of memory here
    // leaves the previous contents in place.
    HGLOBAL record = MakeTransferBlock(objects);
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    if (!record || !ObjectClipboardFormat() || !clipboard.Open(owner)) {
        if (record) GlobalFree(record);
        return FALSE;
    }
    clipboard.Empty();
    // Once Set succeeds the block belongs to the clipboard and must not be freed here; after a
    // failure it is still ours.
    if (!clipboard.Set(ObjectClipboardFormat(), record)) GlobalFree(record);
    // The colour goes out as Unicode text, which other programs get as UTF-8.
    const CString swatch = objects.size() == 1 ? SwatchClipboardText(*objects[0]) : CString();
    if (!swatch.IsEmpty()) {
        // The terminating null is copied too: six characters take (6 + 1) * 2 = 14 bytes.
        const size_t bytes = (size_t(swatch.GetLength()) + 1) * sizeof(char16_t);
        if (HGLOBAL text = GlobalAlloc(GHND, bytes)) {
            std::memcpy(GlobalLock(text), static_cast<LPCTSTR>(swatch), bytes);
            GlobalUnlock(text);
            if (!clipboard.Set(CF_UNICODETEXT, text)) GlobalFree(text);
        }
    }
    clipboard.Close();
    return TRUE;
}

void ApplyTransferResets(const CVistrelDoc& document, CDrawObject& object, TransferReader reader)
{
    object.TimelineTrackId = 0;
    // A copy is never a clone source: the source stays where it was.
    CloneNumber(object) = 0;
    const int source = CloneOfNumber(object);
    // The link survives only for a paste or duplicate into a document that still has the source's
    // number; otherwise it would point at nothing, or at an unrelated object of another drawing.
    if (!(KeepsCloneOf(reader) && source != 0 && document.CloneNumberExists(source))) CloneOfNumber(object) = 0;
    if (LeavesItsGroup(reader)) {
        object.Lock = 0;
        object.ShowSubpicture(0);
    }
}

namespace {

// The loop every reader shares: the count bounded by the bytes left, then
// one object per record from make, handed to done once read (its resets
// come before the next record, so a clone never links to a copy read with
// it); an object whose record broke off is handed to drop before the error
// goes on.
template <class Make, class Done, class Drop>
void ReadRecords(CArchive& ar, int limit, Make make, Done done, Drop drop)
{
    // The count comes from the data, so it is checked against the smallest possible record before
    // any object is made.
    const int count = ReadBoundedCount(ar, kMinObjectRecordBytes);
    // A limit of 0 or less means no limit: with 5 records, a limit of 2 reads 2 and a limit of 0
    // reads 5.
    const int wanted = limit > 0 && limit < count ? limit : count;
    for (int i = 0; i < wanted; ++i) {
        CDrawObject* object = make();
        try {
            object->SerializeObject(ar, kRecordFinished);
        } catch (CException*) {
            drop(object);
            // Rethrown so that the caller can set its damaged flag; the archive's position is
            // unknown now, so no further record can be read.
            throw;
        }
        done(object);
    }
}

template <class Read>
void ReadFromBytes(const BYTE* data, size_t size, Read read)
{
    // Nothing is read from empty data, and a size beyond 32 bits is refused because the memory
    // file takes a UINT length and the cast would cut it short.
    if (!data || size == 0 || size > 0xFFFFFFFFu) return;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load, int(kTransferStep));
    read(ar);
}

// The block stays its owner's: it is only locked while it is read.
template <class Read>
void ReadFromBlock(HGLOBAL block, Read read)
{
    if (!block) return;
    // Both callers' read functions catch the exceptions of a damaged record themselves, so the
    // unlock below still runs after one.
    ReadFromBytes(static_cast<const BYTE*>(GlobalLock(block)), GlobalSize(block), read);
    GlobalUnlock(block);
}

} // namespace

// Objects completed before a damaged record stay in the document and in the result; only the
// broken one is removed. The caller has to look at damaged to tell a partial result from a full
// one.
std::vector<CDrawObject*> ReadTransferRecord(CVistrelDoc& document, CArchive& ar, TransferReader reader,
                                             bool* damaged)
{
    std::vector<CDrawObject*> read;
    if (damaged) *damaged = false;
    try {
        ReadRecords(
            ar, 0,
            [&] {
                CDrawObject* object = document.AddNewObject();
                read.push_back(object);
                return object;
            },
            [&](CDrawObject* object) { ApplyTransferResets(document, *object, reader); },
            [&](CDrawObject* object) {
                // The broken object is the last one pushed; it must leave this list as well, since
                // TakeOut destroys it.
                read.pop_back();
                TakeOut(document, object);
            });
    } catch (CException* e) {
        e->Delete();
        if (damaged) *damaged = true;
    }
    return read;
}

// The objects never enter the document, which only supplies the defaults set before each record is
// read.
std::vector<std::unique_ptr<CDrawObject>> ReadTemporaryObjects(const CVistrelDoc& document, HGLOBAL block, int limit,
                                                               bool* damaged)
{
    std::vector<std::unique_ptr<CDrawObject>> read;
    if (damaged) *damaged = false;
    ReadFromBlock(block, [&](CArchive& ar) {
        try {
            ReadRecords(
                ar, limit,
                [&] {
                    read.push_back(std::make_unique<CDrawObject>());
                    document.ApplyObjectDefaults(read.back().get());
                    return read.back().get();
                },
                [](CDrawObject* object) {
                    // Links and groups mean nothing outside a document, so they are cleared here
                    // without the reader-dependent choices of ApplyTransferResets.
                    object->TimelineTrackId = 0;
                    CloneNumber(*object) = 0;
                    CloneOfNumber(*object) = 0;
                    object->Lock = 0;
                    object->ShowSubpicture(0);
                },
                [](CDrawObject*) {});
        } catch (CException* e) {
            e->Delete();
            // Unlike ReadTransferRecord, this gives all or nothing: one damaged record discards
            // the objects already read.
            read.clear();
            if (damaged) *damaged = true;
        }
    });
    return read;
}

// Returns FALSE with the object untouched when the bytes give no picture. A success replaces the
// bitmap and its stored size but does not render the object; that is left to the caller.
BOOL SetBitmapFromDib(CDrawObject& object, const BYTE* dib, size_t size)
{
    vsclip::Pixels pixels;
    if (!dib || !vsclip::ReadDib(dib, size, &pixels) || pixels.width < 1 || pixels.height < 1) return FALSE;
    // Top-down R, G, B rows, as the 24-bit picture of the kit holds them.
    std::vector<BYTE> rgb(size_t(pixels.width) * size_t(pixels.height) * 3);
    BYTE* d = rgb.data();
    // Each word holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x00112233
    // becomes the bytes 11, 22, 33 in hex; the top byte is dropped.
    for (const uint32_t word : pixels.words) {
        *d++ = BYTE(word >> 16);
        *d++ = BYTE(word >> 8);
        *d++ = BYTE(word);
    }
    object.Bitmap.CreateFromRGB24(rgb.data(), pixels.width, pixels.height);
    object.BitmapWidth = pixels.width;
    object.BitmapHeight = pixels.height;
    return TRUE;
}

std::vector<CDrawObject*> ReadTransferBytes(CVistrelDoc& document, const BYTE* data, size_t size,
                                            TransferReader reader, bool* damaged)
{
    // Set here as well as in ReadTransferRecord, because empty data returns before that function
    // is called.
    if (damaged) *damaged = false;
    std::vector<CDrawObject*> read;
    ReadFromBytes(data, size, [&](CArchive& ar) { read = ReadTransferRecord(document, ar, reader, damaged); });
    return read;
}

std::vector<CDrawObject*> ReadTransferFile(CVistrelDoc& document, const CString& path, TransferReader reader,
                                           bool* damaged)
{
    if (damaged) *damaged = false;
    CFile file;
    // A file that cannot be opened gives an empty list with damaged still false, the same answer
    // as a record of no objects.
    if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::typeBinary)) return {};
    CArchive ar(&file, CArchive::load, int(kTransferStep));
    return ReadTransferRecord(document, ar, reader, damaged);
}

std::vector<CDrawObject*> ReadTransferBlock(CVistrelDoc& document, HGLOBAL block, TransferReader reader,
                                            bool* damaged)
{
    if (damaged) *damaged = false;
    std::vector<CDrawObject*> read;
    ReadFromBlock(block, [&](CArchive& ar) { read = ReadTransferRecord(document, ar, reader, damaged); });
    return read;
}

// Reads each "obj" item of the folder and writes it back through WriteLibraryObjectFile, returning
// how many were written.
int RewriteLibraryObjects(const CString& folder)
{
    CStringArray items;
    ListFolderItems(folder, u"obj", items);
    int rewritten = 0;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        // A fresh document for each item owns the objects read, so they must be written before
        // this pass of the loop ends.
        CVistrelDoc scratch;
        bool damaged = false;
        const std::vector<CDrawObject*> objects =
            ReadTransferFile(scratch, items[i], TransferReader::LibraryFile, &damaged);
        // A damaged item is skipped although some objects may have been read, since writing those
        // back would lose the rest of the file.
        if (damaged || objects.empty()) continue;
        if (WriteLibraryObjectFile(items[i], objects)) ++rewritten;
    }
    return rewritten;
}
