#pragma once
// CTextureItem: one picture of the texture registry, held as 24-bit pixels
// (R, G, B, rows packed, top row first) under its lower-cased name and the
// kind tag of the caller that registered it.

#include "platform/framework/Archive.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <memory>

class CTextureItem : public CObject {
    DECLARE_DYNCREATE(CTextureItem)

public:
    CTextureItem() = default;
    ~CTextureItem() override = default;
    CTextureItem(const CTextureItem&) = delete;
    CTextureItem& operator=(const CTextureItem&) = delete;

    // Reads the picture file at path (a stored Windows path or a local one)
    // as 24-bit pixels; 1 on success, 0 when it cannot be read. A picture
    // whose folder moved beside the program under the same folder name is
    // found there.
    int Load(const CString& path);
    // Takes B, G, R, A pixels whose first row is the bottom row; 0 for a null
    // buffer. Raises CMemoryException when the pixels cannot be had.
    int SetFromPixels32(const BYTE* pixels, int width, int height);
    // Name, size, the pixel block, the kind after a marker 0; a record whose
    // marker is -1 ends without kind. A byte count other than width × height
    // × 3 or more than the archive holds raises the archive exception before
    // anything is allocated.
    void Serialize(CArchive& ar) override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const BYTE* GetPixels() const { return m_pixels.get(); }
    BYTE* GetPixels() { return m_pixels.get(); }
    size_t ByteCount() const { return size_t(m_width) * size_t(m_height) * 3; }

    CString m_name;
    CString m_kind;
    int m_used = 1;

private:
    // Takes width × height × 3 bytes of R, G, B rows, top row first.
    void TakePixels(const BYTE* rgb, int width, int height);
    int LoadFrom(const CString& localPath, const CString& extension);

    std::unique_ptr<BYTE[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
};
