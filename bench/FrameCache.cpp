// Stepping through a frame file of 100 JPEG frames of 640 × 480 with the
// frame cache, against decoding the same JPEG records with the image object
// alone (the goal: at most 1.2× the time); and asking for one frame again and
// again, which decodes nothing.
#include "animation/BlockStorage.h"
#include "animation/FBFCache.h"
#include "animation/FrameRecord.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr UINT kWidth = 640;
constexpr UINT kHeight = 480;
constexpr int kFrames = 100;

// A moving gradient with some noise: JPEG records of a realistic size.
class FrameFile {
public:
    FrameFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) std::abort();
        m_folder = pattern;
        m_path = CString::FromUtf8(m_folder + "/frames.fbf");
        CBlockStorage storage;
        if (!storage.Create(m_path)) std::abort();
        unsigned seed = 7;
        CISImageEx picture;
        picture.Create(kWidth, kHeight, 24);
        for (int k = 1; k <= kFrames; ++k) {
            BYTE* p = picture.GetBits();
            for (UINT y = 0; y < kHeight; ++y)
                for (UINT x = 0; x < kWidth; ++x, p += 3) {
                    seed = seed * 1103515245u + 12345u;
                    const BYTE noise = BYTE((seed >> 16) & 15);
                    p[0] = BYTE(x + 2 * k + noise);
                    p[1] = BYTE(y + k + noise);
                    p[2] = BYTE((x + y) / 2 + noise);
                }
            if (AddPictureFrame(storage, k, FBF_KIND_JPEG, picture) != k) std::abort();
        }
        storage.SetFrameInfo(25, kFrames);
        storage.Close();
    }
    ~FrameFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const CString& Path() const { return m_path; }

private:
    std::string m_folder;
    CString m_path;
};

const FrameFile& TheFile()
{
    static const FrameFile file;
    return file;
}

void BM_GetFrameStepping(benchmark::State& state)
{
    CFBFCache cache;
    const int id = cache.AddFile(TheFile().Path());
    int w = 0, h = 0, bpp = 0, frame = 0;
    for (auto _ : state) {
        // Frame 0 was decoded when the file was registered: from frame 1 on, every step decodes.
        frame = (frame + 1) % kFrames;
        benchmark::DoNotOptimize(cache.GetFrame(id, frame, w, h, bpp, true, false));
    }
}

void BM_DecodeJpegRecordsAlone(benchmark::State& state)
{
    std::vector<std::vector<BYTE>> records;
    CBlockStorage storage;
    storage.Open(TheFile().Path());
    for (int n = 1; n < storage.GetRecordCount(); ++n) {
        storage.ReadRecord(n);
        records.emplace_back(storage.GetRecordData(), storage.GetRecordData() + storage.GetRecordSize());
    }
    size_t n = 0;
    for (auto _ : state) {
        std::vector<BYTE>& record = records[n++ % records.size()];
        CMemFile bytes(record.data(), UINT(record.size()));
        CArchive ar(&bytes, CArchive::load);
        UINT kind = 0;
        ar >> kind;
        CISImageEx picture;
        picture.SerializeAsJpeg(ar);
        benchmark::DoNotOptimize(picture.GetBits());
    }
}

void BM_GetFrameRepeated(benchmark::State& state)
{
    CFBFCache cache;
    const int id = cache.AddFile(TheFile().Path());
    int w = 0, h = 0, bpp = 0;
    for (auto _ : state) benchmark::DoNotOptimize(cache.GetFrame(id, 42, w, h, bpp, true, false));
}

} // namespace

BENCHMARK(BM_GetFrameStepping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegRecordsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetFrameRepeated);
