// The merged listing of a category of 2,000 factory and 2,000 user files,
// half of them overriding factory items: the goal is under 20 ms.

#include "animation/UserDiffData.h"
#include "platform/framework/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Opening for writing creates an empty file. A failed open is ignored, leaving that item out of
// the folder.
void Touch(const std::string& path)
{
    if (std::FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
}

void BM_ListItems(benchmark::State& state)
{
    std::string root = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so root must be writable and afterwards holds the real
    // folder name.
    if (!mkdtemp(&root[0])) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::create_directories(root + "/docs/Vistrel5/Styles");
    std::filesystem::create_directories(root + "/prog/Styles");
    for (int i = 0; i < 2000; ++i) {
        Touch(root + "/prog/Styles/Item" + std::to_string(i) + ".sty");
        // Odd numbers differ from their factory file only in case (item1.sty against Item1.sty);
        // even ones, such as Mine0.sty, have no factory counterpart.
        Touch(root + "/docs/Vistrel5/Styles/" + (i % 2 ? "item" : "Mine") + std::to_string(i) + ".sty");
    }
    CUserDiffData::SetDocumentsFolderOverride(CString::FromUtf8(root + "/docs"));
    VsSetProgramFolder(CString::FromUtf8(root + "/prog"));
    CUserDiffData store(u"Vistrel5", u"Styles");
    for (auto _ : state) {
        // A fresh list each time keeps results from piling up across iterations.
        CStringArray list;
        store.ListItems(u"sty", list, CString(), TRUE, TRUE);
        benchmark::DoNotOptimize(list.GetSize());
    }
    // Both folder settings outlive the store, so they are cleared before the tree they point to is
    // deleted.
    VsSetProgramFolder(CString());
    CUserDiffData::SetDocumentsFolderOverride(CString());
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_ListItems)->Unit(benchmark::kMillisecond);

} // namespace
