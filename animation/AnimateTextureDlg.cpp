/*
 * Lets the user set the two textures at the ends of an animation and plays the blend between them.
 * m_params holds the packed parameters of each side, and the pads, the DNA text and the preview
 * are views of it. Pad moves, random values, pasted DNA and variations all end in
 * ReadSideFromPads, which packs the pad positions back into m_params and redraws that side. A
 * timer mixes both sides into a third preview, with one engine shared by all three. OnInitDialog
 * draws from the parameters, engine and frame numbers, so they must be set before the dialog
 * opens.
 */
#include "animation/AnimateTextureDlg.h"

#include "platform/desktop/Clipboard.h"
#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Random.h"

#include <cstring>

namespace {

using D = CAnimateTextureDlg;

// Column x of the FROM and TO halves, in dialog units.
constexpr int kColumn[2] = {7, 215};

void AddSide(std::vector<VsDialogItem>& items, int side)
{
    const int x = kColumn[side];
    // Only marks the place: OnInitDialog puts the real preview window over it and hides it.
    items.push_back(VsLText(u"", side == D::FROM ? D::IDC_PREVIEW_FROM : D::IDC_PREVIEW_TO, x, 21, 96, 72,
                            SS_BLACKFRAME));
}

const VsDialogTemplate& AnimateTextureTemplate()
{
    // Built on the first call and kept, so the registration and each dialog refer to the same
    // template.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 420, 267, u"Animated Texture", nullptr, 0, {}};
        auto& items = d.items;
        AddSide(items, D::FROM);
        AddSide(items, D::TO);
        // Two by two pads for each side, with consecutive ids that OnInitDialog counts through
        // again. Pad 6 is on side 1 with k = 2, so it lands at x = 215 + 102 = 317 and y = 21 + 38
        // = 59.
        for (int i = 0; i < 8; ++i) {
            const int side = i / 4, k = i % 4;
            items.push_back(VsLText(u"", int(D::IDC_FIRST_PAD) + i, kColumn[side] + 102 + (k % 2) * 50,
                                    21 + (k / 2) * 38, 46, 34, SS_BLACKFRAME));
        }
        const DWORD edit = ES_AUTOHSCROLL | WS_TABSTOP;
        // The empty texts for the engine and the DNA only reserve space, which MakeSlider later
        // gives to a slider.
        items.insert(items.end(), {
            VsLText(u"", D::IDC_ENGINE, 64, 168, 141, 14),
            VsLText(u"Keyframe FROM", D::IDC_HEAD_FROM, kColumn[0], 7, 198, 11),
            VsLText(u"Keyframe TO", D::IDC_HEAD_TO, kColumn[1], 7, 198, 11),
            VsEditText(D::IDC_FROM_FRAME, kColumn[0] + 38, 98, 32, 13, edit | ES_READONLY),
            VsEditText(D::IDC_TO_FRAME, kColumn[1] + 38, 98, 32, 13, edit | ES_READONLY),
            VsCheckBox(u"Use actual frame length", D::IDC_ACTUAL_LENGTH, 7, 188, 110, 10, WS_TABSTOP),
            VsLText(u"", D::IDC_PREVIEW_ANIMATION, 215, 154, 120, 90, SS_BLACKFRAME),
            VsEditText(D::IDC_DISTANCE, 120, 186, 32, 13, ES_AUTOHSCROLL | ES_READONLY),
            VsLText(u"", D::IDC_DNA_FROM, kColumn[0] + 38, 115, 160, 14),
            VsLText(u"", D::IDC_DNA_TO, kColumn[1] + 38, 115, 160, 14),
            VsLText(u"Engine ", D::IDC_HEAD_ENGINE, 7, 154, 198, 11),
            VsPushButton(u"Random", D::IDC_RANDOM_FROM, kColumn[0], 134, 50, 14),
            VsPushButton(u"Random", D::IDC_RANDOM_TO, kColumn[1], 134, 50, 14),
            VsPushButton(u"Animate", D::IDC_ANIMATE, 341, 154, 72, 14),
            VsPushButton(u"Stop", D::IDC_STOP, 341, 172, 72, 14),
            VsPushButton(u"Variation 'FROM'", D::IDC_VARIATION, kColumn[1] + 56, 134, 76, 14),
            VsDefPushButton(u"OK", IDOK, 309, 246, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 363, 246, 50, 14),
            VsLText(u"Keyframe", IDC_STATIC, kColumn[0], 100, 34, 8),
            VsLText(u"Keyframe", IDC_STATIC, kColumn[1], 100, 34, 8),
            VsLText(u"Engine Type", IDC_STATIC, 7, 171, 54, 8),
            VsLText(u"DNA", IDC_STATIC, kColumn[0], 118, 30, 8),
            VsLText(u"DNA", IDC_STATIC, kColumn[1], 118, 30, 8),
        });
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(AnimateTextureTemplate());

// Positions of the DNA slider's stops, in the order OnInitDialog adds them; position 0 is the DNA
// text itself.
constexpr int kDnaCopy = 1;
constexpr int kDnaPaste = 2;
// Only the first sixteen characters of pasted text are DNA.
constexpr size_t kDnaUnits = 16;

// The DNA text onto the clipboard as Unicode text; nothing when it cannot be opened.
void CopyText(const CString& text)
{
    // One unit more than the text for its closing zero: 16 characters take 34 bytes.
    const size_t bytes = (size_t(text.GetLength()) + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GHND, bytes);
    if (!block)
        return;
    std::memcpy(GlobalLock(block), static_cast<LPCTSTR>(text), bytes);
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr)) {
        // The block belongs to this function until SetClipboardData has accepted it, so both
        // failures have to free it. After success the system owns it.
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

// The start of the clipboard's Unicode text, up to its end, its zero or the
// DNA's length, whichever comes first; empty when there is none.
CString PastedText()
{
    CString text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HGLOBAL block = GetClipboardData(CF_UNICODETEXT)) {
        const auto* units = static_cast<const char16_t*>(GlobalLock(block));
        // The text need not contain a zero, so the block's size bounds the search as well. A block
        // of 34 bytes holds 17 units, which is cut to 16.
        const size_t count = std::min(GlobalSize(block) / sizeof(char16_t), kDnaUnits);
        size_t length = 0;
        while (units && length < count && units[length] != 0)
            ++length;
        // Text cut off at the limit has no closing zero of its own; the string in between supplies
        // it.
        if (units)
            text = CString(std::u16string(units, length).c_str());
        // The clipboard owns this block, so it is unlocked but not freed.
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

}  // namespace

// The pads and sliders report changes through WM_HSCROLL, which one handler sorts by sender; the
// buttons have handlers of their own.
BEGIN_MESSAGE_MAP(CAnimateTextureDlg, CDialogEx)
    ON_MESSAGE(WM_HSCROLL, &CAnimateTextureDlg::OnHScrollMessage)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_RANDOM_FROM, &CAnimateTextureDlg::OnRandomFrom)
    ON_BN_CLICKED(IDC_RANDOM_TO, &CAnimateTextureDlg::OnRandomTo)
    ON_BN_CLICKED(IDC_ANIMATE, &CAnimateTextureDlg::OnAnimate)
    ON_BN_CLICKED(IDC_STOP, &CAnimateTextureDlg::OnStop)
    ON_BN_CLICKED(IDC_VARIATION, &CAnimateTextureDlg::OnVariation)
    ON_BN_CLICKED(IDC_ACTUAL_LENGTH, &CAnimateTextureDlg::OnActualLength)
END_MESSAGE_MAP()

CAnimateTextureDlg::CAnimateTextureDlg(CWnd* parent) : CDialogEx(&AnimateTextureTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CAnimateTextureDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Text(dx, IDC_FROM_FRAME, m_fromFrame);
    DDX_Text(dx, IDC_TO_FRAME, m_toFrame);
    DDX_Check(dx, IDC_ACTUAL_LENGTH, m_useActualLength);
    DDX_Text(dx, IDC_DISTANCE, m_distance);
}

// Without a placeholder no slider window is created, which is why other methods test GetSafeHwnd
// before using one.
void CAnimateTextureDlg::MakeSlider(CBlackSlider& slider, UINT id)
{
    // The slider takes the placeholder's place and its id.
    CWnd* placeholder = GetDlgItem(id);
    if (!placeholder)
        return;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    placeholder->ShowWindow(SW_HIDE);
    // Gives up the id before the slider is created with it, so that GetDlgItem(id) finds the
    // slider and not the hidden text.
    placeholder->SetDlgCtrlID(IDC_STATIC);
    slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, this, id);
}

