#include "engine/PluginRegistry.h"

#include "platform/framework/Paths.h"

#include <filesystem>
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
}

} // namespace torvane
