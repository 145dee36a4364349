/*
 * Creates, finds and deletes a desktop entry that launches the running executable when the session
 * starts. ShortcutPath turns a name into a file path, or into an empty string for a name it
 * refuses, and the operations stop there without touching the entry. Creation also needs the
 * entry's text, which comes back empty in the same way when a value cannot be written. The text
 * replaces the target through a temporary file and a rename, so a reader does not meet a
 * half-written entry.
 */
#include "platform/desktop/StartupShortcut.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/SpecialFolders.h"
#include "platform/framework/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vsdesktop {

bool HasLineBreak(const std::string& text)
{
    // EntryValue escapes backslashes and tabs but passes line breaks through, and one of those
    // would start a new key line in the entry.
    return text.find_first_of("\r\n", 0) != std::string::npos || text.find('\0') != std::string::npos;
}

// A value of a desktop entry: backslashes are the file's own escape.
std::string EntryValue(const std::string& text)
{
    std::string value;
    for (const char c : text) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\t')
            value += "\\t";
        else
            value += c;
    }
    return value;
}

// One argument of the Exec key: quoted, with the characters the key reserves
// escaped, so that a path with blanks, quotes or '$' stays one argument and
// is never expanded.
std::string ExecArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        // EntryText runs the result through EntryValue, which doubles the backslashes added here:
        // a$b becomes "a\$b" and is stored as "a\\$b".
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A percent sign starts a field code in Exec, so 50% is written as 50%%.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

CString RunningProgram()
{
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path silently and adds no terminator, so a result that fills all 4096
    // bytes counts as truncated and is refused.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
        return CString();
    return CString::FromUtf8(std::string(buffer.data(), static_cast<size_t>(n)));
}

bool WriteReplacing(const std::string& target, const std::string& bytes)
{
    std::string temporary = target + ".tmp-XXXXXX";
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = fchmod(fd, 0644) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    // close runs first so that the descriptor is released on failure too; a failed write or close
    // stops the chain before the rename, which leaves an existing entry untouched.
    if (close(fd) != 0 || !written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace vsdesktop

using namespace vsdesktop;

CString CStartupShortcut::GetStartupFolder() const
{
    return CSpecialFolders::StartupFolder();
}

CString CStartupShortcut::ShortcutPath(const CString& name) const
{
    if (name.IsEmpty() || name.Find(u'/') >= 0 || name == u"." || name == u"..")
        return CString();
    const CString folder = GetStartupFolder();
    return folder.IsEmpty() ? CString() : VsJoinPath(folder, name + u".desktop");
}

bool CStartupShortcut::StartupShortcutExists(const CString& name) const
{
    const CString path = ShortcutPath(name);
    return !path.IsEmpty() && VsFileExists(path);
}

std::string CStartupShortcut::EntryText(const CString& name, const CString& program)
{
    const std::string title = name.ToUtf8();
    const std::string path = program.ToUtf8();
    if (title.empty() || path.empty() || HasLineBreak(title) || HasLineBreak(path))
        return std::string();
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + EntryValue(title) + "\n"
           "Exec=" + EntryValue(ExecArgument(path)) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool CStartupShortcut::CreateStartupShortcut(const CString& name) const
{
    const CString path = ShortcutPath(name);
    const std::string text = EntryText(name, RunningProgram());
    if (path.IsEmpty() || text.empty() || !VsCreateFolders(GetStartupFolder()))
        return false;
    return WriteReplacing(path.ToUtf8(), text);
}

bool CStartupShortcut::RemoveStartupShortcut(const CString& name) const
{
    const CString path = ShortcutPath(name);
    return !path.IsEmpty() && VsFileExists(path) && unlink(path.ToUtf8().c_str()) == 0;
}
