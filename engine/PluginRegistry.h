#pragma once
// Which library serves a plug-in node: plug-in id to library path. Paths come
// only from the plug-in folder beside the program, never from a graph file, so
// opening a file cannot make the engine load a library of the file's choosing.
// The folder is scanned once, when a plug-in node first looks for its
// library: every "*.so" there that exports "GetPluginID" is registered under
// its id in lower case.

#include "platform/framework/String.h"

#include <mutex>
#include <utility>
#include <vector>

namespace torvane {

class CPluginRegistry {
public:
    static CPluginRegistry& Instance();

    // The folder "Plugins" beside the program.
    static CString GetPluginFolder();
    // Registers a library that lies directly in the plug-in folder (links
    // resolved); anything else is refused and false returned.
    bool Add(const CString& path, const CString& id);
    // The path of the first entry whose id equals id exactly; empty when none.
    CString FindPath(const CString& id) const;
    // Forgets every entry and the scan: the next ScanOnce reads the folder again.
    void Clear();
    // Registers the plug-ins of the folder, the first time only.
    void ScanOnce();
    void ScanFolder(const CString& folder);

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<CString, CString>> m_entries; // path, id
    bool m_scanned = false;
};

} // namespace torvane
