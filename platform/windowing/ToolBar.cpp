/*
 * Implements a tool bar that draws and tracks its own buttons. Loading fills the button list and
 * the picture list, Layout turns the list into rectangles, and painting, hit testing and size
 * calculation all read those rectangles. Mouse handlers keep the hot and the pressed button as
 * indices, and a completed click goes to the owner as WM_COMMAND. In the other direction,
 * UpdateButtons lets command handlers enable or check buttons through CToolCmdUI, which writes
 * back with SetButtonStyle. Sizes are in units, while pictures may hold several pixels per unit.
 */
#include "platform/windowing/ToolBar.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Width of a separator between buttons.
const int kSeparator = 8;

// The magenta every tool-bar strip marks its transparent pixels with.
const COLORREF kStripMask = RGB(255, 0, 255);

// Pictures come at up to this many pixels per unit.
const int kMaxPictureScale = 4;

// B, G, R, A pixels of width x height made factor times smaller, each pixel
// the mean of its square weighted by alpha, so edges stay smooth.
std::vector<BYTE> Shrink(const std::vector<BYTE>& image, int width, int height, int factor)
{
    // Whole division: rows and columns that don't fill a complete square are dropped.
    const int w = width / factor, h = height / factor;
    std::vector<BYTE> out(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned sum[3] = {0, 0, 0}, alpha = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const BYTE* p = &image[(static_cast<size_t>(y * factor + j) * width + x * factor + i) * 4];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * unsigned(p[3]);
                    alpha += p[3];
                }
            BYTE* q = &out[(static_cast<size_t>(y) * w + x) * 4];
            // A fully transparent square keeps colour 0, and the test on alpha avoids dividing by
            // zero.
            for (int c = 0; alpha && c < 3; ++c)
                q[c] = static_cast<BYTE>((sum[c] + alpha / 2) / alpha);
            q[3] = static_cast<BYTE>((alpha + factor * factor / 2) / (factor * factor));
        }
    return out;
}

}  // namespace

CToolBar::CToolBar()
{
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT nID)
{
    return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT nID)
{
    if (!parent)
        return FALSE;
    // An all-zero rectangle, as Create passes, keeps the constructor's borders of 2.
    if (borders.left || borders.top || borders.right || borders.bottom)
        SetBorders(borders.left, borders.top, borders.right, borders.bottom);
    m_ctrlStyle = ctrlStyle;
    // The bar keeps its CBRS_ bits itself; the window gets the window-style part.
    m_dwStyle = style & CBRS_ALL;
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr,
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // The upper half of the style carries window-style bits. The gripper bit lies there too and is
    // removed, or the window would take it for a style of its own.
    const DWORD windowStyle = (style & 0xFFFF0000u & ~CBRS_GRIPPER) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::Create(className, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, nID))
        return FALSE;
    SetOwner(parent);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId)
{
    const VsToolBarResource* resource = VsFindToolBar(resourceId);
    if (!resource)
        return FALSE;
    // Both sizes must be set before SetButtons, which lays the buttons out, and before LoadBitmap,
    // which cuts the strip by the picture size. Pictures of 16 x 15 get buttons of 23 x 22.
    m_sizeImage = CSize(resource->width, resource->height);
    m_sizeButton = CSize(resource->width + 7, resource->height + 7);
    if (!SetButtons(resource->items.data(), static_cast<int>(resource->items.size())))
        return FALSE;
    // A tool bar without a picture strip shows empty buttons.
    LoadBitmap(resourceId);
    return TRUE;
}

// Resources are found by number, so a real string name gives FALSE.
BOOL CToolBar::LoadToolBar(LPCTSTR name)
{
    return IS_INTRESOURCE(name) ? LoadToolBar(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name))) : FALSE;
}

