/*
 * Draws the view's small pictures from GDI shapes and text, with no bitmap loaded. A fixed table
 * holds the number, size and any caption of each picture, and both public functions look a number
 * up there first, so an unknown one has size zero and is not drawn. DrawViewArtwork saves the
 * device context, picks one drawing function by number and restores the context, so those
 * functions change colours, pens and fonts without setting the old ones back.
 */
#include "view/ViewArtwork.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/windowing/SystemMetrics.h"

namespace {

struct Picture {
    UINT id;
    int width;
    int height;
    const char16_t* caption;  // key caps only
};

// ViewArtworkSize answers these sizes, but only DrawKeyCap builds its shapes from them. The start
// pictures and corner brackets use fixed offsets, so a new width or height in their rows changes
// the reported size and not the drawing.
const Picture kPictures[] = {
    {IDB_KEYCAP, 32, 31, u""},
    {IDB_KEYCAP_SHIFT, 60, 31, u"Shift"},
    {IDB_KEYCAP_CTRL, 60, 31, u"Ctrl"},
    {IDB_KEYCAP_ALT, 43, 31, u"Alt"},
    {IDB_KEYCAP_WINDOWS, 60, 31, u"Super"},
    {IDB_START_CAPTURE, 266, 272, nullptr},
    {IDB_START_TRAY, 284, 167, nullptr},
    {IDC_FRAME_TOP_LEFT, 12, 12, nullptr},
    {IDC_FRAME_BOTTOM_RIGHT, 12, 12, nullptr},
};

const Picture* Find(UINT id)
{
    for (const Picture& picture : kPictures)
        if (picture.id == id)
            return &picture;
    return nullptr;
}

CFont* SmallFont(CFont& font, int height, int weight)
{
    // The minus sign makes GDI take height as that of the characters; a positive value would mean
    // the whole cell and give smaller text.
    font.CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, u"Arial");
    return &font;
}

