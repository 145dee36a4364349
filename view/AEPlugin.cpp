/*
 * Lists the image tools of one folder and runs a chosen one on a picture. A scan loads each
 * library briefly to ask its name and keeps path and name as an entry. A run loads the library
 * again, converts the picture to the tool's layout, calls the tool, converts its answer back and
 * unloads. The module handle and the two entry pointers are set and cleared together, so a
 * non-null handle after LoadPlugin means both entry points can be called.
 */
#include "view/AEPlugin.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/Resources.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace {

// A name longer than this is not a name but a tool reading past its text.
constexpr size_t kMaxNameBytes = 1024;
// Values below this are string ids of the host, not addresses.
constexpr INT_PTR kStringIdLimit = 65536;

bool FileExists(const CString& path)
{
    // With an error code passed in, a path that cannot be examined gives false instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error);
}

} // namespace

CAEPlugin::CAEPlugin()
{
    Rescan();
}

CAEPlugin::~CAEPlugin()
{
    m_entries.clear();
    Unload();
}

CString CAEPlugin::ExtrasFolder()
{
    return VsProgramFolder() + u"/Extras";
}

BOOL CAEPlugin::Rescan()
{
    m_entries.clear();
    std::error_code error;
    const std::filesystem::path folder(ExtrasFolder().ToUtf8());
    std::vector<std::filesystem::path> files;
    // A missing or unreadable folder sets the error and ends the loop, which leaves the list
    // empty. The extension test is exact, so "a.XTR" is passed over.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".xtr" || it->is_directory(error)) continue;
        files.push_back(it->path());
    }
    // One order on every system: the folder's listing order is the file system's.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const CString path = CString::FromUtf8(file.string());
        // Asking for the name loads the library, so each scan runs the start-up code of every tool
        // in the folder.
        const CString name = GetPluginName(path);
        if (name.IsEmpty()) continue;
        auto entry = std::make_unique<ExtrasPluginEntry>();
        entry->path = path;
        entry->name = name;
        m_entries.push_back(std::move(entry));
    }
    return TRUE;
}

CString CAEPlugin::GetPluginName(const CString& path)
{
    HMODULE module = ::LoadLibrary(path);
    if (!module) return CString();
    CString name;
    if (auto getName = reinterpret_cast<GetNameFunction>(::GetProcAddress(module, "GetNameA"))) {
        // One return value carries two kinds of answer: 120 is looked up as string 120, while
        // 65536 and above is taken as the address of a text. Zero leaves the name empty. The text
        // is copied before the library is freed, because it may lie in the library's own memory.
        const INT_PTR result = getName();
        if (result > 0 && result < kStringIdLimit) {
            name = VsLoadString(UINT(result));
        } else if (result != 0) {
            const char* text = reinterpret_cast<const char*>(result);
            size_t length = 0;
            while (length < kMaxNameBytes && text[length]) ++length;
            // Eight-bit names are the Windows code page's.
            name = CString::FromWindows1252(std::string(text, length));
        }
    }
    ::FreeLibrary(module);
    return name;
}

void CAEPlugin::LoadPlugin(const CString& path)
{
    // A library already held stays, whatever path asks for. RunPlugin unloads after each run, so
    // its next call loads the file it names.
    if (m_hModule) return;
    m_hModule = ::LoadLibrary(path);
    if (!m_hModule) {
        AfxMessageBox(CString(u"Can't find") + path);
        return;
    }
    m_pStartPlugin = reinterpret_cast<StartPluginFunction>(::GetProcAddress(m_hModule, "StartPlugin"));
    m_pGetData = reinterpret_cast<GetDataFunction>(::GetProcAddress(m_hModule, "GetData"));
    if (!m_pStartPlugin || !m_pGetData) Unload();
}

void CAEPlugin::Unload()
{
    // The entry pointers lead into the library and are worthless once it is freed, so they are
    // cleared with the handle. Calling this with nothing loaded does no harm.
    if (m_hModule) ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
    m_pStartPlugin = nullptr;
    m_pGetData = nullptr;
}

int CAEPlugin::RunPlugin(BYTE* rgb, int width, int height, const CString& path, INT_PTR caller)
{
    if (!FileExists(path)) {
        AfxMessageBox(CString(u"The file \n") + path +
                      u"\ndoesn't exist on the system anymore.\nPlease go to Extras Manager to reload Extras."
                      u"(Image->Extras->Extras Manager)");
        return 0;
    }
    LoadPlugin(path);
    if (!m_hModule) {
        AfxMessageBox(u"There was a problem loading the Extras plug-in.");
        return 0;
    }
    // The byte count is worked out in 64 bits, as the int product could overflow before the
    // comparison. 23170 x 23170 needs 2147395600 bytes and passes; 23171 x 23171 needs 2147580964
    // and is refused.
    if (!rgb || width <= 0 || height <= 0 ||
        uint64_t(width) * uint64_t(height) * 4 > uint64_t(std::numeric_limits<int>::max())) {
        Unload();
        return 0;
    }
    const size_t w = size_t(width), h = size_t(height);
    std::vector<BYTE> buffer(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        // Rows are turned upside down and red and blue change places: with h = 3, buffer row 0
        // comes from picture row 2. Source rows follow each other without padding. The fourth byte
        // keeps the 0 the vector gave it.
        const BYTE* src = rgb + (h - 1 - y) * w * 3;
        BYTE* dst = buffer.data() + y * w * 4;
        for (size_t x = 0; x < w; ++x, src += 3, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    int result = m_pStartPlugin(buffer.data(), width, height, caller);
    if (result) {
        int outWidth = 0, outHeight = 0;
        const BYTE* data = m_pGetData(&outWidth, &outHeight);
        if (data && (outWidth != width || outHeight != height)) {
            // Reading another size than we passed would run off the tool's buffer.
            result = 0;
        } else if (data) {
            // The same flip and swap undo the conversion, writing over the caller's picture; the
            // tool's fourth byte is dropped.
            for (size_t y = 0; y < h; ++y) {
                const BYTE* src = data + (h - 1 - y) * w * 4;
                BYTE* dst = rgb + y * w * 3;
                for (size_t x = 0; x < w; ++x, src += 4, dst += 3) {
                    dst[0] = src[2];
                    dst[1] = src[1];
                    dst[2] = src[0];
                }
            }
        }
    }
    // Unloading has to wait until the copy back is done, since the returned pixels may belong to
    // the library.
    Unload();
    return result;
}
