// libFuzzer target for the library store's name handling: the bytes as UTF-16
// units (pairs, little-endian) form a name with any separators, drive
// letters, ".." parts and lengths, handed to FindFile, GetUserPathOf and
// MakeValidFileName. Every answer must lie inside the user or factory folder
// of the category, or be empty. Build and run with tools/fuzz.sh.

#include "animation/UserDiffData.h"
#include "platform/framework/Paths.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Folders {
    Folders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-fuzz-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) std::abort();
        root = CString::FromUtf8(pattern);
        CUserDiffData::SetDocumentsFolderOverride(VsJoinPath(root, u"docs"));
        VsSetProgramFolder(VsJoinPath(root, u"prog"));
        VsCreateFolders(VsJoinPath(root, u"prog/Styles/sub"));
        std::FILE* f = std::fopen(VsJoinPath(root, u"docs/secret.sty").ToUtf8().c_str(), "w");
        if (f) std::fclose(f);
    }
    CString root;
};

// As the system sees the path: it ends at the first zero unit.
bool Inside(const CString& answer, const CString& folder)
{
    const std::u16string path = answer.Str().substr(0, answer.Str().find(u'\0'));
    if (answer.IsEmpty()) return true;
    const std::u16string prefix = folder.Str() + u"/";
    if (path.compare(0, prefix.size(), prefix) != 0) return false;
    const std::u16string rest = path.substr(prefix.size());
    // No part of what follows the folder may climb out of it.
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(u'/', start);
        if (end == std::u16string::npos) end = rest.size();
        if (rest.compare(start, end - start, u"..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Folders folders;
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const CString name(units.data(), static_cast<int>(units.size()));

    static CUserDiffData store(u"Vistrel5", u"Styles");
    const CString user = store.GetUserFolder(), factory = store.GetFactoryFolder();
    const CString found = store.FindFile(name);
    if (!Inside(found, user) && !Inside(found, factory)) std::abort();
    if (!Inside(store.GetUserPathOf(name), user)) std::abort();
    const CString valid = MakeValidFileName(name);
    if (valid.Find(u'/') >= 0 || valid.Find(u'\\') >= 0) std::abort();
    if (!Inside(store.GetUserPathOf(valid), user)) std::abort();
    return 0;
}
