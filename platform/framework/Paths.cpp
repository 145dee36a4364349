/*
 * Finds the program's and the user's folders and turns stored paths into local ones. User folders
 * come from an environment variable first, then from the user-dirs file where it applies, then
 * from a fixed name under the home folder. Stored paths may use backslashes, drive letters or
 * different letter case; VsLocalPathFromStored undoes the first two and leaves the case of bare
 * names to VsFindFileNoCase. The program folder can be overridden, and a mutex guards that shared
 * value.
 */
#include "platform/framework/Paths.h"

#include <algorithm>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A folder of factory files holds hundreds of entries; a scan stops long
// before a damaged or hostile folder could keep it busy.
constexpr int kMaxScannedEntries = 100000;
constexpr std::streamsize kMaxUserDirsBytes = 64 * 1024;

std::mutex g_programFolderMutex;
CString g_programFolderOverride;

// Gives an empty string for an unset, empty or relative value, which callers take as "try the next
// source". "/data/" becomes "/data", while "/" stays as it is.
CString EnvFolder(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return CString();
    CString folder = CString::FromUtf8(value);
    if (folder.GetLength() > 1)
        folder.TrimRight(u'/');
    return folder;
}

CString HomeFolder()
{
    CString home = EnvFolder("HOME");
    if (!home.IsEmpty())
        return home;
    // The strings in the passwd entry point into this buffer, so it must live until pw_dir has
    // been copied.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return CString::FromUtf8(found->pw_dir);
    return CString(u"/tmp");
}

// One entry of user-dirs.dirs, such as XDG_DOCUMENTS_DIR="$HOME/Documents".
CString FolderFromUserDirs(const CString& file, const std::string& name, const CString& home)
{
    std::ifstream in(file.ToUtf8(), std::ios::binary);
    if (!in)
        return CString();
    std::string text(static_cast<size_t>(kMaxUserDirsBytes), '\0');
    in.read(&text[0], kMaxUserDirsBytes);
    // A file shorter than the limit sets the stream's fail state, but gcount still tells how many
    // bytes arrived.
    text.resize(static_cast<size_t>(in.gcount()));

    // The "=" is part of the key, so a longer name that merely starts with this one does not
    // match.
    const std::string key = name + "=";
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        CString folder;
        // With home "/home/user", "$HOME/Documents" becomes "/home/user/Documents". A value that
        // is neither this form nor absolute leaves folder empty.
        if (value.compare(0, 5, "$HOME") == 0)
            folder = home + CString::FromUtf8(value.substr(5));
        else if (!value.empty() && value[0] == '/')
            folder = CString::FromUtf8(value);
        if (folder.GetLength() > 1)
            folder.TrimRight(u'/');
        // The first matching line decides, even when its value is unusable; the caller then takes
        // its fallback.
        return folder;
    }
    return CString();
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool StatPath(const CString& path, struct stat& info)
{
    return !path.IsEmpty() && stat(path.ToUtf8().c_str(), &info) == 0;
}

bool Exists(const CString& path)
{
    struct stat info;
    return StatPath(path, info);
}

} // namespace

CString VsProgramFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_programFolderMutex);
        if (!g_programFolderOverride.IsEmpty())
            return g_programFolderOverride;
    }
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return CString(u".");
        // readlink cuts a long path without an error, so a full buffer may hold only part of it.
        // The size doubles from 4096 up to 65536 before giving up.
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string exe(buffer.data(), static_cast<size_t>(n));
            const size_t slash = exe.rfind('/');
            if (slash == std::string::npos)
                return CString(u".");
            return CString::FromUtf8(slash == 0 ? std::string("/") : exe.substr(0, slash));
        }
        if (buffer.size() >= 65536)
            return CString(u".");
        buffer.resize(buffer.size() * 2);
    }
}

void VsSetProgramFolder(const CString& folder)
{
    std::lock_guard<std::mutex> lock(g_programFolderMutex);
    g_programFolderOverride = folder;
}

