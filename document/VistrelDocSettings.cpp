// The settings a new document reads from the profile: capture and
// after-capture options, image-export defaults, grid, undo depth and the
// default text style.

#include "document/VistrelDoc.h"

#include "platform/framework/Profile.h"

#include <algorithm>
#include <cmath>

namespace {

// Loads a new document's settings from the application profile and writes part of them back. A
// single table ties a section and key to a default and an int member of the document, and
// ReadSettings and WriteCaptureSettings both walk it, so they agree on the keys. IsCaptureSetting
// picks the rows that are written. Fractions and the text style do not fit the table and are
// handled after each loop; fractions are kept as scaled whole numbers, so reading and writing must
// use the same factor.
struct IntSetting {
    const char16_t* section;
    const char16_t* key;
    int defaultValue;
    int CVistrelDoc::*member;
};

// A new row is read at once, and it is also written back unless its section is Export or Grid or
// it is the undo row. The member must be an int, as both loops go through the pointer to member.
const IntSetting kIntSettings[] = {
    {u"Settings", u"Undo", 10, &CVistrelDoc::UndoLevels},
    {u"Export", u"Type", 0, &CVistrelDoc::ExportType},
    {u"Export", u"Qlt", 95, &CVistrelDoc::ExportQuality},
    {u"Export", u"Sharp", 0, &CVistrelDoc::ExportSharpen},
    {u"Export", u"Colors", 0, &CVistrelDoc::ExportColors},
    {u"Export", u"Dither", 2, &CVistrelDoc::ExportDither},
    {u"Export", u"NumCol", 64, &CVistrelDoc::ExportNumColors},
    {u"Grid", u"Num", 20, &CVistrelDoc::GridSize},
    {u"Settings", u"JPG", 90, &CVistrelDoc::JpegQuality},
    {u"Settings", u"Border", 0, &CVistrelDoc::CaptureBorder},
    {u"Settings", u"Butonize", 0, &CVistrelDoc::CaptureButtonize},
    {u"Settings", u"Feather", 0, &CVistrelDoc::CaptureFeather},
    {u"Settings", u"TightCrop", 0, &CVistrelDoc::CaptureTightCrop},
    {u"Settings", u"Shadow", 0, &CVistrelDoc::CaptureShadow},
    {u"Settings", u"Sharpen", 0, &CVistrelDoc::CaptureSharpen},
    {u"Settings", u"MSharpen", 0, &CVistrelDoc::CaptureDetail},
    {u"Settings", u"Resize", 0, &CVistrelDoc::CaptureResize},
    {u"Settings", u"DragType", 0, &CVistrelDoc::DragType},
    {u"Resize", u"Type", 0, &CVistrelDoc::ResizeType},
    {u"Resize", u"Percent", 50, &CVistrelDoc::ResizePercent},
    {u"Resize", u"Width", 320, &CVistrelDoc::ResizeWidth},
    {u"Resize", u"Height", 200, &CVistrelDoc::ResizeHeight},
    {u"Resize", u"Filter", 0, &CVistrelDoc::ResizeFilter},
    {u"Settings", u"Resize2", 0, &CVistrelDoc::Resize2On},
    {u"Resize", u"Type2", 0, &CVistrelDoc::Resize2Type},
    {u"Resize", u"Percent2", 60, &CVistrelDoc::Resize2Percent},
    {u"Resize", u"Width2", 320, &CVistrelDoc::Resize2Width},
    {u"Resize", u"Height2", 200, &CVistrelDoc::Resize2Height},
    {u"Resize", u"Filter2", 0, &CVistrelDoc::Resize2Filter},
    {u"Settings", u"Resize3", 0, &CVistrelDoc::Resize3On},
    {u"Resize", u"Type3", 3, &CVistrelDoc::Resize3Type},
    {u"Resize", u"Percent3", 70, &CVistrelDoc::Resize3Percent},
    {u"Resize", u"Width3", 320, &CVistrelDoc::Resize3Width},
    {u"Resize", u"Height3", 200, &CVistrelDoc::Resize3Height},
    {u"Resize", u"Filter3", 0, &CVistrelDoc::Resize3Filter},
    {u"Sharpen", u"Value", 25, &CVistrelDoc::SharpenValue},
    {u"MSharpen", u"Value", 0, &CVistrelDoc::DetailValue},
    {u"Settings", u"PhotoFilter", 0, &CVistrelDoc::CapturePhotoFilter},
    {u"Settings", u"Contrast", 0, &CVistrelDoc::Contrast},
    {u"Settings", u"IContrast", 0, &CVistrelDoc::IContrast},
    {u"Settings", u"Bright", 0, &CVistrelDoc::Bright},
    {u"Settings", u"IBright", 0, &CVistrelDoc::IBright},
    {u"Settings", u"Boost", 0, &CVistrelDoc::Boost},
    {u"Settings", u"IBoost", 0, &CVistrelDoc::IBoost},
    {u"Settings", u"Gamma", 0, &CVistrelDoc::Gamma},
    {u"Settings", u"AutoLevel", 0, &CVistrelDoc::AutoLevel},
    {u"Settings", u"BW", 0, &CVistrelDoc::BlackWhite},
    {u"Settings", u"Wait", 500, &CVistrelDoc::CaptureDelay},
    {u"Settings", u"Levels255", 255, &CVistrelDoc::Levels255},
    {u"Settings", u"Levels0", 0, &CVistrelDoc::Levels0},
    {u"Settings", u"Levels", 0, &CVistrelDoc::Levels},
    {u"Settings", u"Shade", 0, &CVistrelDoc::MaskWindowCapture},
    {u"Settings", u"AllowFkeys", 1, &CVistrelDoc::AllowFkeys},
    {u"Settings", u"Cursor", 0, &CVistrelDoc::IncludeCursor},
    {u"Settings", u"CursorS", 0, &CVistrelDoc::CursorShadow},
    {u"Settings", u"CursorG", 0, &CVistrelDoc::CursorRedGlow},
    {u"Font", u"Bold", 0, &CVistrelDoc::FontBold},
    {u"Font", u"Italic", 0, &CVistrelDoc::FontItalic},
    {u"Font", u"Align", 0, &CVistrelDoc::FontAlign},
};

// The table also holds export, grid and undo values; the after-capture
// settings are the rest, which the document writes back.
bool IsCaptureSetting(const IntSetting& setting)
{
    // Wrapped in CString so that the text is compared, not the addresses of the literals. Settings
    // with JPG passes, Settings with Undo does not, and the Font and Resize rows pass.
    const CString section(setting.section), key(setting.key);
    return section != u"Export" && section != u"Grid" && !(section == u"Settings" && key == u"Undo");
}

int ReadInt(const CProfile& profile, const char16_t* section, const char16_t* key, int defaultValue)
{
    // The default comes back when the profile has no such key, so a first start runs on the
    // defaults given by the callers.
    return static_cast<int>(profile.GetProfileInt(section, key, defaultValue));
}

} // namespace

