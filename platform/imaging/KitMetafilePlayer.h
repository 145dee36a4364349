#pragma once
// Plays metafile records onto a device context: the file's own mapping
// (map mode, window and viewport) followed by the fit of the picture's box
// to the output pixels, the table of objects the records create and select,
// and bounded reads of record fields.

#include "platform/gdi/Gdi.h"
#include "platform/imaging/KitCommon.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kit {

// Little-endian fields of one record; a field past the record's end reads 0
// and marks the record damaged.
class RecordFields {
public:
    RecordFields(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    uint32_t U32(size_t at) { return Has(at, 4) ? uint32_t(m_data[at] | m_data[at + 1] << 8 | m_data[at + 2] << 16 | uint32_t(m_data[at + 3]) << 24) : 0; }
    int32_t I32(size_t at) { return int32_t(U32(at)); }
    uint16_t U16(size_t at) { return Has(at, 2) ? uint16_t(m_data[at] | m_data[at + 1] << 8) : 0; }
    int16_t I16(size_t at) { return int16_t(U16(at)); }
    bool Has(size_t at, uint64_t bytes)
    {
        if (at <= m_size && bytes <= m_size - at) return true;
        m_damaged = true;
        return false;
    }
    const BYTE* At(size_t at) const { return m_data + at; }
    size_t Size() const { return m_size; }
    bool Damaged() const { return m_damaged; }

private:
    const BYTE* m_data;
    size_t m_size;
    bool m_damaged = false;
};

class MetafilePlayer {
public:
    // `box` is the picture's extent in the coordinates the records give
    // after the file's own mapping; it is fitted to width × height pixels.
    MetafilePlayer(HDC dc, double left, double top, double right, double bottom, UINT width, UINT height);
    ~MetafilePlayer();
    MetafilePlayer(const MetafilePlayer&) = delete;
    MetafilePlayer& operator=(const MetafilePlayer&) = delete;

    HDC Dc() const { return m_dc; }

    void SetMapMode(int mode) { m_map.mode = mode; }
    void SetWindowOrg(double x, double y) { m_map.windowX = x, m_map.windowY = y; }
    void SetWindowExt(double x, double y);
    void SetViewportOrg(double x, double y) { m_map.viewportX = x, m_map.viewportY = y; }
    void SetViewportExt(double x, double y);
    POINT Map(double x, double y) const;
    // A length along x, at least one pixel.
    int MapWidth(double width) const;
    std::vector<POINT> MapPoints(RecordFields& f, size_t at, uint32_t count, bool sixteen) const;

    // A font of the record's logical font, its height fitted like the drawing.
    // `wide` for the 92-byte form with a UTF-16 face, else the 50-byte 16-bit form.
    HFONT FontFrom(RecordFields& f, size_t at, bool wide) const;
    // Draws `count` characters of 8-bit (`wide` false) or UTF-16 text at a logical point.
    bool Text(RecordFields& f, double x, double y, size_t textAt, uint32_t count, bool wide, UINT options);

    void SaveDc();
    void RestoreDc(int relative);

    // Objects of the file's table; a slot out of range is damage.
    bool Keep(uint32_t slot, HGDIOBJ object);
    bool Select(uint32_t slot);
    bool Delete(uint32_t slot);
    void ReserveSlots(uint32_t count) { m_objects.assign(count, nullptr); }
    // The first free slot, as WMF numbers its objects; false when none is free.
    bool FreeSlot(uint32_t& slot) const;

    // Draws a packed DIB of the record, its header and bits bounded by the record.
    bool StretchDib(RecordFields& f, size_t bmiAt, size_t bmiBytes, size_t bitsAt, size_t bitsBytes, double x, double y,
                    double w, double h, int sx, int sy, int sw, int sh, DWORD rop);

private:
    struct Mapping {
        int mode = MM_TEXT;
        double windowX = 0, windowY = 0, windowW = 1, windowH = 1;
        double viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;
    };

    HDC m_dc;
    double m_left, m_top, m_scaleX, m_scaleY;
    Mapping m_map;
    std::vector<Mapping> m_saved;
    std::vector<HGDIOBJ> m_objects;
    HGDIOBJ m_originalPen, m_originalBrush, m_originalFont;
};

// The records of an enhanced metafile or a Windows metafile in `bytes`;
// IS_ERR_BADWMF for damage. `Size` gives the picture's size at a resolution.
UINT EmfSize(const BYTE* bytes, size_t size, UINT dpiX, UINT dpiY, UINT& width, UINT& height);
UINT PlayEmf(const BYTE* bytes, size_t size, HDC dc, UINT width, UINT height);
UINT WmfSize(const BYTE* bytes, size_t size, UINT dpiX, UINT dpiY, UINT& width, UINT& height);
UINT PlayWmf(const BYTE* bytes, size_t size, HDC dc, UINT width, UINT height);

// The metafile in `bytes` rendered as `_is6_ReadMetafile` renders a file.
HGLOBAL RenderMetafile(const std::vector<BYTE>& bytes, UINT* width, UINT* height, UINT dpiX, UINT dpiY,
                       COLORREF background);

} // namespace kit