BOOL CAnimateTextureDlg::OnInitDialog()
{
    // Has to come before the base call, whose data exchange writes m_distance into its field.
    m_distance = m_toFrame - m_fromFrame;
    CDialogEx::OnInitDialog();
    m_headFrom.SubclassDlgItem(IDC_HEAD_FROM, this);
    m_headTo.SubclassDlgItem(IDC_HEAD_TO, this);
    m_headEngine.SubclassDlgItem(IDC_HEAD_ENGINE, this);

    for (int i = 0; i < 8; ++i) {
        CBlackXYSlider& pad = m_pads[i];
        pad.AddMarker(0, 255, 0x4040FF);
        pad.AddMarker(255, 255, 0xFF4040);
        pad.AddMarker(127, 0, 0x40FF40);
        pad.m_pad.m_bColorFromPosition = true;
        CWnd* placeholder = GetDlgItem(IDC_FIRST_PAD + i);
        pad.CreateOverControl(this, placeholder);
        if (placeholder)
            placeholder->ShowWindow(SW_HIDE);
    }
    // The order matters: DrawTexture uses the same index for preview and factory, with FROM and TO
    // first and the animation at 2.
    const UINT previewIds[3] = {IDC_PREVIEW_FROM, IDC_PREVIEW_TO, IDC_PREVIEW_ANIMATION};
    for (int i = 0; i < 3; ++i) {
        CWnd* placeholder = GetDlgItem(previewIds[i]);
        m_previews[i].CreateOverControl(this, placeholder);
        if (placeholder)
            placeholder->ShowWindow(SW_HIDE);
        m_previews[i].Reset();
        m_previews[i].ClearCanvas();
    }
    PlacePads(FROM);
    PlacePads(TO);

    MakeSlider(m_engineSlider, IDC_ENGINE);
    m_engineSlider.SetRange(0, 13, 3);
    // Each stop carries its pattern number, so the slider's value can be used directly as
    // m_engine.
    for (const CTextureFactory::PatternName& name : CTextureFactory::kPatternNames)
        m_engineSlider.AddStop(CString::FromUtf8(name.name), name.pattern);
    m_engineSlider.SetValue(m_engine, FALSE);

    for (int side : {FROM, TO}) {
        CBlackSlider& dna = m_dna[side];
        MakeSlider(dna, side == FROM ? IDC_DNA_FROM : IDC_DNA_TO);
        dna.SetRange(0, 2, 4);
        dna.AddStop(u"00000000", -1);
        dna.AddStop(u"Copy", -1);
        dna.AddStop(u"Paste", -1);
        dna.SetValue(0, FALSE);
    }
    // Comes after the DNA sliders have their stops, because DrawSide writes its text into stop 0.
    DrawSide(FROM);
    DrawSide(TO);
    StartAnimation();
    return TRUE;
}

