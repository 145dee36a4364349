// The texture block of effect-graph files: the pictures that the graph's
// image inputs read travel inside the file. On loading each one is written
// into the user's Textures folder as "E_<name>.jpg" and the image inputs are
// pointed at it.

#include "engine/NodfxFile.h"

#include "engine/GraphMaster.h"
#include "engine/RecordCount.h"
#include "engine/UserData.h"
#include "engine/imaging/ISImageEx.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Paths.h"

#include <algorithm>

namespace torvane {

namespace {

const char16_t* const kProductFolder = u"Torvane";
const char16_t* const kTexturesFolder = u"Textures";
const char16_t* const kPlaceholder = u"<file>";
constexpr int kTextureQuality = 98;
// A one-byte empty path, present and the entry end.
constexpr ULONGLONG kMinEntryBytes = 1 + 4 + 4;

CString LastPart(const CString& path) { return VsNameOf(path); }

bool HasControlCharacter(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < 0x20 || text[i] == 0x7F)
            return true;
    }
    return false;
}

// Where the picture of a stored path is: the path itself, else the factory
// textures beside the program, else the user's Textures folder.
CString FindTexture(const CString& path)
{
    if (VsFileExists(path))
        return path;
    const CString name = LastPart(path);
    if (name.IsEmpty())
        return CString();
    const CString factory = VsFindFileNoCase(VsProgramFolder(), u"textures");
    const CString inFactory = factory.IsEmpty() ? CString() : VsFindFileNoCase(factory, name);
    if (!inFactory.IsEmpty() && VsFileExists(inFactory))
        return inFactory;
    return CUserData(kProductFolder, 0).GetFilePath(kTexturesFolder, name);
}

void StoreTextures(CArchive& ar, CGraphMaster& graph)
{
    CStringArray collected;
    graph.CollectImagePaths(collected);
    std::vector<CString> paths;
    for (INT_PTR i = 0; i < collected.GetSize(); ++i) {
        if (std::find(paths.begin(), paths.end(), collected[i]) == paths.end())
            paths.push_back(collected[i]);
    }
    ar << static_cast<int>(paths.size());
    for (CString path : paths) {
        if (path == kPlaceholder)
            path.Empty();
        ar << path;
        CISImageEx image;
        const CString found = path.IsEmpty() ? CString() : FindTexture(path);
        const bool present = !found.IsEmpty() && image.LoadFile(found) == CISImageEx::resultOk &&
                             image.HasPixels() && image.GetBits() == 24;
        ar << (present ? 1 : 0);
        if (present)
            image.SerializeAsJpeg(ar);
        ar << 0;
    }
    ar << 0;
}

void LoadTextures(CArchive& ar, CGraphMaster& graph)
{
    const CUserData user(kProductFolder, 0);
    const int count = ReadRecordCount(ar, kMinEntryBytes);
    CStringArray oldPaths;
    CStringArray newPaths;
    for (int i = 0; i < count; ++i) {
        CString path;
        int present = 0;
        ar >> path >> present;
        CISImageEx image;
        if (present)
            image.SerializeAsJpeg(ar);
        int entryEnd = 0;
        ar >> entryEnd;
        const CString name = TextureFileName(path);
        if (!image.HasPixels() || name.IsEmpty())
            continue;
        const CString target = user.GetFilePath(kTexturesFolder, name);
        if (target.IsEmpty())
            continue;
        // The kit writes a temporary file and renames it over the old one.
        image.m_jpegQuality = kTextureQuality;
        image.SaveFile(target, CISImageEx::typeJpeg);
        // A picture that could not be saved is pointed at all the same.
        oldPaths.Add(path);
        newPaths.Add(target);
    }
    if (count > 0)
        graph.RemapImagePaths(oldPaths, newPaths);
    int blockEnd = 0;
    ar >> blockEnd;
}

} // namespace

CString TextureFileName(const CString& storedPath)
{
    CString name = LastPart(storedPath);
    if (name.IsEmpty() || name == u"." || name == u".." || HasControlCharacter(name))
        return CString();
    CString tail = name.Right(4);
    tail.MakeLower();
    if (tail != u".jpg") {
        name.Remove(u'.');
        name += u".jpg";
    }
    if (name.Left(2) != u"E_")
        name = u"E_" + name;
    return name;
}

void SerializeTextureBlock(CArchive& ar, CGraphMaster& graph)
{
    if (ar.IsStoring())
        StoreTextures(ar, graph);
    else
        LoadTextures(ar, graph);
}

} // namespace torvane
