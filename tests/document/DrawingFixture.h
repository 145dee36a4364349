#pragma once
// Helpers of the drawing tests: a document whose message boxes and shell
// calls are recorded, and objects placed on its canvas.

#include "DocumentFixture.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "raster/ImageStoreServices.h"
#include "tests/document/DocumentServicesDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace drawingtest {

// The message boxes go to the document tests' one record, whichever fixture
// recorded them: a test that reads it through either name reads them all.
using doctest::Messages;

inline int& MessageAnswer()
{
    static int answer = IDYES;
    return answer;
}

class RecordingShell : public CSilentDocumentShell {
public:
    void SetStatusText(const CString& text) override { statusTexts.push_back(text); }
    void BeginProgress(int, int upper) override { progressUpper = upper, ++progressOpened; }
    void SetProgressPos(int position) override { lastPosition = position; }
    void EndProgress() override { ++progressClosed; }
    void EditModeChanged(CVistrelDoc& document) override { modesTold.push_back(document.EditMode); }

    std::vector<CString> statusTexts;
    int progressUpper = -1;
    int progressOpened = 0;
    int progressClosed = 0;
    int lastPosition = -1;
    std::vector<int> modesTold;
};

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Messages().clear();
        MessageAnswer() = IDYES;
        previousHandler = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            Messages().push_back(text);
            return MessageAnswer();
        });
        SwapDocumentService(&DocumentServices::shell, &shell);
        doc = std::make_unique<CVistrelDoc>();
        doc->UndoLevels = 10;
    }
    void TearDown() override
    {
        doc.reset();
        CDrawObject::SetRenderObserver(nullptr);
        SwapDocumentService(&DocumentServices::shell, nullptr);
        VsSetMessageBoxHandler(previousHandler);
        SetImageStoreCompression(false);
    }

    // Appends a rendered object to the drawing and gives it the id.
    CDrawObject* Add(std::unique_ptr<CDrawObject> object, const CString& id)
    {
        object->ObjectId = id;
        doc->Objects.push_back(std::move(object));
        return doc->Objects.back().get();
    }

    std::vector<CDrawObject*> Order() const
    {
        std::vector<CDrawObject*> order;
        for (const auto& object : doc->Objects) order.push_back(object.get());
        return order;
    }

    RecordingShell shell;
    VsMessageBoxHandler previousHandler = nullptr;
    std::unique_ptr<CVistrelDoc> doc;
};

// A filled shape of the colour, outer box at (x, y) of w x h, rendered.
inline std::unique_ptr<CDrawObject> Shape(int x, int y, int w, int h, COLORREF colour, bool ellipse = false)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BEZIER;
    if (ellipse)
        o->Bezier.MakeEllipse();
    else
        o->Bezier.MakeRectangle();
    o->Box.Set(x, y, w, h, 0);
    o->FillColor = colour;
    o->SetSize(w, h);
    return o;
}

// A bitmap object whose left half is opaque and right half fully transparent.
inline std::unique_ptr<CDrawObject> HalfTransparentBitmap(int x, int y, int w, int h)
{
    auto o = std::make_unique<CDrawObject>();
    std::vector<BYTE> pixels(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            BYTE* p = &pixels[(size_t(row) * w + col) * 4];
            p[0] = BYTE(col * 5), p[1] = BYTE(row * 3), p[2] = 200;
            p[3] = col < w / 2 ? 255 : 0;
        }
    }
    o->Type = OBJ_BITMAPC;
    o->Bitmap.CreateFromBGRA(pixels.data(), w, h);
    o->BitmapWidth = w;
    o->BitmapHeight = h;
    o->Box.Set(x, y, w, h, 0);
    o->SetSize(w, h);
    return o;
}

} // namespace drawingtest
