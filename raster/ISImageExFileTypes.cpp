// File-type codes: what they stand for, detection by content and by extension.

#include "raster/ISImageExFileTypes.h"

#include <cmath>
#include <iterator>

namespace {

using K = ISResolutionKind;

// Rows are matched by code alone and the first match wins, so a code may have only one row. The
// `bits` figure decides how ReadFromSource calls the kit: 8 and below get a palette to fill, and
// 24 may be raised to 32 when alpha is kept. A type without a row is refused there with
// IS_ERR_BADPARAM.
const ISFileTypeInfo kFileTypes[] = {
    {IS_TYPE_JPEG, ISFormat::Jpeg, 24, K::Jpeg},     {IS_TYPE_JPEG_GREY, ISFormat::Jpeg, 8, K::Jpeg},
    {IS_TYPE_BMP, ISFormat::Bmp, 24, K::Bmp},        {IS_TYPE_BMP_8, ISFormat::Bmp, 8, K::Bmp},
    {IS_TYPE_PCX, ISFormat::Pcx, 24, K::Fixed},      {IS_TYPE_PCX_8, ISFormat::Pcx, 8, K::Fixed},
    {IS_TYPE_PNG, ISFormat::Png, 24, K::Png},        {IS_TYPE_PNG_RGBA, ISFormat::Png, 32, K::Png},
    {IS_TYPE_PNG_8, ISFormat::Png, 8, K::Png},       {IS_TYPE_TIFF, ISFormat::Tiff, 24, K::Tiff},
    {IS_TYPE_TIFF_8, ISFormat::Tiff, 8, K::Tiff},    {IS_TYPE_TIFF_32, ISFormat::Tiff, 32, K::Tiff},
    {IS_TYPE_TGA, ISFormat::Tga, 24, K::Fixed},      {IS_TYPE_TGA_8, ISFormat::Tga, 8, K::Fixed},
    {IS_TYPE_TGA_32, ISFormat::Tga, 32, K::Fixed},   {IS_TYPE_WMF, ISFormat::Wmf, 24, K::Fixed},
    {IS_TYPE_EMF, ISFormat::Emf, 24, K::Fixed},      {IS_TYPE_PSD, ISFormat::Psd, 24, K::Fixed},
    {IS_TYPE_PSD_8, ISFormat::Psd, 8, K::Fixed},     {IS_TYPE_WBMP, ISFormat::Wbmp, 8, K::Fixed},
    {IS_TYPE_TIFF_1, ISFormat::Tiff, 1, K::Tiff},    {IS_TYPE_PNG_1, ISFormat::Png, 1, K::Png},
    // 1-bit BMP files keep their resolution unread and unwritten.
    {IS_TYPE_BMP_1, ISFormat::Bmp, 1, K::Fixed},     {IS_TYPE_PCD, ISFormat::Pcd, 24, K::Fixed},
    {IS_TYPE_GIF, ISFormat::Gif, 8, K::Fixed},
};

// The kit's detection answers and the type each stands for.
const struct {
    // Each answer maps to the format's base type; RefineTypeByDepth narrows it afterwards, so no
    // depth variants belong in this table.
    UINT guess;
    int type;
} kGuessTypes[] = {
    {IS6_FILETYPE_BMP, IS_TYPE_BMP},   {IS6_FILETYPE_GIF, IS_TYPE_GIF},   {IS6_FILETYPE_JPG, IS_TYPE_JPEG},
    {IS6_FILETYPE_PNG, IS_TYPE_PNG},   {IS6_FILETYPE_PCX, IS_TYPE_PCX},   {IS6_FILETYPE_TIFF, IS_TYPE_TIFF},
    {IS6_FILETYPE_WMF, IS_TYPE_WMF},   {IS6_FILETYPE_EMF, IS_TYPE_EMF},   {IS6_FILETYPE_PSD, IS_TYPE_PSD},
    {IS6_FILETYPE_WBMP, IS_TYPE_WBMP}, {IS6_FILETYPE_TGA, IS_TYPE_TGA},   {IS6_FILETYPE_PCD, IS_TYPE_PCD},
};

// Extensions are stored with their dot because FileTypeFromExtension cuts the path at the dot and
// keeps it.
const struct {
    const char16_t* extension;
    int type;
} kExtensionTypes[] = {
    {u".bmp", IS_TYPE_BMP},  {u".wbmp", IS_TYPE_WBMP}, {u".wbm", IS_TYPE_WBMP}, {u".tga", IS_TYPE_TGA},
    {u".jpeg", IS_TYPE_JPEG}, {u".jpg", IS_TYPE_JPEG}, {u".tif", IS_TYPE_TIFF}, {u".tiff", IS_TYPE_TIFF},
    {u".pcx", IS_TYPE_PCX},  {u".gif", IS_TYPE_GIF},   {u".png", IS_TYPE_PNG},  {u".wmf", IS_TYPE_WMF},
    {u".emf", IS_TYPE_EMF},  {u".psd", IS_TYPE_PSD},
};

} // namespace

