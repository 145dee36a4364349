// libFuzzer target for the appearance records a drawing object embeds: the
// multi-point gradient and the lighting model. Whatever a record holds, it
// is read, stored, compared and then used on a small image, so damaged
// counts and hostile values (huge, infinite or undefined) are exercised
// through the pixel code too. The first 32 bytes also serve as the eight
// perspective corners an object record carries.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_AppearanceRecordsFuzz corpus/ -max_total_time=300

#include "objects/MultiGradient.h"
#include "objects/PerspectiveTrans.h"
#include "objects/SurfaceLight.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

template <class Record>
bool Load(Record& record, const uint8_t* data, size_t size)
{
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

template <class Record>
void StoreAgain(Record& record)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int width = 9, height = 7;
    std::vector<BYTE> image(size_t(width) * height * 4);
    for (size_t k = 0; k < image.size(); ++k)
        image[k] = static_cast<BYTE>(k * 37);

    CMultiGradient gradient;
    if (Load(gradient, data, size)) {
        StoreAgain(gradient);
        CMultiGradient copy = gradient;
        copy.IsEqual(&gradient);
        gradient.Apply(image.data(), width, height);
    }

    CSurfaceLight lights;
    if (Load(lights, data, size)) {
        StoreAgain(lights);
        CSurfaceLight copy = lights;
        copy.IsEqual(&lights);
        const BYTE heights[6] = {0, 255, 40, 7, 128, 99};
        lights.SetHeightMap(heights, 3, 2);
        lights.Shade(image.data(), width, height);
    }

    if (size >= 32) {
        float c[8];
        std::memcpy(c, data, sizeof c);
        std::vector<BYTE> warped(image.size()), alpha(size_t(width) * height, 9), warpedAlpha(alpha.size());
        CPerspectiveTrans().Apply(alpha.data(), warpedAlpha.data(), image.data(), warped.data(), width, height, c[0],
                                  c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        CPerspectiveTrans().TestCorners(width, height, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    }
    return 0;
}
