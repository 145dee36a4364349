/*
 * Keeps settings as sections of name and value pairs in a UTF-8 text file and answers reads from
 * memory. The first access parses the file through LoadOnce; later ones search the parsed sections
 * under the profile's mutex. A write goes through Store, which edits a copy of the sections, has
 * WriteFile put the whole text in a temporary file and rename it over the old one, and only then
 * swaps the copy in. Escape and Unescape are the two halves of the file format, so a change to one
 * needs the matching change in the other. The functions at the end hand out shared profiles, one
 * for each path.
 */
#include "platform/framework/Profile.h"

#include "platform/framework/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// Settings are small; a bigger file is not a profile we wrote.
constexpr std::streamsize kMaxProfileBytes = 16 << 20;

const char16_t kHexDigits[] = u"0123456789ABCDEF";

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

void AppendEscapedUnit(std::u16string& out, char16_t c)
{
    if (c <= 0xFF) {
        out += u"\\x";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
    } else {
        out += u"\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHexDigits[(c >> shift) & 15];
    }
}

// Backslash, line breaks, control characters and unpaired surrogates (which
// UTF-8 cannot carry) are escaped everywhere; names also escape the
// characters that mark sections, comments and the '=' between name and value.
std::u16string Escape(const std::u16string& text, bool isName)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsSurrogate(c)) {
            // A high surrogate directly followed by a low one is a real character and is copied
            // whole; the ++i below skips its second half. Any other surrogate stands alone and is
            // escaped.
            const bool pairStart = c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            if (pairStart) {
                out += c;
                out += text[++i];
            } else {
                AppendEscapedUnit(out, c);
            }
        } else if (c == u'\\') {
            out += u"\\\\";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscapedUnit(out, c);
        } else if (isName && (c == u'=' || c == u'[' || c == u']' || c == u';' || c == u'#' ||
                              (c == u' ' && (i == 0 || i + 1 == text.size())))) {
            // Only a space at either end of a name needs this, because LoadOnce trims names before
            // unescaping them: " a b" is stored as \x20a b. Values are not trimmed and keep their
            // spaces.
            AppendEscapedUnit(out, c);
        } else {
            out += c;
        }
    }
    return out;
}

// Unknown or incomplete escapes stay as written.
std::u16string Unescape(const std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char16_t kind = text[i + 1];
        if (kind == u'\\' || kind == u'n' || kind == u'r') {
            out += kind == u'n' ? u'\n' : kind == u'r' ? u'\r' : u'\\';
            ++i;
            continue;
        }
        const size_t digits = kind == u'x' ? 2 : kind == u'u' ? 4 : 0;
        int value = 0;
        // All digits must lie inside the text: for \x4 at the very end, i + 2 + 2 is one more than
        // the size, so it is no escape.
        bool valid = digits > 0 && i + 2 + digits <= text.size();
        for (size_t d = 0; valid && d < digits; ++d) {
            const int h = HexValue(text[i + 2 + d]);
            valid = h >= 0;
            value = value * 16 + h;
        }
        if (valid) {
            out += static_cast<char16_t>(value);
            // The loop's own ++i adds the last step: \x41 takes four units, three skipped here and
            // one there.
            i += 1 + digits;
        } else {
            // Only the backslash is copied; what follows it goes through the loop as ordinary
            // text.
            out += c;
        }
    }
    return out;
}

std::u16string Trimmed(const std::u16string& text)
{
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return std::u16string();
    const size_t last = text.find_last_not_of(u" \t");
    return text.substr(first, last - first + 1);
}

std::u16string Folded(const CString& name)
{
    CString folded(name);
    return folded.MakeLower().Str();
}

// The result points into items, so it is good only until the vector grows or loses an element.
template <class Item>
Item* FindByName(std::vector<Item>& items, LPCTSTR name)
{
    for (Item& item : items) {
        if (item.name.CompareNoCase(name) == 0)
            return &item;
    }
    return nullptr;
}

