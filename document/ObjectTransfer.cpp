#include "document/ObjectTransfer.h"

#include "document/DocumentClipboard.h"
#include "document/ObjectLinks.h"
#include "document/VistrelDoc.h"
#include "objects/RecordCount.h"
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
    auto& objects = document.Objects;
    const auto at = std::find_if(objects.begin(), objects.end(), [object](const auto& each) { return each.get() == object; });
    if (at != objects.end()) objects.erase(at);
}

} // namespace

std::vector<CDrawObject*> InDrawingOrder(const CVistrelDoc& document, const std::vector<CDrawObject*>& list)
{
    std::vector<CDrawObject*> ordered;
    for (const auto& object : document.Objects)
        if (std::find(list.begin(), list.end(), object.get()) != list.end()) ordered.push_back(object.get());
    return ordered;
}

void WriteTransferRecord(CArchive& ar, const std::vector<CDrawObject*>& objects)
{
    ar << static_cast<int>(objects.size());
    for (CDrawObject* object : objects) object->SerializeObject(ar, kRecordFinished);
}

HGLOBAL MakeTransferBlock(const std::vector<CDrawObject*>& objects)
{
    try {
        CMemFile file(kTransferStep);
        {
            CArchive ar(&file, CArchive::store, int(kTransferStep));
            WriteTransferRecord(ar, objects);
        }
        const size_t size = size_t(file.GetLength());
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
    if (!object.IsPolynome() || object.Text.Left(4) != u"#SW#") return CString();
    CString text = object.Text.Mid(4);
    text.Remove(u' ');
    return text;
}

BOOL CopyObjectsToClipboard(HWND owner, const std::vector<CDrawObject*>& objects)
{
    if (objects.empty()) return FALSE;
    HGLOBAL record = MakeTransferBlock(objects);
    IDocumentClipboard& clipboard = GetDocumentClipboard();
    if (!record || !ObjectClipboardFormat() || !clipboard.Open(owner)) {
        if (record) GlobalFree(record);
        return FALSE;
    }
    clipboard.Empty();
    if (!clipboard.Set(ObjectClipboardFormat(), record)) GlobalFree(record);
    // The colour goes out as Unicode text, which other programs get as UTF-8.
    const CString swatch = objects.size() == 1 ? SwatchClipboardText(*objects[0]) : CString();
    if (!swatch.IsEmpty()) {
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
    if (!(KeepsCloneOf(reader) && source != 0 && document.CloneNumberExists(source))) CloneOfNumber(object) = 0;
    if (LeavesItsGroup(reader)) {
        object.Lock = 0;
        object.ShowSubpicture(0);
    }
}

std::vector<CDrawObject*> ReadTransferRecord(CVistrelDoc& document, CArchive& ar, TransferReader reader,
                                             bool* damaged)
{
    std::vector<CDrawObject*> read;
    if (damaged) *damaged = false;
    try {
        const int count = ReadBoundedCount(ar, kMinObjectRecordBytes);
        for (int i = 0; i < count; ++i) {
            CDrawObject* object = document.AddNewObject();
            try {
                object->SerializeObject(ar, kRecordFinished);
            } catch (CException*) {
                TakeOut(document, object);
                throw;
            }
            ApplyTransferResets(document, *object, reader);
            read.push_back(object);
        }
    } catch (CException* e) {
        e->Delete();
        if (damaged) *damaged = true;
    }
    return read;
}

std::vector<CDrawObject*> ReadTransferBytes(CVistrelDoc& document, const BYTE* data, size_t size,
                                            TransferReader reader, bool* damaged)
{
    if (damaged) *damaged = false;
    if (!data || size == 0 || size > 0xFFFFFFFFu) return {};
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load, int(kTransferStep));
    return ReadTransferRecord(document, ar, reader, damaged);
}

std::vector<CDrawObject*> ReadTransferFile(CVistrelDoc& document, const CString& path, TransferReader reader,
                                           bool* damaged)
{
    if (damaged) *damaged = false;
    CFile file;
    if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::typeBinary)) return {};
    CArchive ar(&file, CArchive::load, int(kTransferStep));
    return ReadTransferRecord(document, ar, reader, damaged);
}

std::vector<CDrawObject*> ReadTransferBlock(CVistrelDoc& document, HGLOBAL block, TransferReader reader,
                                            bool* damaged)
{
    if (damaged) *damaged = false;
    if (!block) return {};
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(block));
    std::vector<CDrawObject*> read = ReadTransferBytes(document, data, GlobalSize(block), reader, damaged);
    GlobalUnlock(block);
    return read;
}