const ISFileTypeInfo* FindFileType(int type)
{
    for (const ISFileTypeInfo& info : kFileTypes)
        if (info.type == type) return &info;
    return nullptr;
}

// Only a format's base type is examined. A code that already names a depth, such as IS_TYPE_BMP_8,
// falls to the default and comes back unchanged, as does a base type whose size query fails.
int RefineTypeByDepth(HISSRC source, int type)
{
    _is6_Seek(source, 0, 0);
    UINT w = 0, h = 0, depth = 0, extra = 0, third = 0;
    switch (type) {
    case IS_TYPE_JPEG:
        if (_is6_GetJPGDims(source, &w, &h, &depth, nullptr) && depth <= 8) return IS_TYPE_JPEG_GREY;
        break;
    case IS_TYPE_BMP:
        if (_is6_GetBMPDims(source, &w, &h, &depth, nullptr)) {
            // Depth 1 has to be tested before the "8 or less" case, which would otherwise swallow
            // it. A 4-bit BMP becomes IS_TYPE_BMP_8.
            if (depth == 1) return IS_TYPE_BMP_1;
            if (depth <= 8) return IS_TYPE_BMP_8;
        }
        break;
    case IS_TYPE_PCX:
        if (_is6_GetPCXDims(source, &w, &h, &depth) && depth <= 8) return IS_TYPE_PCX_8;
        break;
    case IS_TYPE_PNG:
        // The PNG query reports the depth of one channel.
        if (_is6_GetPNGDims(source, &w, &h, &depth, &extra, nullptr)) {
            if (depth == 1) return IS_TYPE_PNG_1;
            // Channels deeper than 8 bits keep the plain type whatever their colour layout, so a
            // 16-bit grey PNG is read as 24-bit colour. Below that the layout decides: 8-bit RGBA
            // gives IS_TYPE_PNG_RGBA, a 4-bit palette picture gives IS_TYPE_PNG_8.
            if (depth > 8) return IS_TYPE_PNG;
            if (depth == 8 && extra == IS6_PNG_RGBA) return IS_TYPE_PNG_RGBA;
            if (extra == IS6_PNG_GREY || extra == IS6_PNG_PALETTE) return IS_TYPE_PNG_8;
        }
        break;
    case IS_TYPE_TIFF:
        if (_is6_GetTIFFDims(source, &w, &h, &depth, nullptr)) {
            // Depths between 8 and 32, such as 24, match none of these tests and stay
            // IS_TYPE_TIFF.
            if (depth == 32) return IS_TYPE_TIFF_32;
            if (depth == 1) return IS_TYPE_TIFF_1;
            if (depth <= 8) return IS_TYPE_TIFF_8;
        }
        break;
    case IS_TYPE_TGA:
        if (_is6_GetTGADims(source, &w, &h, &depth)) {
            if (depth == 32) return IS_TYPE_TGA_32;
            if (depth <= 8) return IS_TYPE_TGA_8;
        }
        break;
    case IS_TYPE_PSD:
        // The third figure is the colour mode: bitmap, grey and indexed pictures read at 8 bits.
        if (_is6_GetPSDDims(source, &w, &h, &third, &extra, &depth) && third <= 2) return IS_TYPE_PSD_8;
        break;
    case IS_TYPE_WBMP: _is6_GetWBMPDims(source, &w, &h, &depth); break;
    case IS_TYPE_GIF: _is6_GetGIFDims(source, &w, &h, &depth); break;
    default: break;
    }
    return type;
}

