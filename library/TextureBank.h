#pragma once
// CTextureBank: the application's one texture registry. Every picture that a
// drawing object renders with (fill, transparency, relief and surface
// pictures, painterly brushes and papers) is loaded once and shared by name
// and kind tag; a project file can carry the registry so the project opens
// where its texture files are missing.
//
// Names keep the form that objects store: the file name after the last
// folder separator, lower-cased, or the whole lower-cased path when the
// caller keys a texture by its full path. Pixel pointers handed out stay
// owned by the bank until their item is deleted (purge, RemoveAll, load).

#include "library/TextureItem.h"
#include "objects/TextureServices.h"
#include "platform/framework/Collections.h"

class CTextureBank : public CObject {
    DECLARE_DYNCREATE(CTextureBank)

public:
    CTextureBank() = default;
    ~CTextureBank() override;
    CTextureBank(const CTextureBank&) = delete;
    CTextureBank& operator=(const CTextureBank&) = delete;

    // Loads path and appends it under its name and kind; the pixels, or null
    // (bank unchanged) when the file cannot be read. Looks for no existing
    // item: callers ask FindTexture first.
    const BYTE* AddTexture(const CString& path, int* width, int* height, LPCTSTR kind, int keepFullPath);
    // The first item of that name (case ignored) whose kind agrees (an empty
    // kind on either side agrees with any); null, out-arguments untouched, when none.
    const BYTE* FindTexture(const CString& name, int* width, int* height, LPCTSTR kind) const;
    // 1 when an item has that name, whatever its kind.
    int HasTexture(const CString& name) const;
    // A project texture from B, G, R, A pixels (first row the bottom row):
    // named "project-texture", then "project-texture 1", 2, … (the first free
    // one). The name, or empty when pixels is null or memory runs out.
    CString AddPastedTexture(const BYTE* pixels, int width, int height);

    // The purge, in this order: clear every mark, mark the names each object
    // uses, delete what stayed unmarked.
    void ClearUsedFlags();
    void MarkUsed(const CString& fill, const CString& transparency, const CString& brush, const CString& paper);
    void DeleteUnmarked();
    void RemoveAll();

    int GetCount() const { return int(m_items.GetCount()); }
    // The item at index in list order, or null.
    const CTextureItem* GetItem(int index) const;

    // Count, the item records, -1. Loading replaces every item; a damaged
    // section raises the archive exception and keeps the items read before it.
    void Serialize(CArchive& ar) override;

    // The registry key of a name or path: the part after its last folder
    // separator ('\' or '/'), or the whole of it with keepFullPath; lower-cased.
    static CString MakeKey(const CString& path, int keepFullPath);
    // The part of a path after its last '\' or '/' (the whole path when
    // there is none, or only one that stands first).
    static CString FileNamePart(const CString& path);

private:
    CObList m_items;
};