void CVistrelDoc::ReadSettings()
{
    const CProfile& profile = AfxGetAppProfile();
    // Runs first, because the check on ExportType below needs the value that was read.
    for (const IntSetting& setting : kIntSettings)
        this->*setting.member = ReadInt(profile, setting.section, setting.key, setting.defaultValue);
    if (ExportType > 3) ExportType = 0;

    // Stored in thousandths: 1000 becomes 1.0 and 250 becomes 0.25.
    ExportColorR = ReadInt(profile, u"Color", u"Red", 1000) / 1000.0;
    ExportColorG = ReadInt(profile, u"Color", u"Green", 1000) / 1000.0;
    ExportColorB = ReadInt(profile, u"Color", u"Blue", 1000) / 1000.0;
    // Stored in hundredths, so the default 180 gives 1.8; WriteCaptureSettings multiplies by the
    // same 100.
    DGamma = ReadInt(profile, u"Settings", u"DGamma", 180) / 100.0;
    FontSize = ReadInt(profile, u"Font", u"Size", 11);

    // Clearing the whole structure zeroes the fields not set below and fills the face name with
    // terminators.
    DefaultFont = LOGFONT{};
    DefaultFont.lfHeight = ReadInt(profile, u"Font", u"Height", 20);
    DefaultFont.lfWidth = ReadInt(profile, u"Font", u"Width", 0);
    DefaultFont.lfEscapement = ReadInt(profile, u"Font", u"Escape", 0);
    DefaultFont.lfOrientation = ReadInt(profile, u"Font", u"Orient", 0);
    DefaultFont.lfWeight = ReadInt(profile, u"Font", u"Weight", 400);
    // The same key also has a row in the table, which fills FontItalic; that member, not this
    // field, is what gets written back.
    DefaultFont.lfItalic = static_cast<BYTE>(ReadInt(profile, u"Font", u"Italic", 0));
    DefaultFont.lfPitchAndFamily = 0x20;
    const CString face = profile.GetProfileString(u"Font", u"Name", u"Arial");
    // One place is kept free for the terminator that the clearing left: LF_FACESIZE is 32, so a
    // name of 40 characters is cut to 31.
    const int length = std::min(face.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < length; ++i) DefaultFont.lfFaceName[i] = face[i];
}

void CVistrelDoc::WriteCaptureSettings()
{
    CProfile& profile = AfxGetAppProfile();
    // Undo depth, export and grid values are passed over, so changes to them are not saved by this
    // call.
    for (const IntSetting& setting : kIntSettings)
        if (IsCaptureSetting(setting)) profile.WriteProfileInt(setting.section, setting.key, this->*setting.member);
    // The part beyond hundredths is cut off, not rounded: 2.259 is stored as 225 and read back as
    // 2.25.
    profile.WriteProfileInt(u"Settings", u"DGamma", static_cast<int>(std::trunc(DGamma * 100)));
    profile.WriteProfileInt(u"Settings", u"Dib", ClipboardAsDib);
    // Of DefaultFont only the face name is written here; height, width, angles and weight keep
    // what the profile already holds. Bold, italic and alignment went out with the table.
    profile.WriteProfileString(u"Font", u"Name", CString(DefaultFont.lfFaceName));
    // Kept as a whole number, so a size of 11.5 comes back as 11.
    profile.WriteProfileInt(u"Font", u"Size", static_cast<int>(std::trunc(FontSize)));
}
