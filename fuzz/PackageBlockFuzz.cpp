// libFuzzer target for the embedded drawing of a package object: arbitrary
// bytes as a package's data, opened in a package editor (LoadPackage) and
// rebuilt into the package's picture (RebuildPackageImage). Damage must give
// "Read Error", never a crash, a leak or a runaway allocation.
//
// The package's picture spans all its objects, which the render cap lets
// through one by one: a few small objects far apart ask for a picture as
// large as any picture may be (2 GiB), filled in seconds under the
// sanitizers. That work is bounded and linear, so such a block is skipped
// as a capped render rather than timed out.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_PackageBlockFuzz corpus/ -max_total_time=300

#include "document/PackageBlock.h"
#include "document/VistrelDoc.h"
#include "fuzz/RenderCap.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

bool PictureWithinCap(const uint8_t* data, size_t size)
{
    CPackageBlock block;
    try {
        ReadPackageBlock(data, static_cast<int>(size), 1, nullptr, block);
    } catch (CException* e) {
        e->Delete();
        return true;  // the damage is for the package's own read to find
    }
    CRect united(0, 0, 0, 0);
    for (const auto& object : block.objects) {
        object->ShowSubpicture(0);
        const CRect bounds = object->GetFullBoundRectFrom(object->GetRedrawRect());
        united.UnionRect(&united, &bounds);
    }
    return static_cast<long long>(united.Width()) * united.Height() <= fuzz::kMaxRenderPixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CapRendersAndSilenceMessages();
    if (size == 0 || size > (1u << 20) || !PictureWithinCap(data, size)) return 0;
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
