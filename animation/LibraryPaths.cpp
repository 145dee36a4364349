/*
 * Cuts and compares paths as plain text and lists folders through std::filesystem. The existence
 * and size queries and the folder listing hand error codes to the library and answer a failure
 * with 0 or a shorter list. A search turns the caller's mask into a CExtensionList, lists the
 * folder, tests each name, appends the hits to the caller's array and sorts that array. Lookups by
 * name lower both sides, so case does not matter there.
 */
#include "animation/LibraryPaths.h"

#include "platform/framework/Paths.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <vector>

namespace fs = std::filesystem;

namespace {

int LastSeparator(const CString& path)
{
    // ReverseFind gives -1 when nothing is found, so the maximum is the later separator of either
    // style, or -1 when there is neither.
    return std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
}

fs::path Native(const CString& path) { return fs::path(path.ToUtf8()); }

} // namespace

int FileExists(const CString& path)
{
    if (path.IsEmpty()) return 0;
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // existing.
    return fs::exists(fs::symlink_status(Native(path), ec)) ? 1 : 0;
}

int64_t GetFileSizeOf(const CString& path)
{
    if (path.IsEmpty()) return 0;
    std::error_code ec;
    const auto size = fs::file_size(Native(path), ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

CString GetPathFileName(const CString& path)
{
    const int at = LastSeparator(path);
    return at < 0 ? path : path.Mid(at + 1);
}

CString GetPathFolder(const CString& path)
{
    const int at = LastSeparator(path);
    CString folder = at < 0 ? path : path.Left(at);
    const int n = folder.GetLength();
    // A doubled separator leaves one behind: "a//b" is cut to "a/" and then to "a".
    if (n > 0 && (folder[n - 1] == u'\\' || folder[n - 1] == u'/')) folder = folder.Left(n - 1);
    return folder;
}

CString GetPathExtension(const CString& path)
{
    const int at = path.ReverseFind(u'.');
    return at < 0 ? path : path.Mid(at + 1);
}

CString RemoveExtension(const CString& path)
{
    const int at = path.ReverseFind(u'.');
    return at < 0 ? path : path.Left(at);
}

CString ReplaceExtension(const CString& path, const CString& extension)
{
    if (path.IsEmpty()) return path;
    CString ext = extension;
    ext.TrimLeft(u'.');
    return RemoveExtension(path) + u"." + ext;
}

CString GetProgramFolder(const CString& name) { return VsJoinPath(VsProgramFolder(), name); }

CString MakeValidFileName(const CString& name)
{
    CString valid = name;
    for (char16_t c : std::u16string(u"<>:\"/\\|?*")) valid.Replace(c, u'_');
    return valid;
}

CString LowerCopy(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    return lower;
}

CString TakeItemByName(CStringArray& list, const CString& name)
{
    const CString wanted = LowerCopy(name);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (LowerCopy(GetPathFileName(list[i])) == wanted) {
            // The entry is copied out first, because RemoveAt takes the element out of the list.
            CString item = list[i];
            list.RemoveAt(i);
            return item;
        }
    }
    return CString();
}

int MoveItemToFront(CStringArray& list, const CString& name)
{
    const CString item = TakeItemByName(list, name);
    if (item.IsEmpty()) return 0;
    list.InsertAt(0, item);
    return 1;
}

int ParseNumericExtension(const CString& extension)
{
    CString text = extension;
    text.TrimLeft(u'.');
    // With exactly three characters the value cannot pass 999, and -1 stays distinct from "000",
    // which gives 0.
    if (text.GetLength() != 3 || text[0] < u'0' || text[0] > u'9') return -1;
    int value = 0;
    for (int i = 0; i < 3 && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10 + (text[i] - u'0');
    return value;
}

void SortByFileName(CStringArray& list)
{
    const INT_PTR n = list.GetSize();
    std::vector<std::u16string> keys;
    keys.reserve(size_t(n));
    for (INT_PTR i = 0; i < n; ++i) keys.push_back(LowerCopy(GetPathFileName(list[i])).Str());
    std::vector<size_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), size_t(0));
    // The sort moves indices, with each key lowered once beforehand; afterwards order[i] is the
    // old index of the item that belongs at place i. Equal names keep their old order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    CStringArray sorted;
    sorted.SetSize(n);
    for (INT_PTR i = 0; i < n; ++i) sorted[i] = list[INT_PTR(order[size_t(i)])];
    list.RemoveAll();
    list.Append(sorted);
}

CExtensionList::CExtensionList(CString list, bool allowNumbered)
{
    list.TrimLeft(u'*');
    list.TrimLeft(u'.');
    if (allowNumbered && list == CString(u"999")) {
        numbered = true;
        single = u"*";
        return;
    }
    // At least one character must stand before the first ';'. "*.jpg;*.PNG" has lost its leading
    // "*." by now and is split into "jpg" and "png".
    if (list.Find(u';') >= 1) {
        listMode = true;
        single = u"*";
        int start = 0;
        while (start < list.GetLength()) {
            const int end = list.Find(u';', start);
            CString part = end < 0 ? list.Mid(start) : list.Mid(start, end - start);
            start = end < 0 ? list.GetLength() : end + 1;
            if (end < 0 && part.IsEmpty()) break;
            part.MakeLower();
            part.TrimLeft(u'*');
            part.TrimLeft(u'.');
            parts.Add(part);
        }
        return;
    }
    single = list;
}

bool CExtensionList::MaskMatches(const CString& fileName) const
{
    // Besides the two special modes, the mask "*.*" arrives here as "*", since the constructor
    // strips the leading "*" and then the dot.
    if (single == CString(u"*")) return true;
    const int dot = fileName.ReverseFind(u'.');
    const CString ext = dot < 0 ? CString() : fileName.Mid(dot + 1);
    return ext.CompareNoCase(single) == 0;
}

void ListFolderFiles(const CString& folder, CStringArray& names)
{
    std::error_code ec;
    for (fs::directory_iterator it(Native(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // The type query has its own error code, so a failure there keeps the entry in the list
        // and does not end the loop.
        if (it->is_directory(typeError)) continue;
        const CString name = CString::FromUtf8(it->path().filename().string());
        if (name.IsEmpty() || name == CString(u".") || name == CString(u"..")) continue;
        names.Add(name);
    }

}

void FindFilesInTree(const CString& folder, const CString& extensions, CStringArray& result, const CString& nameFilter)
{
    const CString filter = LowerCopy(nameFilter);
    const CExtensionList list(extensions, false);
    CString base = folder;
    // The length test keeps a bare "/" as the root folder.
    if (base.GetLength() > 1 && (base.Right(1) == CString(u"\\") || base.Right(1) == CString(u"/")))
        base = base.Left(base.GetLength() - 1);
    CStringArray names;
    ListFolderFiles(base, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& name = names[i];
        if (!list.MaskMatches(name)) continue;
        const CString path = VsJoinPath(base, name);
        // In list mode the mask has let each name through, so the extension is compared here;
        // nameFilter is not applied in this mode.
        if (list.listMode) {
            const CString ext = LowerCopy(GetPathExtension(name));
            for (INT_PTR p = 0; p < list.parts.GetSize(); ++p)
                if (list.parts[p] == ext) result.Add(path);
        } else if (filter.IsEmpty() || LowerCopy(name).Find(filter) >= 0) {
            result.Add(path);
        }
    }
    SortByFileName(result);
}
