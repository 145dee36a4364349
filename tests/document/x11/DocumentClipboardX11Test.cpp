// What another program on the display receives when the document copies:
// the 32-bit DIB as a PNG picture with its alpha, the bytes of a PNG file,
// and the object transfer record under the program's own type.

#include <gtest/gtest.h>

#include "document/DocumentClipboardServices.h"
#include "document/DocumentServices.h"
#include "document/ObjectTransfer.h"
#include "document/TempFolder.h"
#include "document/VistrelDoc.h"
#include "platform/imaging/KitFiles.h"

#include "platform/x11/ForeignClient.h"
#include "platform/x11/ForeignPaste.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace document_clipboard_x11_test {

// R, G, B, A of a PNG's pixels, top row first; empty when it is no PNG.
std::string DecodePng(const std::string& bytes)
{
    HISSRC source = _is6_OpenMemorySource(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
    UINT width = 0, height = 0;
    HGLOBAL pixels = source ? _is6_ReadPNG(source, &width, &height, 32, nullptr, 0) : nullptr;
    _is6_CloseSource(source);
    if (!pixels) return std::string();
    std::string rgba(static_cast<const char*>(GlobalLock(pixels)), size_t(width) * height * 4);
    GlobalFree(pixels);
    return rgba;
}

TEST(DocumentClipboardX11, AnotherProgramReadsTheDibPngBytesAndObjectRecords)
{
    ForeignClient other;
    CVistrelDoc doc;

    CDIBSection image;
    image.Create(2, 1);
    const BYTE bgra[8] = {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0xFF};
    std::memcpy(image.GetBits(), bgra, sizeof bgra);
    doc.CopyBitmapAsDibV5(image);
    EXPECT_EQ(DecodePng(ForeignPaste(other, "image/png")), std::string("\x30\x20\x10\x80\x60\x50\x40\xFF", 8));

    const std::filesystem::path folder = MakeTempFolder();
    const CString path = Path(folder / "picture.png");
    const BYTE rgba[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(doc.WritePngFile(path, rgba, 2, 1));
    ASSERT_EQ(doc.CopyFileToClipboard(path), 1);
    std::ifstream file(folder / "picture.png", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ForeignPaste(other, "image/png"), written);
    std::filesystem::remove_all(folder);

    doc.Objects.push_back(std::make_unique<CDrawObject>());
    doc.Objects.back()->Box.Set(5, 5, 20, 10, 0);
    doc.Objects.back()->FillColor = RGB(1, 2, 3);
    HGLOBAL block = MakeTransferBlock({doc.Objects.back().get()});
    ASSERT_NE(block, nullptr);
    const std::string record(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    ASSERT_TRUE(clipboard.Open(nullptr));
    clipboard.Empty();
    ASSERT_NE(clipboard.Set(ObjectClipboardFormat(), block), nullptr);
    clipboard.Close();
    EXPECT_EQ(ForeignPaste(other, "application/x-vistrel-korvelline"), record);

    // And our own paste reads it back.
    CVistrelDoc target;
    ASSERT_TRUE(clipboard.Open(nullptr));
    const auto read = ReadTransferBlock(target, clipboard.Get(ObjectClipboardFormat()), TransferReader::Paste);
    clipboard.Close();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->FillColor, RGB(1, 2, 3));
}

}  // namespace document_clipboard_x11_test
