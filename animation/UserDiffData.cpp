/*
 * Resolves item names against a user folder and a factory folder, and changes files on the user
 * side only. Lookups reduce a name to a bare file name or a clean relative path, then FindNoCase
 * walks it, first in the user folder and then in the factory one. Hiding a factory item leaves a
 * marker file in the user folder, which ListItems reads back and ReinstallFactoryItems deletes.
 * The only state an object gathers after construction is the documents folder path, so an override
 * has to be set before the object is made.
 */
#include "animation/UserDiffData.h"

#include "platform/framework/Paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_set>

namespace fs = std::filesystem;

// The position in the table is not the library kind: FBFcache has kind 9 at index 6, Textures kind
// 0 at index 15, and no row has 10. A search by kind has to compare libraryKind.
const LibraryCategory kLibraryCategories[] = {
    {u"Snapshots", -1},  {u"save", -1},     {u"Animation", -1},   {u"AnimExport", -1}, {u"FFMPEG", -1},
    {u"Recording", -1},  {u"FBFcache", 9},  {u"exporttemp", -1},  {u"PDFexport", -1},  {u"Clipboard", -1},
    {u"droptemp", -1},   {u"preset", -1},   {u"Objects\\User", -1}, {u"Torvane", -1},  {u"TorvaneShape", -1},
    {u"Textures", 0},    {u"Transp", 1},    {u"Styles", 2},       {u"Objects", 3},     {u"Swatches", 4},
    {u"Surface", 5},     {u"Bumpmap", 6},   {u"Colormap", 7},     {u"NPR", 8},         {u"Temp", 11}};
// Computed here because the header declares the array without a bound, so sizeof works only beside
// the definition.
const int kLibraryCategoryCount = int(sizeof(kLibraryCategories) / sizeof(kLibraryCategories[0]));

namespace {

// Shared by all stores. An object takes it over on its first GetDocumentsFolder call, which its
// constructor already triggers, so a later change reaches only objects made afterwards.
CString g_documentsOverride;

bool EndsWithSeparator(const CString& text)
{
    const int n = text.GetLength();
    return n > 0 && (text[n - 1] == u'\\' || text[n - 1] == u'/');
}

CString WithoutTrailingSeparator(const CString& text)
{
    // The length test keeps a lone "/" whole; stripping it would turn the root into an empty path.
    // Only one separator is removed.
    return EndsWithSeparator(text) && text.GetLength() > 1 ? text.Left(text.GetLength() - 1) : text;
}

// A zero unit would end the name early on its way to the system, so "..\0x"
// would reach the folder above: such names are no names.
bool HasZeroUnit(const CString& name) { return name.Str().find(u'\0') != std::u16string::npos; }

// Expects a name already cut by GetPathFileName, as separators are not looked for here. "." and
// ".." are refused because they would address the folder itself or its parent.
bool IsFileName(const CString& name)
{
    return !name.IsEmpty() && name != u"." && name != u".." && !HasZeroUnit(name);
}

// A relative name with '/' between its parts; empty for a rooted name or one
// that climbs out with "..".
CString SafeRelative(CString name)
{
    name.Replace(u'\\', u'/');
    if (name.IsEmpty() || name[0] == u'/' || HasZeroUnit(name)) return CString();
    CString relative;
    int start = 0;
    // A start equal to the length gives one last empty part, which is skipped. "a\.\b//c" becomes
    // "a/b/c", while "a/../b" is refused outright even though it would end inside the folder.
    while (start <= name.GetLength()) {
        int end = name.Find(u'/', start);
        if (end < 0) end = name.GetLength();
        const CString part = name.Mid(start, end - start);
        start = end + 1;
        if (part.IsEmpty() || part == u".") continue;
        if (part == u"..") return CString();
        relative += (relative.IsEmpty() ? CString() : CString(u"/")) + part;
    }
    return relative;
}

// The part of path below folder, or empty when path does not lie inside it.
CString Below(const CString& path, const CString& folder)
{
    // The closing slash keeps "/data/user2/x" from counting as below "/data/user". The comparison
    // respects case.
    const CString prefix = WithoutTrailingSeparator(folder) + u"/";
    if (path.GetLength() <= prefix.GetLength() || path.Left(prefix.GetLength()) != prefix) return CString();
    return path.Mid(prefix.GetLength());
}

} // namespace

