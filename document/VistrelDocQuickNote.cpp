// The quick note: a text label under the output image, drawn black and
// unsmoothed on the canvas colour. A new note replaces the old one, as the
// note always starts below the output's height without a note.

#include "document/VistrelDoc.h"

#include "document/CaptureSteps.h"
#include "document/DocumentApplicationServices.h"
#include "document/DocumentServices.h"
#include "platform/framework/Exceptions.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

void CVistrelDoc::AddQuickNote(CView* view)
{
    if (OutputImage.empty() || OutputWidth < 1 || OutputHeightBeforeNote < 1 || OutputHeightBeforeNote > OutputHeight ||
        OutputImage.size() < size_t(OutputWidth) * size_t(OutputHeight) * 3)
        return;
    if (QuickNoteText.IsEmpty()) {
        QuickNoteOn = 0;
        return;
    }
    QuickNoteOn = 1;
    if (FontSize < 5.0) FontSize = 5.0;

    LOGFONT lf = DefaultFont;
    lf.lfHeight = -static_cast<LONG>(std::trunc(FontSize));
    lf.lfWeight = FontBold ? 700 : 400;
    lf.lfItalic = static_cast<BYTE>(FontItalic ? 1 : 0);
    lf.lfQuality = NONANTIALIASED_QUALITY;
    CFont font;
    font.CreateFontIndirect(&lf);

    const UINT align = FontAlign == 1 ? DT_CENTER : FontAlign == 2 ? DT_RIGHT : DT_LEFT;
    const UINT format = DT_WORDBREAK | DT_NOPREFIX | align;
    // A picture narrower than the margins still gets a one-pixel column of text.
    const int textWidth = std::max(OutputWidth - 5, 1);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CFont* oldFont = memory.SelectObject(&font);
    CRect layout(0, 0, textWidth, 1000);
    const int textHeight = std::max(memory.DrawText(QuickNoteText, &layout, format | DT_CALCRECT), 0);

    const int width = OutputWidth;
    const int newHeight = OutputHeightBeforeNote + 5 + textHeight;
    const unsigned long long bytes = 3ull * static_cast<unsigned long long>(width) * static_cast<unsigned long long>(newHeight);
    const size_t stride = size_t(width) * 3;
    const size_t keptBytes = stride * size_t(OutputHeightBeforeNote);
    try {
        if (bytes > kMaxCapturePictureBytes) throw std::bad_alloc();
        // The picture stays where it is: a former note goes, the rows of the
        // new one are added white (another canvas colour is filled below).
        OutputImage.resize(keptBytes);
        OutputImage.resize(static_cast<size_t>(bytes), 0xFF);
    } catch (const std::bad_alloc&) {
        memory.SelectObject(oldFont);
        OutputImage.clear();
        OutputImage.shrink_to_fit();
        CMemoryException().ReportError();
        return;
    }

    CBitmap text;
    CBitmap* oldBitmap = nullptr;
    if (textHeight > 0) {
        text.CreateCompatibleBitmap(&memory, textWidth, textHeight);
        oldBitmap = memory.SelectObject(&text);
        memory.FillSolidRect(0, 0, textWidth, textHeight, 0xFFFFFF);
        memory.SetBkMode(TRANSPARENT);
        memory.SetTextColor(0);
        CRect area(0, 0, textWidth, textHeight);
        memory.DrawText(QuickNoteText, &area, format);
    }

    BYTE* noted = OutputImage.data();
    if (CanvasColor != 0xFFFFFF) {
        const BYTE fill[3] = {GetRValue(CanvasColor), GetGValue(CanvasColor), GetBValue(CanvasColor)};
        for (size_t i = keptBytes; i < OutputImage.size(); i += 3) std::memcpy(noted + i, fill, 3);
    }
    for (int y = 0; y < textHeight; ++y) {
        BYTE* row = noted + stride * size_t(OutputHeightBeforeNote + 5 + y);
        for (int x = 2; x < width && x - 2 < textWidth; ++x) {
            const COLORREF c = memory.GetPixel(x - 2, y);
            if ((c & 0xFFFFFF) == 0xFFFFFF) continue;
            BYTE* p = row + size_t(x) * 3;
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
        }
    }
    if (oldBitmap) memory.SelectObject(oldBitmap);
    memory.SelectObject(oldFont);

    OutputHeight = newHeight;
    if (GetDocumentServices().application->SendsCapturesToClipboard() && view) CopyOutputToClipboard(view);
}
