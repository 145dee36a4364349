#pragma once
// Helpers of the document tests: a private settings profile per test
// process, message boxes and shell calls recorded, objects of every kind,
// and project bytes stored from and loaded into documents.

#include "common/ScratchFolder.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ProgramStateServices.h"
#include "document/VistrelDoc.h"
#include "library/TextureBank.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "raster/ImageStoreServices.h"
#include "tests/document/DocumentServicesDouble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace doctest {

using Bytes = std::vector<BYTE>;

// Every test process reads and writes its own settings, never another test's.
inline const std::filesystem::path& PrivateHome()
{
    // Plain storage: the folder is removed at exit, after the statics are gone.
    static char folder[4096];
    static const std::filesystem::path home = [] {
        const std::string made = MakeScratchFolder("vistrel-doc").string();
        if (made.size() >= sizeof folder) std::abort();
        std::strcpy(folder, made.c_str());
        setenv("XDG_CONFIG_HOME", folder, 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return std::filesystem::path(folder);
    }();
    return home;
}

inline std::vector<CString>& Messages()
{
    static std::vector<CString> messages;
    return messages;
}

class RecordingShell : public CSilentDocumentShell {
public:
    void SetStatusText(const CString& text) override { statusTexts.push_back(text); }
    void BeginProgress(int, int upper) override { progressUpper = upper, ++progressOpen; }
    void SetProgressPos(int position) override { lastPosition = position; }
    void EndProgress() override { --progressOpen; }
    void ShowTimelinePane() override { ++timelinePane; }
    void ShowButtonObjectPane() override { ++buttonPane; }
    bool CheckProjectPassword(CVistrelDoc&, const CString& line) override
    {
        passwordLines.push_back(line);
        return acceptPassword;
    }

    std::vector<CString> statusTexts;
    std::vector<CString> passwordLines;
    int progressUpper = -1;
    int progressOpen = 0;
    int lastPosition = -1;
    int timelinePane = 0;
    int buttonPane = 0;
    bool acceptPassword = true;
};

// Records message boxes and shell calls; the image compression switch is off
// and the program's texture registry empty, as at start, whichever program
// state is installed.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrivateHome();
        Messages().clear();
        previousHandler = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT type) {
            Messages().push_back(text);
            return VsDefaultMessageBoxAnswer(type);
        });
        SwapDocumentService(&DocumentServices::shell, &shell);
        SetImageStoreCompression(false);
        GetDocumentServices().programState->TextureBank().RemoveAll();
    }
    void TearDown() override
    {
        ForgetStoredSettings();
        SwapDocumentService(&DocumentServices::shell, nullptr);
        VsSetMessageBoxHandler(previousHandler);
        SetImageStoreCompression(false);
        GetDocumentServices().programState->TextureBank().RemoveAll();
    }

    RecordingShell shell;
    VsMessageBoxHandler previousHandler = nullptr;

private:
    // The tests of a program share its profile: what one stored, through a
    // dialog or directly, must not become the next one's defaults, so each
    // leaves the sections a document and its dialogs read as it found them
    // (the private profile starts empty).
    static void ForgetStoredSettings()
    {
        for (const char16_t* section : {u"Settings", u"Export", u"Grid", u"Resize", u"Sharpen", u"MSharpen", u"Font",
                                        u"Color", u"Disk", u"GSettings"})
            AfxGetAppProfile().WriteProfileString(section, nullptr, nullptr);
    }
};

inline Bytes Store(CVistrelDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// Loads the bytes; false when the archive raised its exception.
inline bool Load(CVistrelDoc& doc, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

// A closed rectangle of the fill colour, outer box at (x, y) of w x h.
inline std::unique_ptr<CDrawObject> Shape(int x, int y, int w, int h, COLORREF colour)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BEZIER;
    o->Bezier.MakeRectangle();
    o->Box.Set(x, y, w, h, 0);
    o->FillColor = colour;
    o->SetSize(w, h);
    return o;
}

inline std::unique_ptr<CDrawObject> Ellipse(int x, int y, int w, int h)
{
    auto o = Shape(x, y, w, h, RGB(0, 128, 255));
    o->Bezier.MakeEllipse();
    o->Render();
    return o;
}

inline std::unique_ptr<CDrawObject> NodePath(int x, int y, int w, int h)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_POLYNOME;
    o->Polynome.AddNode(0, 0, NODE_START);
    o->Polynome.AddNode(1000, 0, NODE_LINE);
    o->Polynome.AddNode(500, 1000, NODE_LINE_CLOSE);
    o->Box.Set(x, y, w, h, 0);
    o->FillColor = RGB(200, 30, 30);
    o->SetSize(w, h);
    return o;
}

// B, G, R, A pixels of a small gradient, bottom row first.
inline std::unique_ptr<CDrawObject> BitmapObject(int x, int y, int w, int h)
{
    auto o = std::make_unique<CDrawObject>();
    Bytes pixels(size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        pixels[size_t(i) * 4 + 0] = BYTE(i % w * 9);
        pixels[size_t(i) * 4 + 1] = BYTE(i / w * 7);
        pixels[size_t(i) * 4 + 2] = BYTE(i * 3);
        pixels[size_t(i) * 4 + 3] = 255;
    }
    o->Type = OBJ_BITMAPC;
    o->Bitmap.CreateFromBGRA(pixels.data(), w, h);
    o->BitmapWidth = w;
    o->BitmapHeight = h;
    o->Box.Set(x, y, w, h, 0);
    o->SetSize(w, h);
    return o;
}

} // namespace doctest