// A key seen from above: a dark rim, a lighter top face, a caption on the face.
void DrawKeyCap(CDC* dc, int x, int y, const Picture& picture)
{
    CPen rim(PS_SOLID, 1, RGB(96, 96, 104));
    CBrush side(RGB(200, 202, 210));
    dc->SelectObject(&rim);
    dc->SelectObject(&side);
    dc->RoundRect(x, y, x + picture.width - 1, y + picture.height - 1, 8, 8);
    CPen faceEdge(PS_SOLID, 1, RGB(232, 233, 238));
    CBrush face(RGB(246, 246, 250));
    dc->SelectObject(&faceEdge);
    dc->SelectObject(&face);
    // The face is inset by 3 at the sides, 2 at the top and 6 at the bottom, so the darker side
    // shows most below it. For the 32 by 31 cap at (0, 0) the outer shape is (0, 0, 31, 30) and
    // the face (3, 2, 28, 24).
    dc->RoundRect(x + 3, y + 2, x + picture.width - 4, y + picture.height - 7, 6, 6);
    if (picture.caption && *picture.caption) {
        CFont font;
        dc->SelectObject(SmallFont(font, 11, FW_BOLD));
        dc->SetTextColor(RGB(40, 40, 48));
        CRect face(x + 3, y + 2, x + picture.width - 4, y + picture.height - 7);
        dc->DrawText(picture.caption, -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// A screen with a picked region: the rectangle a capture takes.
void DrawCapturePicture(CDC* dc, int x, int y)
{
    CPen frame(PS_SOLID, 2, RGB(70, 74, 88));
    CBrush glass(RGB(228, 236, 248));
    dc->SelectObject(&frame);
    dc->SelectObject(&glass);
    dc->RoundRect(x + 13, y + 20, x + 253, y + 190, 10, 10);
    CBrush stand(RGB(120, 124, 138));
    dc->SelectObject(&stand);
    const POINT foot[4] = {{x + 113, y + 190}, {x + 153, y + 190}, {x + 163, y + 222}, {x + 103, y + 222}};
    dc->Polygon(foot, 4);
    dc->RoundRect(x + 83, y + 222, x + 183, y + 232, 4, 4);
    // Windows on the screen.
    CPen thin(PS_SOLID, 1, RGB(150, 160, 180));
    CBrush window(RGB(255, 255, 255));
    dc->SelectObject(&thin);
    dc->SelectObject(&window);
    dc->Rectangle(x + 33, y + 40, x + 133, y + 120);
    dc->Rectangle(x + 113, y + 70, x + 233, y + 170);
    // The region being picked, in the highlight of a capture.
    CPen dashed(PS_DASH, 1, RGB(200, 30, 40));
    dc->SelectObject(&dashed);
    // With the white brush still selected, the rectangle would be filled and hide the windows
    // under it.
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(x + 63, y + 55, x + 193, y + 150);
    CPen cross(PS_SOLID, 1, RGB(200, 30, 40));
    dc->SelectObject(&cross);
    // The cross sits on the region's lower right corner, (193, 150). LineTo leaves out its end
    // point, so 140 to 161 draws ten units either side of 150.
    dc->MoveTo(x + 193, y + 140);
    dc->LineTo(x + 193, y + 161);
    dc->MoveTo(x + 183, y + 150);
    dc->LineTo(x + 204, y + 150);
    CFont font;
    dc->SelectObject(SmallFont(font, 14, FW_BOLD));
    // The caption stands on the page's ground: in the page's text colour.
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect caption(x, y + 240, x + 266, y + 270);
    dc->DrawText(u"Capture", -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The notification area of a task bar, with the program's icon marked.
void DrawTrayPicture(CDC* dc, int x, int y)
{
    // Everything ends above 150: the start page writes its line there.
    CPen edge(PS_SOLID, 1, RGB(60, 64, 76));
    CBrush bar(RGB(44, 48, 60));
    dc->SelectObject(&edge);
    dc->SelectObject(&bar);
    dc->Rectangle(x, y + 95, x + 284, y + 135);
    CBrush icon(RGB(150, 160, 180));
    dc->SelectObject(&icon);
    for (int i = 0; i < 4; ++i)
        dc->Rectangle(x + 150 + i * 26, y + 105, x + 166 + i * 26, y + 121);
    CPen ring(PS_SOLID, 2, RGB(230, 120, 40));
    CBrush ours(RGB(90, 170, 250));
    dc->SelectObject(&ring);
    dc->SelectObject(&ours);
    // Drawn after the squares so that it covers the third: i = 2 gives 202 to 218, within the
    // ring's 196 to 220.
    dc->Ellipse(x + 196, y + 101, x + 220, y + 125);
    // The pointer that clicks it.
    CBrush white(RGB(255, 255, 255));
    CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&outline);
    dc->SelectObject(&white);
    const POINT arrow[7] = {{x + 212, y + 115}, {x + 212, y + 141}, {x + 218, y + 135}, {x + 223, y + 144},
                            {x + 227, y + 142}, {x + 222, y + 133}, {x + 230, y + 133}};
    dc->Polygon(arrow, 7);
    CFont font;
    dc->SelectObject(SmallFont(font, 14, FW_BOLD));
    // The caption stands on the page's ground: in the page's text colour.
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect caption(x, y + 18, x + 284, y + 68);
    dc->DrawText(u"Tray", -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// A corner bracket pointing away from the frame: its corner is the hot spot.
void DrawFrameCorner(CDC* dc, int x, int y, int direction)
{
    CPen ink(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush face(RGB(255, 255, 255));
    dc->SelectObject(&ink);
    dc->SelectObject(&face);
    const int d = direction;
    // The direction flips both axes about (x, y): with 1 the bracket reaches x + 12 and y + 12,
    // with -1 it reaches x - 12 and y - 12.
    const POINT bracket[6] = {{x, y}, {x + d * 12, y}, {x + d * 12, y + d * 4}, {x + d * 4, y + d * 4},
                              {x + d * 4, y + d * 12}, {x, y + d * 12}};
    dc->Polygon(bracket, 6);
}

}  // namespace

CSize ViewArtworkSize(UINT id)
{
    const Picture* picture = Find(id);
    return picture ? CSize(picture->width, picture->height) : CSize(0, 0);
}

BOOL DrawViewArtwork(CDC* dc, int x, int y, UINT id)
{
    const Picture* picture = Find(id);
    if (!dc || !picture)
        return FALSE;
    const int saved = dc->SaveDC();
    // Keeps captions from painting a box behind them and leaves the gaps of the dashed pen open.
    dc->SetBkMode(TRANSPARENT);
    switch (id) {
    case IDB_START_CAPTURE: DrawCapturePicture(dc, x, y); break;
    case IDB_START_TRAY: DrawTrayPicture(dc, x, y); break;
    case IDC_FRAME_TOP_LEFT: DrawFrameCorner(dc, x, y, -1); break;
    case IDC_FRAME_BOTTOM_RIGHT: DrawFrameCorner(dc, x, y, 1); break;
    // Find has already refused unknown numbers, so only key caps arrive here. A new table row
    // without its own case would be drawn as a key cap too.
    default: DrawKeyCap(dc, x, y, *picture); break;
    }
    dc->RestoreDC(saved);
    return TRUE;
}
