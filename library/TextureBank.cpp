/*
 * Keeps loaded textures in a list that owns them and finds them by lower-cased name and kind.
 * Items enter through AddTexture, AddPastedTexture or loading from an archive, and lookups lower
 * the name they are given before comparing. The m_used marks serve the purge alone:
 * ClearUsedFlags, then MarkUsed for each object, then DeleteUnmarked. Deleting an item ends the
 * life of the pixel pointers handed out for it.
 */
#include "library/TextureBank.h"

#include "platform/framework/Exceptions.h"

#include <memory>

IMPLEMENT_DYNCREATE(CTextureBank, CObject)

namespace {
// A record holds at least its name's length byte and five int32 fields.
constexpr ULONGLONG kSmallestRecordBytes = 1 + 5 * 4;

CTextureItem* ItemAt(POSITION position, const CObList& list)
{
    return static_cast<CTextureItem*>(list.GetAt(position));
}
} // namespace

CTextureBank::~CTextureBank()
{
    RemoveAll();
}

CString CTextureBank::FileNamePart(const CString& path)
{
    return TextureFileNamePart(path);
}

// "C:\Art\Wood.JPG" gives "wood.jpg", or "c:\art\wood.jpg" with keepFullPath.
CString CTextureBank::MakeKey(const CString& path, int keepFullPath)
{
    CString key = keepFullPath ? path : FileNamePart(path);
    key.MakeLower();
    return key;
}

// A failed load frees the item and leaves width and height untouched. Adding the same path twice
// makes two items, of which FindTexture answers the first whose kind agrees.
const BYTE* CTextureBank::AddTexture(const CString& path, int* width, int* height, LPCTSTR kind, int keepFullPath)
{
    auto item = std::make_unique<CTextureItem>();
    if (!item->Load(path)) return nullptr;
    if (width) *width = item->GetWidth();
    if (height) *height = item->GetHeight();
    item->m_name = MakeKey(path, keepFullPath);
    item->m_kind = kind ? CString(kind) : CString();
    const BYTE* pixels = item->GetPixels();
    m_items.AddTail(item.release());
    return pixels;
}

// The name must already have the form of a key apart from its case, because no folder is taken off
// here. Asked for kind "brush", an item without a kind matches and one of kind "paper" is passed
// over.
const BYTE* CTextureBank::FindTexture(const CString& name, int* width, int* height, LPCTSTR kind) const
{
    if (name.IsEmpty()) return nullptr;
    CString key = name;
    key.MakeLower();
    const CString wanted = kind ? CString(kind) : CString();
    for (POSITION p = m_items.GetHeadPosition(); p;) {
        const CTextureItem* item = ItemAt(p, m_items);
        m_items.GetNext(p);
        if (item->m_name != key) continue;
        if (!wanted.IsEmpty() && !item->m_kind.IsEmpty() && item->m_kind != wanted) continue;
        if (width) *width = item->GetWidth();
        if (height) *height = item->GetHeight();
        return item->GetPixels();
    }
    return nullptr;
}

int CTextureBank::HasTexture(const CString& name) const
{
    CString key = name;
    key.MakeLower();
    for (POSITION p = m_items.GetHeadPosition(); p;) {
        if (ItemAt(p, m_items)->m_name == key) return 1;
        m_items.GetNext(p);
    }
    return 0;
}

CString CTextureBank::AddPastedTexture(const BYTE* pixels, int width, int height)
{
    if (!pixels) return CString();
    auto item = std::make_unique<CTextureItem>();
    try {
        item->SetFromPixels32(pixels, width, height);
    } catch (CMemoryException* e) {
        e->ReportError();
        e->Delete();
        return CString();
    }
    CString name = _T("Project-Texture");
    // With "project-texture" and "project-texture 1" taken, the loop ends at "Project-Texture 2".
    // HasTexture ignores case, so lowering the name afterwards cannot cause a clash.
    for (int n = 1; HasTexture(name); ++n) name.Format(_T("Project-Texture %d"), n);
    name.MakeLower();
    item->m_name = name;
    m_items.AddTail(item.release());
    return name;
}

void CTextureBank::ClearUsedFlags()
{
    for (POSITION p = m_items.GetHeadPosition(); p;) static_cast<CTextureItem*>(m_items.GetNext(p))->m_used = 0;
}

// Only sets marks, so calls for several objects add up. Items that share a name are all marked,
// whatever their kind.
void CTextureBank::MarkUsed(const CString& fill, const CString& transparency, const CString& brush,
                            const CString& paper)
{
    CString names[] = {fill, transparency, brush, paper};
    for (CString& name : names) name.MakeLower();
    for (POSITION p = m_items.GetHeadPosition(); p;) {
        auto* item = static_cast<CTextureItem*>(m_items.GetNext(p));
        for (const CString& name : names) {
            if (item->m_name == name) item->m_used = 1;
        }
    }
}

void CTextureBank::DeleteUnmarked()
{
    for (POSITION p = m_items.GetHeadPosition(); p;) {
        // GetNext moves p on before the removal, so taking out the current node does not break the
        // walk.
        const POSITION current = p;
        auto* item = static_cast<CTextureItem*>(m_items.GetNext(p));
        if (item->m_used) continue;
        m_items.RemoveAt(current);
        delete item;
    }
}

// The list holds plain pointers and deletes no items itself, so each is deleted before the list is
// emptied.
void CTextureBank::RemoveAll()
{
    for (POSITION p = m_items.GetHeadPosition(); p;) delete static_cast<CTextureItem*>(m_items.GetNext(p));
    m_items.RemoveAll();
}

const CTextureItem* CTextureBank::GetItem(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    POSITION p = m_items.GetHeadPosition();
    for (int i = 0; i < index; ++i) m_items.GetNext(p);
    return ItemAt(p, m_items);
}

void CTextureBank::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(m_items.GetCount());
        for (POSITION p = m_items.GetHeadPosition(); p;) static_cast<CTextureItem*>(m_items.GetNext(p))->Serialize(ar);
        ar << int(-1);
        return;
    }
    RemoveAll();
    int count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badSchema);
    // A record takes at least 1 + 5 x 4 = 21 bytes, so a count of 100 calls for 2100 bytes or
    // more. Checking this first stops a damaged count before any item is made.
    ar.CheckCount(ULONGLONG(count), kSmallestRecordBytes);
    for (int i = 0; i < count; ++i) {
        // The item joins the list only once it is read whole; if reading throws, the unique_ptr
        // frees it.
        auto item = std::make_unique<CTextureItem>();
        item->Serialize(ar);
        m_items.AddTail(item.release());
    }
    int end = 0;
    // Reads the closing -1 so that the archive stands just past this section.
    ar >> end;
}