KitResolution ResolutionForWriting(ISResolutionKind kind, double dpiX, double dpiY, int dpiUnit)
{
    constexpr double kInchesPerMetre = 39.37;
    KitResolution r;
    switch (kind) {
    case K::Jpeg:
        r = {dpiX, dpiY, dpiUnit == IS_UNIT_INCH ? IS6_RES_JPG_PER_INCH
                         : dpiUnit == IS_UNIT_CM ? IS6_RES_JPG_PER_CM
                                                 : IS6_RES_JPG_NONE};
        break;
    case K::Bmp:
        // BMP wants dots per metre: 300 per inch becomes 300 * 39.37 = 11811, and 118 per
        // centimetre becomes 11800. Without a unit both figures are written as zero.
        if (dpiUnit == IS_UNIT_INCH) r = {dpiX * kInchesPerMetre, dpiY * kInchesPerMetre, 0};
        else if (dpiUnit == IS_UNIT_CM) r = {dpiX * 100, dpiY * 100, 0};
        else r = {0, 0, 0};
        break;
    case K::Png:
        // Same conversion as for BMP, but centimetre values are cut to whole dots (37.795 gives
        // 3779), and figures without a unit are kept and marked as unknown.
        if (dpiUnit == IS_UNIT_INCH)
            r = {dpiX * kInchesPerMetre, dpiY * kInchesPerMetre, IS6_RES_PNG_PER_METRE};
        else if (dpiUnit == IS_UNIT_CM)
            r = {std::trunc(dpiX * 100), std::trunc(dpiY * 100), IS6_RES_PNG_PER_METRE};
        else r = {dpiX, dpiY, IS6_RES_PNG_UNKNOWN};
        break;
    // The unit goes through without a mapping, so the image's own unit code is what the TIFF
    // writer receives.
    case K::Tiff: r = {dpiX, dpiY, UINT(dpiUnit)}; break;
    case K::Fixed: r = {0, 0, 1}; break;
    }
    return r;
}

int CISImageEx::FileTypeFromExtension(const CString& path)
{
    // The last dot of the whole path counts: "a.b.JPG" yields ".JPG" and matches ".jpg" without
    // regard to case. If the last dot sits in a folder name, the rest of the path is part of the
    // "extension" and nothing matches.
    const int dot = path.ReverseFind(u'.');
    if (dot < 0) return IS_TYPE_UNKNOWN;
    const CString extension = path.Mid(dot);
    for (const auto& entry : kExtensionTypes)
        if (extension.CompareNoCase(entry.extension) == 0) return entry.type;
    return IS_TYPE_UNKNOWN;
}

int CISImageEx::GuessImageFileType(const CString& path)
{
    HISSRC source = _is6_OpenFileSourceW(path);
    if (!source) return IS_TYPE_UNKNOWN;
    const UINT guess = _is6_GuessFileType(source, path);
    // The extension is only a fallback. A recognised content guess overrides it in the loop below,
    // so a JPEG named "x.png" is treated as JPEG.
    int type = FileTypeFromExtension(path);
    for (const auto& entry : kGuessTypes)
        if (entry.guess == guess) type = entry.type;
    // Refinement reads from the source, so it has to happen before the source is closed.
    if (type <= IS_TYPE_GIF) type = RefineTypeByDepth(source, type);
    _is6_CloseSource(source);
    return type;
}