// Starts again from the first frame. Setting a timer whose id is already running replaces it, so
// pressing Animate twice does not double the speed.
void CAnimateTextureDlg::StartAnimation()
{
    m_currentFrame = 0;
    m_animating = 1;
    SetTimer(kTimer, kTimerPeriod, nullptr);
}

// The factory writes straight into the preview's bitmap, which the window does not notice, so it
// is told to repaint at once. An invalid bitmap is skipped.
void CAnimateTextureDlg::DrawTexture(int index, const TextureParams& params)
{
    CPreviewWndSimple& preview = m_previews[index];
    CQuickBitmap& image = preview.m_display;
    if (!image.IsValid())
        return;
    CTextureFactory& factory = m_factories[index];
    factory.SetTarget(image.GetBits(), image.GetWidth(), image.GetHeight());
    factory.SetParams(params.p[0], params.p[1], params.p[2]);
    factory.SetPattern(m_engine);
    factory.Generate();
    if (preview.GetSafeHwnd())
        preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Renews the image and the DNA text together, so that Copy, which takes the text of stop 0,
// matches what is shown.
void CAnimateTextureDlg::DrawSide(int side)
{
    DrawTexture(side, m_params[side]);
    m_dna[side].SetStopText(0, MakeTextureDna(m_params[side]));
    if (m_dna[side].GetSafeHwnd())
        m_dna[side].Invalidate(FALSE);
}

// Pad k holds parameter 2k as x and 2k + 1 as y: the last TO pad is number 7 and holds parameters
// 6 and 7.
void CAnimateTextureDlg::PlacePads(int side)
{
    for (int k = 0; k < 4; ++k)
        m_pads[4 * side + k].SetPosition(TextureParam(m_params[side], 2 * k), TextureParam(m_params[side], 2 * k + 1));
}

// The pads are the source here, so whoever changes m_params first must call PlacePads before this,
// or the old positions overwrite the change.
void CAnimateTextureDlg::ReadSideFromPads(int side)
{
    int values[8];
    for (int k = 0; k < 4; ++k) {
        values[2 * k] = m_pads[4 * side + k].GetX();
        values[2 * k + 1] = m_pads[4 * side + k].GetY();
    }
    m_params[side] = PackTextureParams(values);
    DrawSide(side);
}

void CAnimateTextureDlg::OnDnaCommand(int side, int stop)
{
    if (stop == kDnaCopy) {
        CopyText(m_dna[side].GetStopText(0));
    } else if (stop == kDnaPaste) {
        const CString text = PastedText();
        if (text.IsEmpty())
            return;
        m_params[side] = ParseTextureDna(text);
        // Passing the values through the pads and back leaves m_params with just what the pads
        // accepted and show.
        PlacePads(side);
        ReadSideFromPads(side);
    }
}

LRESULT CAnimateTextureDlg::OnHScrollMessage(WPARAM, LPARAM lParam)
{
    // lParam names the control that sent the message; it is zero when no control did.
    const HWND sender = reinterpret_cast<HWND>(lParam);
    if (!sender)
        return 0;
    for (int side : {FROM, TO}) {
        if (m_dna[side].GetSafeHwnd() && sender == m_dna[side].m_hWnd) {
            OnDnaCommand(side, m_dna[side].GetPosition());
            return 0;
        }
    }
    if (m_engineSlider.GetSafeHwnd() && sender == m_engineSlider.m_hWnd) {
        // Both ends share the engine and are redrawn at once. The animation preview takes it up on
        // its next tick, if the timer is running.
        m_engine = m_engineSlider.GetValue();
        DrawSide(FROM);
        DrawSide(TO);
        return 0;
    }
    for (int i = 0; i < 8; ++i) {
        if (m_pads[i].GetSafeHwnd() && sender == m_pads[i].m_hWnd) {
            ReadSideFromPads(i < 4 ? FROM : TO);
            return 0;
        }
    }
    return 0;
}

void CAnimateTextureDlg::Randomize(int side)
{
    int values[3];
    for (int& value : values)
        value = RandomTextureWord(VsRand());
    m_params[side] = TextureParams{{values[0], values[1], values[2]}};
    PlacePads(side);
    ReadSideFromPads(side);
}

// Offsets every FROM parameter by its own random step and gives the result to the TO pads. FROM
// itself is not changed.
void CAnimateTextureDlg::OnVariation()
{
    for (int k = 0; k < 4; ++k) {
        const int x = TextureParam(m_params[FROM], 2 * k) + TextureVariation(VsRand());
        const int y = TextureParam(m_params[FROM], 2 * k + 1) + TextureVariation(VsRand());
        // The pad keeps its position within 0-255.
        m_pads[4 + k].SetPosition(x, y);
    }
    // Read back from the pads, not from x and y, because a pad may have limited its position.
    ReadSideFromPads(TO);
}

void CAnimateTextureDlg::OnAnimate() { StartAnimation(); }

// The animation preview keeps the last blend it showed; only the FROM side is redrawn.
void CAnimateTextureDlg::OnStop()
{
    KillTimer(kTimer);
    m_animating = 0;
    DrawSide(FROM);
}

// A field that fails to read leaves the old length in force. The current frame is not reset, so
// after a shorter length the next tick wraps it.
void CAnimateTextureDlg::OnActualLength()
{
    if (!UpdateData(TRUE))
        return;
    m_frameLength = TextureAnimationLength(m_useActualLength, m_fromFrame, m_toFrame);
}

void CAnimateTextureDlg::OnTimer(UINT_PTR id)
{
    if (id == kTimer)
        AnimationTick();
    else
        CDialogEx::OnTimer(id);
}

// Runs t from 0 up to just below 1: with a length of 10 it goes 0.1 to 0.9 and then back to 0, so
// the pure TO texture is not reached. The division needs a length above zero.
void CAnimateTextureDlg::AnimationTick()
{
    if (++m_currentFrame >= m_frameLength)
        m_currentFrame = 0;
    const float t = static_cast<float>(m_currentFrame) / static_cast<float>(m_frameLength);
    m_between = InterpolateTextureParams(m_params[FROM], m_params[TO], t);
    DrawTexture(2, m_between);
}

void CAnimateTextureDlg::OnOK()
{
    // Stopped before the base class ends the dialog, so that no tick draws into windows that are
    // going away.
    KillTimer(kTimer);
    CDialogEx::OnOK();
}

void CAnimateTextureDlg::OnCancel()
{
    KillTimer(kTimer);
    CDialogEx::OnCancel();
}
