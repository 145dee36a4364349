// libFuzzer target for the embedded drawing of a package object: arbitrary
// bytes as a package's data, opened in a package editor (LoadPackage) and
// rebuilt into the package's picture (RebuildPackageImage). Damage must give
// "Read Error", never a crash, a leak or a runaway allocation.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_PackageBlockFuzz corpus/ -max_total_time=300

#include "RenderLimit.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void Setup()
{
    fuzz::LimitRenderSize();
    static const bool done = [] {
        VsSetMessageBoxHandler([](const CString&, const CString&, UINT type) { return VsDefaultMessageBoxAnswer(type); });
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    if (size == 0 || size > (1u << 20)) return 0;
    CVistrelDoc parent;
    parent.CanvasSize = CSize(200, 150);
    parent.Objects.push_back(std::make_unique<CDrawObject>());
    CDrawObject* package = parent.Objects.back().get();
    package->ObjectId = u"package00001";
    package->Box.Set(10, 10, 40, 30, 0);
    package->SetPackageData(data, static_cast<int>(size));
    try {
        parent.RebuildPackageImage(package, nullptr);
        CVistrelDoc editor;
        editor.ParentDocumentId = parent.GetRegistryId();
        editor.ParentObjectId = package->ObjectId;
        editor.LoadPackage();
    } catch (CException* e) {
        // A render refused for its size, or the rest of a render's work.
        e->Delete();
    }
    return 0;
}
