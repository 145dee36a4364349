/*
 * Finds the shared libraries in the plug-in folder, asks them for their ids and keeps path and id
 * pairs for later lookup. ScanOnce hands the folder to ScanFolder, which opens each library
 * briefly and passes its id to Add, and FindPath searches what Add stored. One mutex guards the
 * list and the scanned flag.
 */
#include "engine/PluginRegistry.h"

#include "platform/framework/Paths.h"

#include "engine/TorvanePlugin.h"

#include <dlfcn.h>

#include <filesystem>
#include <cstring>
#include <string_view>
#include <system_error>

namespace torvane {

namespace fs = std::filesystem;

CPluginRegistry& CPluginRegistry::Instance()
{
    static CPluginRegistry registry;
    return registry;
}

CString CPluginRegistry::GetPluginFolder()
{
    return VsJoinPath(VsProgramFolder(), u"Plugins");
}

bool CPluginRegistry::Add(const CString& path, const CString& id)
{
    std::error_code error;
    const fs::path file = fs::canonical(fs::u8path(path.ToUtf8()), error);
    if (error || !fs::is_regular_file(file, error) || error)
        return false;
    const fs::path folder = fs::canonical(fs::u8path(GetPluginFolder().ToUtf8()), error);
    // Both paths are canonical, so real locations are compared: a link leading out of the folder
    // fails, and so does a file in a subfolder, such as Plugins/sub/a.so.
    if (error || file.parent_path() != folder)
        return false;
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.emplace_back(CString::FromUtf8(file.u8string()), id);
    return true;
}

CString CPluginRegistry::FindPath(const CString& id) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& entry : m_entries)
        if (entry.second == id)
            return entry.first;
    return CString();
}

void CPluginRegistry::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.clear();
    m_scanned = false;
}

void CPluginRegistry::ScanOnce()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_scanned)
            return;
        m_scanned = true;
    }
    // Add takes m_lock itself and the mutex is not recursive, so the scan must run after the
    // guard's block has ended.
    ScanFolder(GetPluginFolder());
}

void CPluginRegistry::ScanFolder(const CString& folder)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::u8path(folder.ToUtf8()), error)) {
        if (entry.path().extension() != ".so" || !entry.is_regular_file(error))
            continue;
        void* library = dlopen(entry.path().c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            continue;
        if (auto getId = reinterpret_cast<GetPluginIdProc>(dlsym(library, "GetPluginID"))) {
            // The text may lie in the library's own memory, so the id is built before dlclose; at
            // most 1024 bytes are read.
            const char* text = getId();
            CString id = text ? CString::FromUtf8(std::string_view(text, strnlen(text, 1024))) : CString();
            id.MakeLower();
            if (!id.IsEmpty())
                Add(CString::FromUtf8(entry.path().u8string()), id);
        }
        dlclose(library);
    }
}

} // namespace torvane
