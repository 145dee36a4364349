// libFuzzer target for the metafile reader of the vector import: arbitrary
// bytes imported as a ".wmf" onto a document, with a small package limit so
// packages are made and rendered too. Damage must end the import with 0,
// never a crash, a leak or a runaway allocation.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_WmfImportFuzz corpus/ -max_total_time=300

#include "document/VistrelDoc.h"
#include "exchange/VectorImport.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>

namespace {

// Shapes are rendered as they are made, and packages render the union of
// their members; this target is about the reader, so a shape past 16384
// pixels or outside a 256-pixel square ends the import as a damaged file
// does.
constexpr long long kMaxRenderPixels = 1 << 14;
constexpr int kMaxCoordinate = 128;

void Setup()
{
    static const bool done = [] {
        // The import shows its progress window; fuzz runs have no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CDrawObject::SetRenderObserver([](const CDrawObject& object, int) {
            const CRect box = object.GetOuterRect();
            if (static_cast<long long>(box.Width()) * box.Height() > kMaxRenderPixels) AfxThrowMemoryException();
            if (std::max({std::abs(box.left), std::abs(box.top), std::abs(box.right), std::abs(box.bottom)}) >
                kMaxCoordinate)
                AfxThrowMemoryException();
        });
        VsSetMessageBoxHandler(
            [](const CString&, const CString&, UINT type) { return VsDefaultMessageBoxAnswer(type); });
        return true;
    }();
    (void)done;
}

} // namespace

// Texts load fonts; fontconfig keeps a cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    if (size > (1u << 16)) return 0;
    CVistrelDoc document;
    document.CanvasSize = CSize(400, 300);
    CVectorImport importer;
    importer.m_objectLimit = 3;
    // A small target width keeps the shapes, and their renders, small.
    // A shape refused above stays in the drawing, unrendered at its size:
    // only a whole import is packaged.
    if (!importer.ImportWmfBytes(data, size, &document, 40, nullptr)) return 0;
    try {
        importer.PackageAll();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
