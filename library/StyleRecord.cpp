/*
 * Moves groups of appearance settings between drawing objects and stores the objects as preset
 * files. For a new style, MakeStyleObject fills a fresh object from the current one and
 * WriteStyleFile saves it; to apply one, ReadStyleFile loads it into a scratch object and
 * ApplyStyleGroup copies the tab's group into each target. Both directions use the same label
 * lists, which CopyLabels resolves through the member table, so adding a label to a list changes
 * both saving and applying.
 */
#include "library/StyleRecord.h"

#include "animation/LibraryPaths.h"
#include "animation/PresetFiles.h"
#include "objects/DrawObject.h"
#include "library/TransferRecord.h"
#include "objects/DrawObjectMembers.h"
#include "platform/framework/Paths.h"

#include <initializer_list>

namespace {

// The record's loaded form finishes the object (size from its box, normal look).
constexpr int kRecordFinished = 0;
// A bevel below this one is lit by the object's lights, not by its own shading.
constexpr int kFirstOwnLightBevel = 16;
constexpr int kUnlitBevelIntensity = 75;
// These fills stay within the style object: FillColor is not in the transparency, bevel or effect
// group, so applying such a style leaves the target's own colour alone.
constexpr COLORREF kBevelSampleFill = 0x808080;
constexpr COLORREF kEffectSampleFill = 0xE0E0E0;
constexpr COLORREF kTranspSampleFill = 0x000000;
const RECT kSampleCircle{0, 0, 65, 65};

using Labels = std::initializer_list<const char*>;

// The colour group; the last two hold the generated texture and its three
// numbers, which the properties grid shows no line for.
const Labels kColorGroup = {"FillColor", "BackColor",     "sTextureName", "Color Fill",
                            "GradientAngle", "Grain",     "F-B",          "TextureTransp",
                            "Bump3D",    "BumpInt",       "GeneratedTexture", "GeneratedTextureParams"};
// The gradient's three handles are the six Transp doubles; TranspInvert has no grid line.
const Labels kTranspGroup = {"TranspType",   "TransparencyValue", "TranspAngle", "TTLayerTransp",
                             "MixingMode",   "TranspStartX",      "TranspEndX",  "TranspMiddle",
                             "TranspStartY", "TranspEndY",        "TranspExtra", "TranspInvert"};
const Labels kBevelGroup = {"BevelType", "BevelWidth", "BevelIntensity", "BevelAngle"};
// A new effect style leaves DropWidth at its default; applying one takes it.
const Labels kEffectStyleGroup = {"DropType",  "DropOffset", "DropAngle",      "DropIntensity",
                                  "DropColor", "DropWidthD", "DropImageMargin"};
const Labels kLightsGroup = {"LightsOn", "Lights"};
const Labels kDefaultsGroup = {"Color Fill", "Grain",     "F-B",            "FillColor",  "BackColor",
                               "sTextureName", "BevelType", "BevelWidth", "BevelIntensity", "BevelAngle"};

// A label that the member table does not know is passed over without an error, so a misspelt one
// shows only as a setting that never gets copied.
void CopyLabels(CDrawObject& target, const CDrawObject& source, const Labels& labels)
{
    for (const char* label : labels)
        if (const CDrawObjectMember* member = FindDrawObjectMember(label)) member->copy(target, source);
}

} // namespace

bool ReadStyleFile(const CString& path, CDrawObject& scratch)
{
    return ReadPresetFile(path, [&](CArchive& ar) { scratch.SerializeObject(ar, kRecordFinished); });
}

// The style is not const because the same SerializeObject call serves reading and writing.
bool WriteStyleFile(const CString& path, CDrawObject& style)
{
    return WritePresetFile(path, [&](CArchive& ar) { style.SerializeObject(ar, kRecordFinished); });
}

bool WriteLibraryObjectFile(const CString& path, const std::vector<CDrawObject*>& objects)
{
    return WritePresetFile(path, [&](CArchive& ar) { WriteTransferRecord(ar, objects); });
}

void MakeStyleObject(CDrawObject& style, const CDrawObject& current, int tab)
{
    switch (tab) {
    case kStyleTabColor:
        CopyLabels(style, current, kColorGroup);
        break;
    case kStyleTabTransp:
        style.FillColor = kTranspSampleFill;
        CopyLabels(style, current, kTranspGroup);
        break;
    case kStyleTabBevel:
        style.FillColor = kBevelSampleFill;
        CopyLabels(style, current, kBevelGroup);
        break;
    case kStyleTabEffect:
        style.FillColor = kEffectSampleFill;
        CopyLabels(style, current, kEffectStyleGroup);
        break;
    default:
        style.CopyFrom(&current);
        break;
    }
    // Comes after the copy, since on the other tabs CopyFrom brings the current object's kind and
    // shape along; the sample shape then replaces that shape.
    if (style.IsPolynomeText())
        style.MakeStyleSample();
    else
        style.MakeCircle(kSampleCircle);
}

int ApplyStyleGroup(CDrawObject& target, const CDrawObject& style, int tab)
{
    int lane = 0;
    switch (tab) {
    case kStyleTabColor:
        CopyLabels(target, style, kColorGroup);
        target.MakeColorSwatch();
        lane = 3;
        break;
    case kStyleTabTransp:
        CopyLabels(target, style, kTranspGroup);
        lane = 4;
        break;
    case kStyleTabBevel: {
        // A subpicture's bevel type is its marker: it stays.
        const int kept = target.BevelType;
        CopyLabels(target, style, kBevelGroup);
        // Only the type is put back; width, intensity and angle still come from the style. The
        // marker types are those above BEVEL_SUBPICTURE, not that value itself.
        if (kept > BEVEL_SUBPICTURE) target.BevelType = kept;
        break;
    }
    case kStyleTabEffect:
        CopyLabels(target, style, kEffectStyleGroup);
        CopyLabels(target, style, {"DropWidth"});
        lane = 5;
        break;
    case kStyleTabLights:
        CopyLabels(target, style, kLightsGroup);
        break;
    case kStyleTabPaint:
        return 0;
    default:
        // Serves the Style tab and every tab without a case of its own, and takes the whole look
        // rather than one group.
        target.CopyBitmapFillFrom(&style);
        target.CopyAttributesFrom(&style, TRUE);
        lane = 100;
        break;
    }
    // Tests the type the target has after the copy. For type 10, which is below 16, lights that
    // are on set the intensity to 0. With lights off, the Lights tab sets it to 75, while the
    // Bevel tab keeps the intensity just copied from the style. Types from 16 up are left alone.
    if ((tab == kStyleTabBevel || tab == kStyleTabLights) && target.BevelType < kFirstOwnLightBevel) {
        if (target.LightsOn)
            target.BevelIntensity = 0;
        else if (tab == kStyleTabLights)
            target.BevelIntensity = kUnlitBevelIntensity;
    }
    return lane;
}

// Copies the ten values exactly as the style holds them: unlike ApplyStyleGroup, it keeps no bevel
// marker and applies no light rule.
void CopyStyleDefaults(CDrawObject& target, const CDrawObject& style) { CopyLabels(target, style, kDefaultsGroup); }

// Adds to items without emptying it first, and the sort then covers the older entries too. The
// extension must have the form GetPathExtension answers, apart from case.
void ListFolderItems(const CString& folder, const CString& extension, CStringArray& items)
{
    CStringArray names;
    ListFolderFiles(folder, names);
    const CString wanted = LowerCopy(extension);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (LowerCopy(GetPathExtension(names[i])) == wanted) items.Add(VsJoinPath(folder, names[i]));
    SortByFileName(items);
}