BOOL CToolBar::LoadBitmap(UINT resourceId)
{
    // A strip some whole times taller than the bar's pictures holds them at
    // that many pixels per unit: sharp on a screen of as many.
    const VsBitmapResource* strip = VsFindBitmap(resourceId);
    int scale = 1;
    // With pictures 15 high, a strip of 30 gives scale 2; one of 40 is no whole multiple and
    // counts as scale 1.
    if (strip && m_sizeImage.cy > 0 && strip->height % m_sizeImage.cy == 0)
        scale = std::clamp(strip->height / m_sizeImage.cy, 1, kMaxPictureScale);
    CImageList images;
    // Loaded into a local list first, so a failure leaves the bar's present pictures as they were.
    if (!images.Create(resourceId, m_sizeImage.cx * scale, 1, kStripMask))
        return FALSE;
    m_images.DeleteImageList();
    // The bar's list works in pixels, while m_sizeImage stays in units; OnPaint derives the scale
    // again from the two.
    m_images.Create(m_sizeImage.cx * scale, m_sizeImage.cy * scale, ILC_COLOR32 | ILC_MASK, images.GetImageCount(),
                    1);
    for (int i = 0; i < images.GetImageCount(); ++i)
        m_images.VsAddPixels(images.VsImagePixels(i)->data());
    Invalidate();
    return TRUE;
}

// Replaces the whole list. A count of 0 empties the bar, and ids may then be null.
BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Button button;
        button.id = ids[i];
        if (ids[i] == ID_SEPARATOR) {
            button.style = TBBS_SEPARATOR;
            button.state = 0;
        } else {
            // Separators use up no picture: for a button, a separator and a button the pictures
            // are 0, none and 1.
            button.image = image++;
        }
        m_buttons.push_back(button);
    }
    // These are indices into the old list and would point at the wrong buttons.
    m_pressed = m_hot = -1;
    Layout();
    return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    m_sizeButton = button;
    m_sizeImage = image;
    Layout();
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

// Gives the first match when an id occurs twice. Separators are passed over, so looking up
// ID_SEPARATOR gives -1.
int CToolBar::CommandToIndex(UINT nID) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].id == nID && !(m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR))
            return i;
    }
    return -1;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (rect)
        *rect = index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].rect : CRect(0, 0, 0, 0);
}

// Packs the style into the low 16 bits and the state above them, with the enabled bit flipped. An
// enabled button with state 4 gives upper bits of 0, a disabled one with state 0 gives 0x40000. An
// index out of range gives 0.
UINT CToolBar::GetButtonStyle(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    const Button& b = m_buttons[static_cast<size_t>(index)];
    // TBBS_DISABLED stands for a missing TBSTATE_ENABLED.
    return b.style | ((b.state ^ TBSTATE_ENABLED) << 16);
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    Button& b = m_buttons[static_cast<size_t>(index)];
    // Undoes the packing of GetButtonStyle; flipping the same bit twice restores it, so a style
    // read and written back changes nothing.
    const UINT state = ((style >> 16) & 0xFF) ^ TBSTATE_ENABLED;
    // Command updates come through here for button after button, mostly with nothing new; leaving
    // early spares the repaint.
    if (b.style == (style & 0xFFFF) && b.state == state)
        return;
    // Becoming or ceasing to be a separator changes the button's extent and moves those after it.
    const bool relayout = (b.style & TBBS_SEPARATOR) != (style & TBBS_SEPARATOR);
    b.style = style & 0xFFFF;
    b.state = state;
    if (relayout)
        Layout();
    if (m_hWnd)
        InvalidateRect(&b.rect);
}

// An index out of range yields id 0, style 0 and image -1.
void CToolBar::GetButtonInfo(int index, UINT& nID, UINT& style, int& image) const
{
    nID = GetItemID(index);
    style = GetButtonStyle(index);
    image = index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].image : -1;
}

void CToolBar::SetButtonInfo(int index, UINT nID, UINT style, int image)
{
    if (index < 0 || index >= GetCount())
        return;
    Button& b = m_buttons[static_cast<size_t>(index)];
    b.id = nID;
    b.image = image;
    SetButtonStyle(index, style);
    // Called even if SetButtonStyle returned early, because a new id or image alone would
    // otherwise not be repainted.
    Layout();
}

