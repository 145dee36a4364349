#pragma once
// CDIBSection2: a lighter 32-bit image on the heap with overridable storage,
// used for working images of the liquify editor. Same pixel layout as
// CDIBSection; an empty image owns a 2 x 2 placeholder.

#include "platform/framework/Archive.h"
#include "platform/framework/Object.h"
#include "platform/gdi/Gdi.h"

class CDIBSection2 : public CObject {
public:
    CDIBSection2();
    ~CDIBSection2() override;
    CDIBSection2(const CDIBSection2&) = delete;
    CDIBSection2& operator=(const CDIBSection2&) = delete;

    void Create(int width, int height);
    void CopyFrom(const CDIBSection2* source);
    void Resize(int width, int height);
    void MakeEmpty();
    void FillColor(COLORREF colour);
    bool IsEmpty() const { return m_empty != 0; }
    int StretchDraw(CDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;

    virtual void ResetPlaceholder();
    virtual void Draw(CDC* dc, int x, int y) const;
    virtual int DrawSourceRect(CDC* dc, POINT at, const RECT* source) const;
    virtual void AllocatePixels(int width, int height, WORD bits = 32);
    virtual void FreePixels();
    void Serialize(CArchive& ar) override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    BYTE* GetBits() { return m_pixels; }
    const BYTE* GetBits() const { return m_pixels; }
    const BITMAPINFO* GetInfo() const { return reinterpret_cast<const BITMAPINFO*>(&m_header); }

    int m_tag = 0;

private:
    BITMAPINFOHEADER m_header = {};
    BYTE* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_empty = 1;
};