// "C:\Data\a.raw" becomes "C:/Data/a.raw", loses its drive and ends as "/Data/a.raw" if the form
// with the drive does not exist. "C:a.raw" ends as the bare name "a.raw" and is looked for in
// folderForBareNames.
CString VsLocalPathFromStored(const CString& stored, const CString& folderForBareNames)
{
    CString path = stored;
    path.Replace(u'\\', u'/');
    if (path.IsEmpty() || Exists(path))
        return path;

    // "C:/..." and "C:name": the drive letter has no meaning here.
    bool rooted = path[0] == u'/';
    if (path.GetLength() >= 2 && path[1] == u':' && IsAsciiLetter(path[0])) {
        path = path.Mid(2);
        rooted = !path.IsEmpty() && path[0] == u'/';
    }
    std::vector<CString> parts;
    for (int start = 0; start < path.GetLength();) {
        int end = path.Find(u'/', start);
        if (end < 0)
            end = path.GetLength();
        // Empty pieces are skipped, so doubled and trailing slashes vanish when the parts are
        // joined again.
        if (end > start)
            parts.push_back(path.Mid(start, end - start));
        start = end + 1;
    }

    if (parts.size() == 1 && !rooted) {
        if (folderForBareNames.IsEmpty())
            return parts[0];
        const CString found = VsFindFileNoCase(folderForBareNames, parts[0]);
        // When nothing matches, the result is still a full path, naming where the file would be.
        return found.IsEmpty() ? VsJoinPath(folderForBareNames, parts[0]) : found;
    }
    CString local = rooted ? CString(u"/") : CString();
    for (size_t i = 0; i < parts.size(); ++i)
        local += (i ? CString(u"/") : CString()) + parts[i];
    return local;
}

CString VsFindFileNoCase(const CString& folder, const CString& name)
{
    // Accepts only a single entry name, so a search cannot leave the folder.
    if (name.IsEmpty() || name.Find(u'/') >= 0 || name == u"." || name == u"..")
        return CString();
    const CString exact = VsJoinPath(folder, name);
    // An exact match wins over other spellings and spares the folder scan.
    if (Exists(exact))
        return exact;

    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.ToUtf8().c_str()), closedir);
    if (!dir)
        return CString();
    // Of several spellings the smallest wins, so the answer does not depend on
    // the order the folder lists its entries in.
    CString best;
    int scanned = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (++scanned > kMaxScannedEntries)
            break;
        const CString entryName = CString::FromUtf8(entry->d_name);
        if (entryName.CompareNoCase(name) == 0 && (best.IsEmpty() || entryName < best))
            best = entryName;
    }
    return best.IsEmpty() ? CString() : VsJoinPath(folder, best);
}

CString VsUserDirsFolder(const char* name, const CString& fallback)
{
    CString folder = EnvFolder(name);
    if (!folder.IsEmpty())
        return folder;
    const CString home = HomeFolder();
    folder = FolderFromUserDirs(VsJoinPath(VsUserConfigFolder(), u"user-dirs.dirs"), name, home);
    return folder.IsEmpty() ? VsJoinPath(home, fallback) : folder;
}

CString VsUserDocumentsFolder()
{
    return VsUserDirsFolder("XDG_DOCUMENTS_DIR", u"Documents");
}

CString VsUserDataFolder()
{
    const CString folder = EnvFolder("XDG_DATA_HOME");
    return folder.IsEmpty() ? VsJoinPath(HomeFolder(), u".local/share") : folder;
}

CString VsUserConfigFolder()
{
    const CString folder = EnvFolder("XDG_CONFIG_HOME");
    return folder.IsEmpty() ? VsJoinPath(HomeFolder(), u".config") : folder;
}

CString VsTempFolder()
{
    const CString folder = EnvFolder("TMPDIR");
    return folder.IsEmpty() ? CString(u"/tmp") : folder;
}

bool VsFileExists(const CString& path)
{
    // stat follows symbolic links, so a dangling link counts as missing, and anything but a folder
    // counts as a file.
    struct stat info;
    return StatPath(path, info) && !S_ISDIR(info.st_mode);
}

bool VsFolderExists(const CString& path)
{
    struct stat info;
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool VsCreateFolders(const CString& path)
{
    if (path.IsEmpty())
        return false;
    if (VsFolderExists(path))
        return true;
    const std::string utf8 = path.ToUtf8();
    // Searching from 1 skips the root slash. "/a/b/c" makes "/a", "/a/b" and then, with slash at
    // npos, the whole path.
    for (size_t slash = utf8.find('/', 1); ; slash = utf8.find('/', slash + 1)) {
        const std::string prefix = utf8.substr(0, slash);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so the result is checked
    // once more.
    return VsFolderExists(path);
}

// Puts exactly one slash at the joint: "/a/" and "/b" give "/a/b". For a root "/" the left side
// trims to nothing and the added slash restores it.
CString VsJoinPath(const CString& a, const CString& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    CString left = a;
    CString right = b;
    left.TrimRight(u'/');
    right.TrimLeft(u'/');
    return left + u'/' + right;
}

int VsLastSeparator(const CString& path) { return std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\')); }

// Without a separator the index is -1, so Mid(0) returns the whole path.
CString VsNameOf(const CString& path) { return path.Mid(VsLastSeparator(path) + 1); }

CString VsFolderOf(const CString& path)
{
    const int slash = VsLastSeparator(path);
    if (slash < 0) return CString();
    // A separator at 0 means the parent is the root; Left(0) would give an empty string instead.
    return slash == 0 ? CString(u"/") : path.Left(slash);
}
