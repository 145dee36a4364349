#pragma once
// Helpers of the import tests: a document that can refuse new objects and
// watches how many loose objects it holds, and WMF files written with
// libuemf's record builders, so the writer owes nothing to our reader.

#include "document/PackageBlock.h"
#include "document/VistrelDoc.h"
#include "exchange/VectorImport.h"
#include "../raster/ImageStoreDouble.h"

#include "common/ScratchFolder.h"

#include <uwmf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace importtest {

using Bytes = std::vector<BYTE>;

class ImportDocument : public CVistrelDoc {
public:
    CDrawObject* InsertNewObject() override
    {
        if (refuseAfter >= 0 && made >= refuseAfter) return nullptr;
        ++made;
        const size_t loose = size_t(std::count_if(Objects.begin(), Objects.end(),
                                                  [](const auto& o) { return !o->IsPackage(); }));
        mostLoose = std::max(mostLoose, loose);
        if (onInsert) onInsert(made);
        return CVistrelDoc::InsertNewObject();
    }
    CDrawObject* At(size_t i) const { return i < Objects.size() ? Objects[i].get() : nullptr; }

    int refuseAfter = -1;  // objects made before it refuses; -1 never
    int made = 0;
    size_t mostLoose = 0;  // the most objects that were not packages at one time
    std::function<void(int)> onInsert;
};

// The members of a package object, read back as the package editor reads them.
inline std::vector<std::unique_ptr<CDrawObject>> PackageMembers(const CDrawObject& package)
{
    CPackageBlock block;
    ReadPackageBlock(package.PackageData.get(), package.PackageDataSize, 1, nullptr, block);
    return std::move(block.objects);
}

inline U_COLORREF Colour(BYTE r, BYTE g, BYTE b) { return U_COLORREF{r, g, b, 0}; }
inline U_POINT16 P16(int x, int y) { return U_POINT16{int16_t(x), int16_t(y)}; }
inline U_RECT16 R16(int l, int t, int r, int b) { return U_RECT16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

// A metafile written record by record; Bytes() finishes it.
class WmfFixture {
public:
    explicit WmfFixture(bool placeable = false)
    {
        wmf_start(m_folder.Child("fixture.wmf").c_str(), 1 << 16, 1 << 16, &m_track);
        wmf_htable_create(64, 64, &m_handles);
        U_PAIRF* size = placeable ? U_PAIRF_set(4.0f, 4.0f) : nullptr;
        wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(size, 1000)), m_track, 1);
        free(size);
    }
    ~WmfFixture()
    {
        if (m_track) wmf_free(&m_track);
        wmf_htable_free(&m_handles);
    }
    WmfFixture(const WmfFixture&) = delete;
    WmfFixture& operator=(const WmfFixture&) = delete;

    WmfFixture& Add(char* record)
    {
        wmf_append(reinterpret_cast<U_METARECORD*>(record), m_track, 1);
        return *this;
    }
    uint32_t Pen(uint16_t style, uint16_t width, U_COLORREF colour)
    {
        uint32_t slot = 0;
        Add(wcreatepenindirect_set(&slot, m_handles, U_PEN_set(style, width, colour)));
        return slot;
    }
    uint32_t Brush(uint16_t style, U_COLORREF colour, uint16_t hatch = 0)
    {
        uint32_t slot = 0;
        Add(wcreatebrushindirect_set(&slot, m_handles, U_WLOGBRUSH_set(style, colour, hatch)));
        return slot;
    }
    uint32_t Font(int16_t height, int16_t weight, const char* face)
    {
        U_FONT* font = U_FONT_set(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, const_cast<char*>(face));
        uint32_t slot = 0;
        Add(wcreatefontindirect_set(&slot, m_handles, font));
        free(font);
        return slot;
    }
    WmfFixture& Select(uint32_t slot) { return Add(wselectobject_set(slot, m_handles)); }
    WmfFixture& Delete(uint32_t slot) { return Add(wdeleteobject_set(&slot, m_handles)); }
    WmfFixture& Extent(int x, int y) { return Add(U_WMRSETWINDOWEXT_set(P16(x, y))); }
    WmfFixture& Origin(int x, int y) { return Add(U_WMRSETWINDOWORG_set(P16(x, y))); }
    WmfFixture& Rectangle(int l, int t, int r, int b) { return Add(U_WMRRECTANGLE_set(R16(l, t, r, b))); }
    WmfFixture& Ellipse(int l, int t, int r, int b) { return Add(U_WMRELLIPSE_set(R16(l, t, r, b))); }
    WmfFixture& Polyline(const std::vector<U_POINT16>& points)
    {
        return Add(U_WMRPOLYLINE_set(uint16_t(points.size()), points.data()));
    }
    WmfFixture& Polygon(const std::vector<U_POINT16>& points)
    {
        return Add(U_WMRPOLYGON_set(uint16_t(points.size()), points.data()));
    }

    // The finished file, written once.
    const std::string& Path()
    {
        if (m_track) {
            Add(U_WMREOF_set());
            wmf_finish(m_track);
            wmf_free(&m_track);
        }
        return m_path = m_folder.Child("fixture.wmf");
    }
    Bytes Data()
    {
        std::ifstream in(Path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    ScratchFolder m_folder;
    std::string m_path;
    WMFTRACK* m_track = nullptr;
    WMFHANDLES* m_handles = nullptr;
};

// The same little drawing, placeable or not: a pen, a hatched and a solid
// brush, rectangles, an ellipse, a polyline, a polygon.
inline void DrawSample(WmfFixture& wmf)
{
    wmf.Extent(400, 400);
    wmf.Select(wmf.Pen(0, 3, Colour(0, 0, 160)));
    wmf.Select(wmf.Brush(0, Colour(220, 30, 30)));
    wmf.Rectangle(20, 30, 150, 120);
    wmf.Ellipse(200, 40, 360, 160);
    wmf.Select(wmf.Brush(0, Colour(30, 180, 40)));
    wmf.Polygon({P16(40, 200), P16(180, 220), P16(120, 360)});
    wmf.Polyline({P16(220, 220), P16(300, 380), P16(380, 240)});
}

inline int Import(CVectorImport& importer, ImportDocument& doc, const Bytes& bytes, int width = 400)
{
    return importer.ImportWmfBytes(bytes.data(), bytes.size(), &doc, width, nullptr);
}

// Loose objects and packages of the importer's document are undone with it;
// the packages it writes turn the test's own compression switch.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override { imageStore.compress = false; }
    ImageStoreDouble imageStore;
    ImportDocument doc;
};

}  // namespace importtest