// Takes a decimal number with an optional sign and blanks around it. The range runs from the
// lowest signed to the highest unsigned 32-bit value, so "-1" is accepted and comes back as
// 4294967295. On failure value is left alone.
bool ParseInt(const CString& text, UINT& value)
{
    const std::u16string digits = Trimmed(text.Str());
    size_t i = 0;
    const bool negative = !digits.empty() && digits[0] == u'-';
    if (!digits.empty() && (digits[0] == u'-' || digits[0] == u'+'))
        ++i;
    // Refuses an empty text or a lone sign. Ten digits are enough for 4294967295 and keep the sum
    // below far from overflowing 64 bits; leading zeros count towards the ten.
    if (i == digits.size() || digits.size() - i > 10)
        return false;
    int64_t magnitude = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < u'0' || digits[i] > u'9')
            return false;
        magnitude = magnitude * 10 + (digits[i] - u'0');
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int32_t>::min() || signedValue > std::numeric_limits<uint32_t>::max())
        return false;
    value = static_cast<UINT>(signedValue);
    return true;
}

// Needs a non-empty, even number of hex digits of either case. Decodes into a local vector first,
// so data is unchanged when a bad digit turns up halfway.
bool ParseHex(const CString& text, std::vector<BYTE>& data)
{
    const std::u16string& hex = text.Str();
    if (hex.empty() || hex.size() % 2)
        return false;
    std::vector<BYTE> bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<BYTE>(high * 16 + low);
    }
    data.swap(bytes);
    return true;
}

// write may take only part of the bytes, so the loop goes on from where it stopped. An interrupted
// call is repeated; a result of zero counts as failure, otherwise the loop could spin forever.
bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// "/a/b.ini" gives "/a", "/b.ini" gives "/" and a bare "b.ini" gives ".", so the result can always
// be opened as a folder name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

CProfile::CProfile(const CString& path) : m_path(path) {}

// Runs with m_mutex held by the caller. The flag is set before the file is opened, so a missing
// file counts as an empty profile and is not tried again.
void CProfile::LoadOnce() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    std::ifstream in(m_path.ToUtf8(), std::ios::binary);
    if (!in)
        return;
    // Read as far as the file goes: a small profile takes little memory.
    std::string bytes;
    char chunk[64 * 1024];
    // The last, partial read sets the stream's fail state yet still delivers bytes, so the loop
    // tests gcount and not the stream: 70000 bytes arrive as 65536, then 4464, then 0.
    while (in.read(chunk, sizeof chunk), in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (bytes.size() > static_cast<size_t>(kMaxProfileBytes))
            return;
    }
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);

    const std::u16string text = CString::FromUtf8(bytes).Str();
    // Names seen so far, folded to lower case: a file of a million entries
    // loads in linear time.
    std::unordered_map<std::u16string, size_t> sectionIndex;
    // Runs parallel to m_sections: the index held in sectionIndex is valid for both, so the two
    // must grow together.
    std::vector<std::unordered_set<std::u16string>> entryNames;
    Section* current = nullptr;
    std::unordered_set<std::u16string>* currentNames = nullptr;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find(u'\n', lineStart);
        if (lineEnd == std::u16string::npos)
            lineEnd = text.size();
        std::u16string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        // Used to tell what kind of line this is and to read headers; entries are cut from the
        // untrimmed line so that blanks in a value survive.
        const std::u16string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == u';' || trimmed[0] == u'#')
            continue;
        if (trimmed[0] == u'[') {
            // A broken header drops the entries under it rather than filing them elsewhere.
            current = nullptr;
            const size_t close = trimmed.find(u']');
            if (close == std::u16string::npos || close == 1)
                continue;
            const CString name(Unescape(trimmed.substr(1, close - 1)));
            // For a name already known emplace changes nothing and yields the earlier index, so a
            // repeated header continues its first section.
            const auto known = sectionIndex.emplace(Folded(name), m_sections.size());
            if (known.second) {
                m_sections.push_back(Section{name, {}});
                entryNames.emplace_back();
            }
            // Taken after the push_back above, which may move the elements. Both vectors grow only
            // at a header, so the pointers hold for the entries that follow.
            current = &m_sections[known.first->second];
            currentNames = &entryNames[known.first->second];
            continue;
        }
        const size_t equals = line.find(u'=');
        if (!current || equals == std::u16string::npos)
            continue;
        // The first '=' splits the line, so "a=b=c" is the entry a with the value "b=c"; a '='
        // inside a name was written as \x3D. Trimming comes before unescaping to keep escaped
        // blanks at the ends.
        const CString name(Unescape(Trimmed(line.substr(0, equals))));
        if (name.IsEmpty() || !currentNames->insert(Folded(name)).second)
            continue; // the first of two equal entries counts
        current->entries.push_back(Entry{name, CString(Unescape(line.substr(equals + 1)))});
    }
}

