#pragma once
// The colour reduction each image-export format was last written with. A
// format opens with its own, never with another's: a GIF's 256 colours and
// dithering do not follow the user to BMP or PNG, which hold 24 bits.
// Kept in the profile's "Export" section beside the values the document
// reads ("Colors", "Dither", "NumCol"), which keep their meaning.

#include "exchange/ExportSettings.h"

// Writes an "Export" entry of the profile when it changes: every write
// replaces the whole file.
void WriteExportSetting(LPCTSTR entry, int value);

struct CExportColours {
    int choice = kColours24Bit;
    int dither = 2;
    int count = 64;
};

class CExportColourMemory {
public:
    CExportColourMemory();
    // Whether the format shows the colour and dither choices: BMP, PNG and GIF.
    static bool UsesColours(int format);
    // A format never written starts at its default: 24 bits, or 256 colours for GIF.
    void Load();
    void Save() const;
    CExportColours Get(int format) const;
    void Set(int format, const CExportColours& colours);

private:
    static constexpr int kFormats = kExportGif + 1;
    CExportColours m_formats[kFormats];
};
