/*
 * Keeps the user's frame size presets as three parallel string arrays, stores them through an
 * archive, and converts between a frame size and its text. Row i is made of element i of each
 * array, so every change has to touch all three. Loading and saving both run through Serialize,
 * inside the preset file helpers. SizePresetString and ParseSizePreset are counterparts: one
 * multiplies by the Mega Render factor, the other divides by it.
 */
#include "animation/UserSizes.h"

#include "animation/PresetFiles.h"
#include "animation/UserDiffData.h"

namespace {

// The framework's element count: two bytes below 0xFFFF, else 0xFFFF and four.
void WriteCount(CArchive& ar, INT_PTR count)
{
    // 0xFFFF itself must take the long form, because that value is the escape: 65534 is written in
    // two bytes, 65535 as the escape followed by four.
    if (count < 0xFFFF) {
        ar << WORD(count);
    } else {
        ar << WORD(0xFFFF) << UINT(count);
    }
}

INT_PTR ReadCount(CArchive& ar)
{
    WORD small = 0;
    ar >> small;
    ULONGLONG count = small;
    if (small == 0xFFFF) {
        UINT large = 0;
        ar >> large;
        count = large;
    }
    // Every string takes at least one byte: a count the rest of the file
    // cannot hold is damage, not an allocation.
    ar.CheckCount(count, 1);
    return static_cast<INT_PTR>(count);
}

void WriteArray(CArchive& ar, const CStringArray& strings)
{
    WriteCount(ar, strings.GetSize());
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        ar << strings[i];
}

void ReadArray(CArchive& ar, CStringArray& strings)
{
    const INT_PTR count = ReadCount(ar);
    strings.RemoveAll();
    for (INT_PTR i = 0; i < count; ++i) {
        CString text;
        ar >> text;
        strings.Add(text);
    }
}

}  // namespace

void UserSizePresets::RemoveAll()
{
    names.RemoveAll();
    descriptions.RemoveAll();
    sizes.RemoveAll();
}

void UserSizePresets::Add(const CString& name, const CString& description, const CString& size)
{
    names.Add(name);
    descriptions.Add(description);
    sizes.Add(size);
}

void UserSizePresets::RemoveAt(int index)
{
    // An index out of range is ignored, leaving the rows aligned.
    if (index < 0 || index >= GetCount())
        return;
    names.RemoveAt(index);
    descriptions.RemoveAt(index);
    sizes.RemoveAt(index);
}

void UserSizePresets::Copy(const UserSizePresets& other)
{
    names.Copy(other.names);
    descriptions.Copy(other.descriptions);
    sizes.Copy(other.sizes);
}

void UserSizePresets::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteArray(ar, names);
        WriteArray(ar, descriptions);
        WriteArray(ar, sizes);
        return;
    }
    // Reads into a local object, so an exception halfway leaves the current presets untouched.
    UserSizePresets read;
    ReadArray(ar, read.names);
    ReadArray(ar, read.descriptions);
    ReadArray(ar, read.sizes);
    // Rows belong together: arrays of different lengths have lost rows.
    if (read.descriptions.GetSize() != read.names.GetSize() || read.sizes.GetSize() != read.names.GetSize())
        AfxThrowArchiveException(CArchiveException::badSchema);
    Copy(read);
}

CString UserSizesPath(bool make)
{
    CUserDiffData store(u"Vistrel5", u"Animation");
    const CString folder = make ? store.CreateUserFolder() : store.GetUserFolder();
    if (folder.IsEmpty())
        return CString();
    return store.GetUserFilePath(u"usersizes.lib");
}

void LoadUserSizes(const CString& path, UserSizePresets& presets)
{
    // A failed read empties the list here, although Serialize alone would have kept the old rows.
    if (!ReadPresetFile(path, [&](CArchive& ar) { presets.Serialize(ar); }))
        presets.RemoveAll();
}

bool SaveUserSizes(const CString& path, UserSizePresets& presets)
{
    return WritePresetFile(path, [&](CArchive& ar) { presets.Serialize(ar); });
}

// Modes 1 and 2 give 2 and 4; every other value gives 1, so the result can always be divided by.
int MegaRenderFactor(int megaRender)
{
    return megaRender == 1 ? 2 : megaRender == 2 ? 4 : 1;
}

CString SizePresetDescription(int width, int height, int megaRender)
{
    CString text;
    if (megaRender == 1 || megaRender == 2)
        text.Format(u"(%d x %d) %dx Mega Render", width, height, MegaRenderFactor(megaRender));
    else
        text.Format(u"(%d x %d)", width, height);
    return text;
}

// 1920 x 1080 in mode 2 gives "4:7680,4320", and in mode 0 plain "1920,1080".
CString SizePresetString(int width, int height, int megaRender)
{
    // In 64 bits: a typed size times four can pass the int range.
    const long long factor = MegaRenderFactor(megaRender);
    CString text;
    if (factor > 1)
        text.Format(u"%d:%d,%d", static_cast<int>(factor), width * factor, height * factor);
    else
        text.Format(u"%d,%d", width, height);
    return text;
}

// "4:7680,4320" gives mode 2 and 1920 x 1080. Text without a known prefix is read as mode 0.
ParsedSizePreset ParseSizePreset(const CString& text)
{
    ParsedSizePreset parsed;
    CString rest = text;
    if (rest.Left(2) == u"2:")
        parsed.megaRender = 1;
    else if (rest.Left(2) == u"4:")
        parsed.megaRender = 2;
    if (parsed.megaRender)
        rest = rest.Mid(2);
    const int comma = rest.Find(u',');
    const int factor = MegaRenderFactor(parsed.megaRender);
    // Whole-number division drops any remainder: "2:5,5" gives 2 x 2. Without a comma the whole
    // rest is the width and the height stays 0.
    parsed.width = _ttoi(comma >= 0 ? rest.Left(comma) : rest) / factor;
    parsed.height = comma >= 0 ? _ttoi(rest.Mid(comma + 1)) / factor : 0;
    return parsed;
}