// The caller must hold m_mutex for as long as it uses the result, since it points into m_sections,
// which Store replaces.
const CString* CProfile::Find(LPCTSTR section, LPCTSTR entry) const
{
    if (!section || !entry)
        return nullptr;
    LoadOnce();
    Section* found = FindByName(m_sections, section);
    Entry* item = found ? FindByName(found->entries, entry) : nullptr;
    return item ? &item->value : nullptr;
}

// A missing entry and one that is not a number both give defaultValue, and a negative default
// wraps just as a stored negative number does.
UINT CProfile::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const CString* text = Find(section, entry);
    UINT value = 0;
    return text && ParseInt(*text, value) ? value : static_cast<UINT>(defaultValue);
}

CString CProfile::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const CString* text = Find(section, entry);
    return text ? *text : CString(defaultValue);
}

BOOL CProfile::GetProfileBinary(LPCTSTR section, LPCTSTR entry, std::vector<BYTE>& data) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const CString* text = Find(section, entry);
    return text && ParseHex(*text, data) ? TRUE : FALSE;
}

// On success the caller owns the array and frees it with delete[]; otherwise data is null and
// bytes is 0. The lock is left to the other overload, as taking it here as well would deadlock.
BOOL CProfile::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes) const
{
    *data = nullptr;
    *bytes = 0;
    std::vector<BYTE> buffer;
    if (!GetProfileBinary(section, entry, buffer))
        return FALSE;
    *data = new BYTE[buffer.size()];
    std::copy(buffer.begin(), buffer.end(), *data);
    *bytes = static_cast<UINT>(buffer.size());
    return TRUE;
}

BOOL CProfile::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    const CString text(std::to_string(value));
    return Store(section, entry, &text);
}

// A null value deletes the entry, while an empty string is stored as a value.
BOOL CProfile::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    if (!value)
        return Store(section, entry, nullptr);
    const CString text(value);
    return Store(section, entry, &text);
}

// Two digits per byte, high half first, as ParseHex reads them: 0A FF is stored as "0AFF".
BOOL CProfile::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes)
{
    std::u16string hex;
    hex.reserve(size_t(bytes) * 2);
    for (UINT i = 0; data && i < bytes; ++i) {
        hex += kHexDigits[data[i] >> 4];
        hex += kHexDigits[data[i] & 15];
    }
    const CString text(std::move(hex));
    return Store(section, entry, &text);
}