BOOL CToolBar::IsButtonEnabled(int index) const
{
    return index >= 0 && index < GetCount() && (m_buttons[static_cast<size_t>(index)].state & TBSTATE_ENABLED);
}

BOOL CToolBar::IsButtonChecked(int index) const
{
    return index >= 0 && index < GetCount() && (m_buttons[static_cast<size_t>(index)].state & TBSTATE_CHECKED);
}

// Disabled buttons are hit as well, so they can show a tip; OnLButtonDown tests for enabled
// itself. PtInRect leaves out the right and bottom edges, so a point between two neighbours
// belongs to one of them.
int CToolBar::HitTest(POINT point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (!(b.style & TBBS_SEPARATOR) && !(b.state & TBSTATE_HIDDEN) && b.rect.PtInRect(point))
            return i;
    }
    return -1;
}

// Asks the owner first, by the notification a tooltip control would send, and then falls back to
// the string resource. Of a string such as "Open a file\nOpen" the part after the line break is
// the tip; without a line break there is none.
CString CToolBar::GetButtonTip(int index) const
{
    const UINT id = GetItemID(index);
    if (id == 0)
        return CString();
    TOOLTIPTEXTW request{};
    request.hdr.hwndFrom = m_hWnd;
    request.hdr.idFrom = id;
    request.hdr.code = TTN_NEEDTEXTW;
    CWnd* owner = GetOwner();
    if (owner && owner->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&request)) &&
        (request.lpszText || request.szText[0])) {
        if (request.lpszText && !IS_INTRESOURCE(request.lpszText))
            return CString(request.lpszText);
        // Ends the text even if the owner filled all 80 places.
        request.szText[79] = 0;
        return CString(request.szText);
    }
    bool found = false;
    const CString text = VsLoadString(id, &found);
    const int lineBreak = text.Find(u'\n');
    return found && lineBreak >= 0 ? text.Mid(lineBreak + 1) : CString();
}

// Places the buttons one after another from the inner corner. Starting at x = 2 with buttons 23
// wide, a button, a separator and a button cover 2 to 25, 25 to 33 and 33 to 56. Must run after
// any change to sizes or to the list, since drawing and hit testing trust the rectangles.
void CToolBar::Layout()
{
    const bool horz = IsHorizontal();
    CRect inside(0, 0, 32767, 32767);
    CalcInsideRect(inside, horz);
    int x = inside.left, y = inside.top;
    for (Button& b : m_buttons) {
        if (b.state & TBSTATE_HIDDEN) {
            // Empty and at the current position: a hidden button takes no room and can't stretch
            // the bar's length beyond its neighbours.
            b.rect = CRect(x, y, x, y);
            continue;
        }
        const bool separator = (b.style & TBBS_SEPARATOR) != 0;
        const int cx = horz ? (separator ? kSeparator : m_sizeButton.cx) : m_sizeButton.cx;
        const int cy = horz ? m_sizeButton.cy : (separator ? kSeparator : m_sizeButton.cy);
        b.rect = CRect(x, y, x + cx, y + cy);
        if (horz)
            x += cx;
        else
            y += cy;
    }
    if (m_hWnd)
        Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    Layout();
    int length = 0;
    for (const Button& b : m_buttons)
        length = std::max(length, static_cast<int>(horz ? b.rect.right : b.rect.bottom));
    // Shrinking an empty rectangle leaves just the borders. With borders of 2 and buttons 22 high,
    // across is 22 + 2 + 2 = 26.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, horz);
    // inside holds the borders with their signs turned: left/top positive, right/bottom negative.
    const int across = (horz ? m_sizeButton.cy : m_sizeButton.cx) + (horz ? inside.top - inside.bottom : inside.left - inside.right);
    // The rectangles already start after the leading border, so just the trailing one is added: 56
    // + 2 = 58.
    const int along = length + (horz ? -inside.right : -inside.bottom);
    if (horz)
        return CSize(stretch ? 32767 : along, across);
    return CSize(across, stretch ? 32767 : along);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateButtons(target, disableIfNoHandler);
}

