// libFuzzer target for the saved-captures list "saved.lst": the bytes as the
// file in the user's "save" folder, loaded by the application. A damaged file
// may only end in a framework exception; a file that loads is written back
// and must load again to the same list. Build and run as
// fuzz/KitReadersFuzz.cpp describes, with the target fuzz_SavedCapturesListFuzz.

#include "animation/UserDiffData.h"
#include "app/VistrelApp.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<CString> Listed(const CVistrelApp& app)
{
    std::vector<CString> items;
    for (POSITION pos = app.m_RecentCaptures.GetHeadPosition(); pos;) items.push_back(app.m_RecentCaptures.GetNext(pos));
    return items;
}

// The documents folder and the settings of this target, in memory.
CVistrelApp& App()
{
    static CVistrelApp* app = [] {
        std::string folder = "/dev/shm/saved-list-fuzz-XXXXXX";
        if (!mkdtemp(&folder[0])) std::abort();
        CUserDiffData::SetDocumentsFolderOverride(CString::FromUtf8(folder));
        static CProfile profile(CString::FromUtf8(folder + "/settings.conf"));
        CVistrelApp* a = GetVistrelApp();
        a->SetProfile(&profile);
        fuzz::SilenceMessageBoxes();
        return a;
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVistrelApp& app = App();
    const CString path = CVistrelApp::SavedCapturesListPath();
    if (path.IsEmpty()) std::abort();
    std::ofstream(path.ToUtf8(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    try {
        if (!app.LoadSaveCapturesList(TRUE)) std::abort();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    const std::vector<CString> first = Listed(app);
    // The list file keeps at most the default hundred.
    if (!app.LoadSaveCapturesList(FALSE) || !app.LoadSaveCapturesList(TRUE)) std::abort();
    const std::vector<CString> again = Listed(app);
    if (again.size() != std::min<size_t>(first.size(), 100) || !std::equal(again.begin(), again.end(), first.begin()))
        std::abort();
    for (const CString& item : again)
        if (!app.IsInSavedList(item)) std::abort();
    return 0;
}