// Changes a copy; the copy becomes the profile only once it is on disk.
BOOL CProfile::Store(LPCTSTR section, LPCTSTR entry, const CString* value)
{
    // A null entry asks for the whole section to go and a null value for one entry to go. Empty
    // names are refused because LoadOnce would drop them on the next start.
    if (!section || !section[0] || (entry && !entry[0]))
        return FALSE;
    std::lock_guard<std::mutex> lock(m_mutex);
    LoadOnce();
    Sections changed = m_sections;
    Section* target = FindByName(changed, section);
    if (!entry || !value) {
        // Deleting what is not there succeeds without touching the disk.
        if (!target)
            return TRUE;
        if (!entry) {
            changed.erase(changed.begin() + (target - changed.data()));
        } else if (Entry* item = FindByName(target->entries, entry)) {
            target->entries.erase(target->entries.begin() + (item - target->entries.data()));
        } else {
            return TRUE;
        }
    } else {
        if (!target) {
            changed.push_back(Section{CString(section), {}});
            // Fetched after the push_back, which may have moved every section.
            target = &changed.back();
        }
        if (Entry* item = FindByName(target->entries, entry)) {
            // The value held already: the file stays as it is, and a dialog
            // that stores all its settings waits for no disk.
            if (item->value == *value)
                return TRUE;
            item->value = *value;
        } else
            target->entries.push_back(Entry{CString(entry), *value});
    }
    if (!WriteFile(changed))
        return FALSE;
    m_sections.swap(changed);
    return TRUE;
}

// Sections without entries are left out, so they are gone after the next load. On any failure
// before the rename the old file stays untouched.
bool CProfile::WriteFile(const Sections& sections)
{
    std::u16string text;
    for (const Section& section : sections) {
        if (section.entries.empty())
            continue;
        if (!text.empty())
            text += u'\n';
        text += u'[' + Escape(section.name.Str(), true) + u"]\n";
        for (const Entry& entry : section.entries)
            text += Escape(entry.name.Str(), true) + u'=' + Escape(entry.value.Str(), false) + u'\n';
    }
    const std::string bytes = CString(std::move(text)).ToUtf8();

    const std::string target = m_path.ToUtf8();
    const std::string folder = FolderOf(target);
    if (!VsCreateFolders(CString::FromUtf8(folder)))
        return false;
    // A fresh random name, so files left by a crashed writer are never in the way.
    std::string temporary = target + ".tmp-XXXXXX";
    // mkostemp fills in the X's in place, so temporary then holds the real name for the rename or
    // unlink. It lies beside the target because rename cannot cross file systems.
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    // The data must be on disk before the rename; otherwise a crash could leave the profile's name
    // on an incomplete file.
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released on every path, and its
    // own error also prevents the rename.
    if (close(fd) != 0 || !written || !ReplaceFile(temporary, target)) {
        unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself survive a power cut.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is not reported, as the new file is already in place.
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

// rename replaces an existing file in one step: whoever opens the path gets the old contents or
// the new, not a mixture.
bool CProfile::ReplaceFile(const std::string& temporaryPath, const std::string& profilePath)
{
    return rename(temporaryPath.c_str(), profilePath.c_str()) == 0;
}

namespace {

// The profile of a settings file under the config folder as it is now. A
// process whose config folder moves (the program started again in the same
// process under another home) reads and writes the file of the new place, not
// the one it found first. Profiles live as long as the process: a reference
// taken earlier stays good.
CProfile& ProfileInConfigFolder(const char16_t* name)
{
    static std::mutex lock;
    static std::unordered_map<std::u16string, std::unique_ptr<CProfile>> profiles;
    // Worked out on every call, as the path is the key that picks the profile.
    const CString path = VsJoinPath(VsUserConfigFolder(), name);
    std::lock_guard<std::mutex> guard(lock);
    // The map holds pointers, so a profile keeps its address when the table is rehashed. The guard
    // covers lookup and creation only; each profile locks its own contents.
    std::unique_ptr<CProfile>& profile = profiles[path.Str()];
    if (!profile)
        profile = std::make_unique<CProfile>(path);
    return *profile;
}

}  // namespace

// Getting the profile neither reads nor creates the file; the subfolder in the name is made by the
// first write that reaches the disk.
CProfile& AfxGetAppProfile()
{
    return ProfileInConfigFolder(u"Orvanta/VstrelZEN5.conf");
}

CProfile& AfxGetEngineProfile()
{
    return ProfileInConfigFolder(u"Torvane/TorvaneDll_U.ini");
}