// Constructing a store touches the disk: the user folder is created if it is not there yet. The
// category is normalised first, so that "Objects\User" becomes the two levels "Objects/User".
CUserDiffData::CUserDiffData(const CString& productFolder, const CString& category)
    : m_productFolder(productFolder)
{
    m_category = StripTrailingBackslash(category);
    m_category.Replace(u'\\', u'/');
    m_category = WithoutTrailingSeparator(m_category);
    CreateUserFolder();
}

void CUserDiffData::SetDocumentsFolderOverride(const CString& folder) { g_documentsOverride = folder; }

CString CUserDiffData::StripTrailingBackslash(const CString& text)
{
    const int n = text.GetLength();
    return n > 0 && text[n - 1] == u'\\' ? text.Left(n - 1) : text;
}

CString CUserDiffData::GetDocumentsFolder()
{
    if (m_documentsFolder.IsEmpty())
        m_documentsFolder = g_documentsOverride.IsEmpty() ? VsUserDocumentsFolder() : g_documentsOverride;
    return m_documentsFolder;
}

CString CUserDiffData::GetUserFolder()
{
    // An empty category stands for the product folder itself.
    const CString product = VsJoinPath(WithoutTrailingSeparator(GetDocumentsFolder()), m_productFolder);
    return m_category.IsEmpty() ? product : VsJoinPath(product, m_category);
}

CString CUserDiffData::CreateUserFolder()
{
    const CString user = GetUserFolder();
    if (!VsFolderExists(user)) VsCreateFolders(user);
    return user;
}

// Unlike the user path, this one has no product folder level.
CString CUserDiffData::GetFactoryFolder() const { return VsJoinPath(VsProgramFolder(), m_category); }

// Goes down one level at a time, so every part takes the spelling found on disk. Parts must be
// separated by '/'.
CString CUserDiffData::FindNoCase(const CString& folder, const CString& relative)
{
    CString path = folder;
    int start = 0;
    while (start < relative.GetLength()) {
        int end = relative.Find(u'/', start);
        if (end < 0) end = relative.GetLength();
        path = VsFindFileNoCase(path, relative.Mid(start, end - start));
        if (path.IsEmpty()) return path;
        start = end + 1;
    }
    // An empty relative name never enters the loop and would leave the folder itself as the
    // result; reporting it as not found keeps DeleteFile from being handed a folder.
    return path == folder ? CString() : path;
}

bool CUserDiffData::DeleteFile(const CString& path)
{
    std::error_code ec;
    // True only when something was really removed, which ReinstallFactoryItems counts on. The
    // empty path FindNoCase gives for a missing file is accepted, and the error code keeps a
    // failed removal from throwing.
    return !path.IsEmpty() && fs::remove(fs::path(path.ToUtf8()), ec);
}

CString CUserDiffData::GetUserFilePath(const CString& name)
{
    const CString fileName = GetPathFileName(name);
    if (!IsFileName(fileName)) return CString();
    const CString user = GetUserFolder();
    const CString existing = FindNoCase(user, fileName);
    // The spelling on disk wins, so saving "oil.sty" when "Oil.sty" exists reuses that file
    // instead of adding a second one on a case-sensitive disk.
    return existing.IsEmpty() ? VsJoinPath(user, fileName) : existing;
}

CString CUserDiffData::FindFile(const CString& name)
{
    CString relative;
    if (name.Find(u":\\") >= 0 || name.Find(u":/") >= 0 || name.Left(2) == u"\\\\") {
        // A full path stored on another system: its file name in the two folders.
        relative = GetPathFileName(name);
        if (!IsFileName(relative)) return CString();
    } else if (!name.IsEmpty() && name[0] == u'/') {
        // The part below either folder is searched again in both, so a stored path to a factory
        // item still finds the user's edited copy.
        relative = Below(name, GetUserFolder());
        if (relative.IsEmpty()) relative = Below(name, GetFactoryFolder());
        if (relative.IsEmpty()) return CString();
        // Matching the prefix is not enough: the remainder could still climb out with "..".
        relative = SafeRelative(relative);
    } else {
        relative = SafeRelative(name);
    }
    if (relative.IsEmpty()) return CString();
    const CString user = FindNoCase(GetUserFolder(), relative);
    if (!user.IsEmpty()) return user;
    return FindNoCase(GetFactoryFolder(), relative);
}

