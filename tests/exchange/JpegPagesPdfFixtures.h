#pragma once
// JPEG page files for the PDF tests: written by the image export's JPEG
// writer, their JFIF density set afterwards.

#include "exchange/ExportDlg.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A w × h JPEG at `name`, with the JFIF units byte and densities given; a
// pattern, or one grey where fill is not 0.
inline std::string MakeJpegPage(const ScratchFolder& folder, const std::string& name, int w, int h, int units,
                                int densityX, int densityY, bool progressive = false, BYTE fill = 0)
{
    std::vector<BYTE> rgb(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = fill ? fill : BYTE(i * 7 / 3);
    CExportDlg writer;
    const std::string path = folder.Child(name);
    EXPECT_EQ(writer.SaveJPG(CString::FromUtf8(path), rgb.data(), w, h, 90, 0, progressive ? 1 : 0), 1);
    std::string bytes = folder.ReadFile(name);
    EXPECT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5));
    bytes[13] = char(units);
    bytes[14] = char(densityX >> 8), bytes[15] = char(densityX);
    bytes[16] = char(densityY >> 8), bytes[17] = char(densityY);
    folder.WriteFile(name, bytes);
    return path;
}