// Offers each button that is not a separator to the command target. DoUpdate leads to a handler
// that may call Enable or SetCheck on state, and these use m_nIndex to find the button, so index
// and id must be set before the call.
void CToolBar::UpdateButtons(CCmdTarget* target, BOOL disableIfNoHandler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Button& b = m_buttons[state.m_nIndex];
        if (b.style & TBBS_SEPARATOR)
            continue;
        state.m_nID = b.id;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CToolBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    Invalidate();
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.state & TBSTATE_HIDDEN)
            continue;
        if (b.style & TBBS_SEPARATOR) {
            // Two pixels around the middle form an etched line, dark then light: a separator from
            // 25 to 33 has its middle at 29 and is drawn from 28 to 30.
            const int middle = IsHorizontal() ? (b.rect.left + b.rect.right) / 2 : (b.rect.top + b.rect.bottom) / 2;
            if (IsHorizontal())
                dc.Draw3dRect(CRect(middle - 1, b.rect.top + 2, middle + 1, b.rect.bottom - 2),
                              GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
            else
                dc.Draw3dRect(CRect(b.rect.left + 2, middle - 1, b.rect.right - 2, middle + 1),
                              GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
        const bool down = (b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
        // Checked and pressed look alike, sunken. The raised edge is kept for the enabled button
        // under the mouse; the rest stay flat.
        if (down)
            dc.Draw3dRect(&b.rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        else if (enabled && i == m_hot)
            dc.Draw3dRect(&b.rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        const std::vector<BYTE>* pixels = m_images.VsImagePixels(b.image);
        // A button without a picture keeps the edge drawn above.
        if (!pixels)
            continue;
        // A copy, because greying and shrinking change the pixels and the list must keep the
        // originals.
        std::vector<BYTE> image(*pixels);
        if (!enabled) {
            // A disabled button shows its picture grey and faint.
            for (size_t p = 0; p + 3 < image.size(); p += 4) {
                // Green counts twice, and the result is squeezed into 96 to 223: black becomes 96,
                // white 255 / 2 + 96 = 223.
                const BYTE grey = static_cast<BYTE>((image[p] + image[p + 1] * 2 + image[p + 2]) / 4 / 2 + 96);
                image[p] = image[p + 1] = image[p + 2] = grey;
                image[p + 3] = static_cast<BYTE>(image[p + 3] / 2);
            }
        }
        // The picture at the screen's pixels: one drawn at more pixels per
        // unit than the screen has is made smaller first.
        CSize picture = m_images.GetImageSize();
        const int pictureScale = m_sizeImage.cy > 0 ? std::max(1, static_cast<int>(picture.cy / m_sizeImage.cy)) : 1;
        const int screenScale = std::clamp(VsGetDCScale(dc.GetSafeHdc()), 1, kMaxPictureScale);
        // A picture at 4 pixels per unit on a screen of 2 is halved. One at 3 on a screen of 2 has
        // no whole factor and is left to DrawIconEx, which fits it to m_sizeImage.
        if (pictureScale > screenScale && pictureScale % screenScale == 0) {
            const int factor = pictureScale / screenScale;
            image = Shrink(image, picture.cx, picture.cy, factor);
            picture = CSize(picture.cx / factor, picture.cy / factor);
        }
        HICON icon = VsCreateIcon(image.data(), picture.cx, picture.cy, 0, 0);
        const int shift = down ? 1 : 0;
        // Centred in the button, (23 - 16) / 2 = 3 units from the left, and moved by one unit
        // right and down while the button is sunken.
        DrawIconEx(dc.GetSafeHdc(), b.rect.left + (b.rect.Width() - m_sizeImage.cx) / 2 + shift,
                   b.rect.top + (b.rect.Height() - m_sizeImage.cy) / 2 + shift, icon, m_sizeImage.cx,
                   m_sizeImage.cy, 0, nullptr, DI_NORMAL);
        // An icon is made per button and paint, so it must be released here or each repaint would
        // leak one.
        DestroyIcon(icon);
    }
}

void CToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    const int index = HitTest(point);
    if (index < 0 || !IsButtonEnabled(index)) {
        CControlBar::OnLButtonDown(flags, point);
        return;
    }
    m_pressed = index;
    m_buttons[static_cast<size_t>(index)].state |= TBSTATE_PRESSED;
    // With the capture, the release arrives here even if the mouse has left the bar; otherwise the
    // button would stay pressed.
    SetCapture();
    InvalidateRect(&m_buttons[static_cast<size_t>(index)].rect);
}

void CToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pressed < 0) {
        CControlBar::OnLButtonUp(flags, point);
        return;
    }
    const int pressed = m_pressed;
    // Cleared before the capture is released and the command sent, so whatever these trigger finds
    // no press in progress.
    m_pressed = -1;
    Button& b = m_buttons[static_cast<size_t>(pressed)];
    b.state &= ~TBSTATE_PRESSED;
    ReleaseCapture();
    InvalidateRect(&b.rect);
    // Letting go elsewhere cancels the click, and so does a command update that disabled the
    // button in the meantime.
    if (HitTest(point) != pressed || !(b.state & TBSTATE_ENABLED))
        return;
    // The check changes before the command goes out, so the owner's handler already sees the new
    // state.
    if (b.style & TBBS_CHECKBOX)
        b.state ^= TBSTATE_CHECKED;
    const UINT id = b.id;
    // Comes last, with the id copied beforehand: the handler may replace the buttons, which would
    // leave b dangling.
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CToolBar::OnMouseMove(UINT flags, CPoint point)
{
    const int hot = HitTest(point);
    // Tip, status text and repaint are handled when the button under the mouse changes, not for
    // each movement within one.
    if (hot != m_hot) {
        if (m_hot >= 0 && m_hot < GetCount())
            InvalidateRect(&m_buttons[static_cast<size_t>(m_hot)].rect);
        m_hot = hot;
        if (hot >= 0) {
            InvalidateRect(&m_buttons[static_cast<size_t>(hot)].rect);
            if (m_dwStyle & CBRS_TOOLTIPS) {
                const CString tip = GetButtonTip(hot);
                if (VsWindow* w = VsFindWindow(m_hWnd); w && w->client)
                    w->client->setToolTip(QString::fromUtf16(tip.GetString(), tip.GetLength()));
            }
            if (m_dwStyle & CBRS_FLYBY) {
                if (CFrameWnd* frame = GetParentFrame())
                    frame->SendMessage(WM_SETMESSAGESTRING, GetItemID(hot));
            }
        }
        // A leave request is good for one message, so it is made once and renewed after
        // OnMouseLeave has cleared the flag.
        if (!m_tracking) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            m_tracking = ::TrackMouseEvent(&track) != FALSE;
        }
    }
    CControlBar::OnMouseMove(flags, point);
}

void CToolBar::OnMouseLeave()
{
    m_tracking = false;
    if (m_hot >= 0 && m_hot < GetCount())
        InvalidateRect(&m_buttons[static_cast<size_t>(m_hot)].rect);
    m_hot = -1;
    if (m_dwStyle & CBRS_FLYBY) {
        if (CFrameWnd* frame = GetParentFrame())
            frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(u"Ready"));
    }
}

// CToolCmdUI ---------------------------------------------------------------------------

void CToolCmdUI::Enable(BOOL on)
{
    // Tells DoUpdate that a handler has decided, so the button isn't disabled for want of one.
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CToolBar*>(m_pOther);
    UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
    if (!on)
        style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
    bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
}

// Takes 0 for unchecked, 1 for checked and 2 for indeterminate; other values count as unchecked.
// Setting TBBS_CHECKBOX each time also turns a plain button into one that OnLButtonUp toggles on a
// click.
void CToolCmdUI::SetCheck(int check)
{
    auto* bar = static_cast<CToolBar*>(m_pOther);
    UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (check == 1)
        style |= TBBS_CHECKED;
    else if (check == 2)
        style |= TBBS_INDETERMINATE;
    bar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
}