CString CUserDiffData::GetWritablePath(const CString& name)
{
    // Any sub-path in name is dropped here, whereas FindFile keeps a relative one.
    const CString fileName = GetPathFileName(name);
    if (!IsFileName(fileName)) return CString();
    const CString user = FindNoCase(GetUserFolder(), fileName);
    if (!user.IsEmpty()) return user;
    const CString factory = FindNoCase(GetFactoryFolder(), fileName);
    if (factory.IsEmpty()) return CString();
    const CString target = VsJoinPath(CreateUserFolder(), fileName);
    std::error_code ec;
    fs::copy_file(fs::path(factory.ToUtf8()), fs::path(target.ToUtf8()), fs::copy_options::overwrite_existing, ec);
    // A failed copy must not hand out a path that does not hold the item.
    return ec ? CString() : target;
}

int CUserDiffData::GetItemOrigin(const CString& name)
{
    const CString fileName = GetPathFileName(name);
    if (!IsFileName(fileName)) return 0;
    // A sum of 1 for the user copy and 2 for the factory copy. Markers are not consulted, so a
    // hidden factory item still gives 2.
    return (FindNoCase(GetUserFolder(), fileName).IsEmpty() ? 0 : 1) +
           (FindNoCase(GetFactoryFolder(), fileName).IsEmpty() ? 0 : 2);
}

int CUserDiffData::RemoveItem(const CString& name, BOOL hide)
{
    const CString fileName = GetPathFileName(name);
    const int origin = GetItemOrigin(fileName);
    // With origin 3 and hide set, the user copy is left to MarkFactoryItemDeleted, which deletes
    // it itself. Without hide, deleting it lets the factory item show through again. An item of
    // origin 1 never gets a marker.
    if (origin == 1 || (origin == 3 && !hide)) DeleteFile(FindNoCase(GetUserFolder(), fileName));
    if ((origin == 2 || origin == 3) && hide) MarkFactoryItemDeleted(fileName);
    return origin;
}

