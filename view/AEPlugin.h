#pragma once
// The Extras runner: image tools delivered as shared libraries ".xtr" in the
// folder "Extras" beside the program. It lists them with the names they
// report, and runs one on a picture: the tool gets a 32-bit copy (bottom row
// first, blue, green, red, one unused byte), works on it, and hands back a
// picture of the same size that becomes the new one. A tool is loaded only
// for one name query or one run.

#include "platform/framework/Library.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <memory>
#include <vector>

struct ExtrasPluginEntry {
    CString path;
    CString name;
    int flag = 0;
};

class CAEPlugin : public CObject {
public:
    // The tool's entry points, exported by these names.
    typedef INT_PTR (*GetNameFunction)();
    typedef int (*StartPluginFunction)(BYTE* pixels, int width, int height, INT_PTR caller);
    typedef BYTE* (*GetDataFunction)(int* width, int* height);

    // Scans the folder.
    CAEPlugin();
    ~CAEPlugin() override;
    CAEPlugin(const CAEPlugin&) = delete;
    CAEPlugin& operator=(const CAEPlugin&) = delete;

    // The folder the tools are taken from: "Extras" in the program's folder.
    static CString ExtrasFolder();
    // Lists every "*.xtr" file of the folder that reports a name; always TRUE.
    BOOL Rescan();
    // The name the tool reports (its own text or a string of ours by id);
    // empty when it does not load, has no "GetNameA" or reports none.
    static CString GetPluginName(const CString& path);
    // Loads the tool unless one is loaded; without both entry points it is
    // unloaded again.
    void LoadPlugin(const CString& path);
    // Runs the tool on a 24-bit picture (rows of width x 3 bytes, top row
    // first, red first), changed in place; the tool's result, 0 on failure.
    // A tool that hands back a picture of another size is refused (0, the
    // picture unchanged).
    int RunPlugin(BYTE* rgb, int width, int height, const CString& path, INT_PTR caller);

    const std::vector<std::unique_ptr<ExtrasPluginEntry>>& Entries() const { return m_entries; }
    bool IsLoaded() const { return m_hModule != nullptr; }

private:
    void Unload();

    std::vector<std::unique_ptr<ExtrasPluginEntry>> m_entries;
    HMODULE m_hModule = nullptr;
    StartPluginFunction m_pStartPlugin = nullptr;
    GetDataFunction m_pGetData = nullptr;
};