int CUserDiffData::MarkFactoryItemDeleted(const CString& name)
{
    const CString fileName = GetPathFileName(name);
    if (!IsFileName(fileName)) return 0;
    // The user copy goes too, since FindFile would otherwise still return it while the marker
    // hides its name in the list.
    DeleteFile(FindNoCase(GetUserFolder(), fileName));
    const CString marker =
        VsJoinPath(GetUserFolder(), RemoveExtension(fileName) + u"_deleted_." + GetPathExtension(fileName));
    std::ofstream out(fs::path(marker.ToUtf8()), std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out.put('\0');
    // Closed before the test so that a failure while flushing the byte counts as well.
    out.close();
    return out ? 1 : 0;
}

// Appends to result without clearing it. nameFilter is compared with the title, without extension
// and ignoring case: it must equal the title, or merely occur in it when contains is set.
void CUserDiffData::FindFiles(const CString& folder, const CString& extensions, CStringArray& result,
                              const CString& nameFilter, BOOL fullPath, BOOL contains)
{
    const CExtensionList list(extensions, true);
    const CString base = WithoutTrailingSeparator(folder);
    const CString filter = LowerCopy(nameFilter);
    CStringArray names;
    ListFolderFiles(base, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& name = names[i];
        if (!list.MaskMatches(name)) continue;
        if (!filter.IsEmpty()) {
            const CString title = LowerCopy(RemoveExtension(name));
            if (contains ? title.Find(filter) < 0 : title != filter) continue;
        }
        const CString entry = fullPath ? VsJoinPath(base, name) : name;
        if (list.numbered) {
            if (ParseNumericExtension(LowerCopy(name.Right(3))) >= 1) result.Add(entry);
        } else if (list.listMode) {
            const CString ext = LowerCopy(GetPathExtension(name));
            for (INT_PTR p = 0; p < list.parts.GetSize(); ++p)
                if (list.parts[p] == ext || (list.parts[p] == u"999" && ParseNumericExtension(ext) >= 1))
                    result.Add(entry);
        } else {
            result.Add(entry);
        }
    }
}

void CUserDiffData::ListItems(const CString& extension, CStringArray& result, const CString& nameFilter,
                              BOOL hideDeleted, BOOL fullPath)
{
    CString ext = extension;
    // Accepts "*.png", ".png" and "png" alike.
    ext.TrimLeft(u'*');
    ext.TrimLeft(u'.');
    CStringArray found;
    FindFiles(GetUserFolder(), ext, found, nameFilter, fullPath, FALSE);
    FindFiles(GetFactoryFolder(), ext, found, nameFilter, fullPath, FALSE);

    // User entries come first, so keeping the first of each name (case
    // ignored) lets the user copy override its factory namesake.
    std::unordered_set<std::u16string> seen;
    std::unordered_set<std::u16string> hidden;
    CStringArray work;
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        const CString fileName = GetPathFileName(found[i]);
        if (!seen.insert(LowerCopy(fileName).Str()).second) continue;
        if (hideDeleted && fileName.Find(u"_deleted_") >= 0) {
            // "Oil_deleted_.sty" puts "oil.sty" into hidden. Without hideDeleted, markers stay in
            // the list as ordinary entries.
            CString restored = fileName;
            restored.Replace(u"_deleted_", u"");
            hidden.insert(LowerCopy(restored).Str());
            continue;
        }
        work.Add(found[i]);
    }
    if (!hidden.empty()) {
        CStringArray kept;
        // A second pass, because a user file may have been added to work before its marker was
        // met.
        for (INT_PTR i = 0; i < work.GetSize(); ++i)
            if (!hidden.count(LowerCopy(GetPathFileName(work[i])).Str())) kept.Add(work[i]);
        work.RemoveAll();
        work.Append(kept);
    }
    // Only the new entries are sorted; whatever result already held stays in front in its old
    // order.
    SortByFileName(work);
    result.Append(work);
}

CString CUserDiffData::MakeNumberedName(const CString& prefix, const CString& extension)
{
    CStringArray names;
    FindFiles(GetUserFolder(), extension, names, CString(), FALSE, FALSE);
    int largest = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString rest = RemoveExtension(names[i]).Mid(prefix.GetLength());
        int value = 0;
        // Saturates well below the int range so the next number stays representable.
        for (int k = 0; k < rest.GetLength() && rest[k] >= u'0' && rest[k] <= u'9'; ++k)
            value = value >= 100000000 ? 999999999 : value * 10 + (rest[k] - u'0');
        // Takes the largest number plus one and leaves gaps unfilled: Snap0007 and Snap0012 lead
        // to Snap0013.
        largest = std::max(largest, value);
    }
    CString name;
    // Four digits are a minimum, so 9999 is followed by 10000. No file is created, so a second
    // call before the first name is used returns the same name.
    name.Format(u"%s%04d.%s", prefix.GetString(), largest + 1, extension.GetString());
    return VsJoinPath(GetUserFolder(), name);
}

// Deletes the markers first, then the user copies that have a factory namesake, with their
// thumbnails. The user's own items match no factory name and stay. The result counts every file
// removed.
int CUserDiffData::ReinstallFactoryItems(const CString& extension, const CString& thumbnailExtension)
{
    int deleted = 0;
    const CString user = GetUserFolder();
    CStringArray markers;
    FindFiles(user, extension, markers, u"_deleted_", TRUE, TRUE);
    for (INT_PTR i = 0; i < markers.GetSize(); ++i) deleted += DeleteFile(markers[i]) ? 1 : 0;

    CStringArray factory;
    FindFiles(GetFactoryFolder(), extension, factory, CString(), FALSE, FALSE);
    for (INT_PTR i = 0; i < factory.GetSize(); ++i) {
        deleted += DeleteFile(FindNoCase(user, factory[i])) ? 1 : 0;
        if (!thumbnailExtension.IsEmpty())
            deleted += DeleteFile(FindNoCase(user, ReplaceExtension(factory[i], thumbnailExtension))) ? 1 : 0;
    }
    return deleted;
}
