// The effect-graph dialog's template, opening, images and result.

#include "effects/TorvaneDlg.h"

#include "platform/windowing/Resources.h"

#include <algorithm>
#include <cmath>

namespace {

// The row height of the effect list in units (a 48-unit-high thumbnail with
// its margins), as a fraction so the list's rounding down still reaches it.
constexpr double kThumbnailRow = 55.5;

using D = CTorvaneDlg;

const VsDialogTemplate& TorvaneTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 520, 290, u"Torvane", nullptr, 0, {}};
        d.items = {
            VsControl(u"", D::IDC_EFFECTS, WC_STATIC, SS_BLACKFRAME, 7, 7, 140, 256),
            VsControl(u"", D::IDC_PREVIEW, WC_STATIC, SS_BLACKFRAME, 153, 7, 220, 256),
            // The status and the engine's version share the button row, so
            // the three frames above end on one line.
            VsLText(u"", D::IDC_STATUS, 173, 272, 150, 8),
            VsRText(u"", D::IDC_VERSION, 327, 272, 76, 8, WS_DISABLED),
            VsControl(u"", D::IDC_PANEL, WC_STATIC, SS_BLACKFRAME, 379, 7, 134, 256),
            VsPushButton(u"Import...", D::IDC_IMPORT, 7, 269, 60, 14),
            VsPushButton(u"Edit Effect in Torvane", D::IDC_EDIT, 71, 269, 96, 14),
            VsDefPushButton(u"Process", IDOK, 409, 269, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 463, 269, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(TorvaneTemplate());

} // namespace

void RegisterTorvanePlaceholderBitmap()
{
    if (VsFindBitmap(CTorvaneDlg::IDB_PLACEHOLDER))
        return;
    // Three nodes joined left to right on a dark tile: "an effect graph".
    VsBitmapResource picture;
    picture.width = 48;
    picture.height = 36;
    picture.pixels.resize(size_t(picture.width) * picture.height);
    const double nodes[3][2] = {{10, 24}, {24, 12}, {38, 24}};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            DWORD colour = 0x3a3f4a + DWORD(y / 6) * 0x010101;
            for (int i = 0; i < 2; ++i) {
                // The links: distance to the segment between node i and i + 1.
                const double ax = nodes[i][0], ay = nodes[i][1], bx = nodes[i + 1][0], by = nodes[i + 1][1];
                const double t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) /
                                                ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                                            0.0, 1.0);
                if (std::hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) < 1.2)
                    colour = 0x9aa4b8;
            }
            for (const auto& n : nodes) {
                const double d = std::hypot(x - n[0], y - n[1]);
                if (d < 5.5)
                    colour = d < 4 ? 0xe9a23b : 0xf5f5f5;
            }
            picture.pixels[size_t(y) * picture.width + x] = colour;
        }
    VsRegisterBitmap(CTorvaneDlg::IDB_PLACEHOLDER, picture);
}

IMPLEMENT_DYNAMIC(CTorvaneDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CTorvaneDlg, CDialogEx)
    ON_MESSAGE(WM_HSCROLL, &CTorvaneDlg::OnHScrollMessage)
    ON_WM_TIMER()
    ON_MESSAGE(CTorvaneDlg::kMsgProgress, &CTorvaneDlg::OnEngineProgress)
    ON_MESSAGE(CTorvaneDlg::kMsgNodeRequest, &CTorvaneDlg::OnNodeRequest)
END_MESSAGE_MAP()

CTorvaneDlg::CTorvaneDlg(CWnd* parent) : CDialogEx(&TorvaneTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

INT_PTR CTorvaneDlg::Run(BYTE* pixels, int width, int height, int shapeMode, CQuickBitmap& output, CWnd* parent)
{
    CTorvaneDlg dialog(parent);
    dialog.m_sourceBits = pixels;
    dialog.m_sourceWidth = width;
    dialog.m_sourceHeight = height;
    if (shapeMode) {
        dialog.m_shapeMode = 1;
        dialog.m_category = u"TorvaneShape";
    }
    if (dialog.DoModal() != IDOK || !dialog.m_output.IsValid())
        return IDCANCEL;
    output.CopyFrom(dialog.m_output);
    return IDOK;
}

CTorvaneDlg::~CTorvaneDlg()
{
    // The preview and the list go before the engine frees its panel.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTorvaneDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (m_shapeMode)
        SetWindowText(u"Shape Torvane");
    m_preview.CreateOverControl(this, GetDlgItem(IDC_PREVIEW));
    // A press on the preview runs it again.
    m_preview.m_notifyClicks = TRUE;
    m_engine.SetMessages(kCmdDone, kCmdAborted, kMsgProgress);

    CRect panel;
    if (CWnd* placeholder = GetDlgItem(IDC_PANEL)) {
        placeholder->GetWindowRect(&panel);
        ScreenToClient(&panel);
        placeholder->ShowWindow(SW_HIDE);
    }
    m_engine.CreateMultiControl(this, panel, GetSysColor(COLOR_BTNFACE));
    m_engine.SetMultiControlLabelColor(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_HIGHLIGHTTEXT));

    m_effects.m_nColumns = 1;
    // Rows tall enough for a 64 x 48 thumbnail beside its name.
    m_effects.SetZoom(kThumbnailRow / std::max(1, m_effects.MenuFontHeight()));
    m_effects.m_bSearchBar = TRUE;
    m_effects.m_bTypeAhead = TRUE;
    m_effects.CreateInPlaceOf(this, GetDlgItem(IDC_EFFECTS));

    SetDlgItemText(IDC_VERSION, m_engine.GetVersionText());
    FillEffectList();
    SetupImages();
    // Typing searches the list from the start; Escape still closes.
    m_effects.SetFocus();
    return FALSE;
}

BOOL CTorvaneDlg::SetupImages()
{
    if (!m_sourceBits || m_sourceWidth <= 0 || m_sourceHeight <= 0)
        return 1;
    if (m_shapeMode)
        m_source.FromAlphaAsGrey(m_sourceBits, m_sourceWidth, m_sourceHeight);
    else
        m_source.FromBGRA(m_sourceBits, m_sourceWidth, m_sourceHeight);
    m_alphaMask.Create(m_sourceWidth, m_sourceHeight);
    m_alphaMask.FromAlpha(m_sourceBits, m_sourceWidth, m_sourceHeight);
    m_mainWidth = m_sourceWidth;
    m_mainHeight = m_sourceHeight;
    m_preview.SetSource(&m_source, TRUE);
    m_preview.SetMask(&m_alphaMask, 0);
    if (m_shapeMode) {
        m_preview.m_lightBack = TRUE;
        m_preview.ShowAsMask(0);
    }
    return 1;
}

void CTorvaneDlg::FetchFullResult()
{
    int w = 0, h = 0;
    m_engine.GetOutputSize(w, h);
    if (w <= 0 || h <= 0) {
        m_output.Free();
        return;
    }
    m_output.Create(w, h);
    if (!m_engine.GetOutputBuffer(m_output.GetBits(), w, h)) {
        m_output.Free();
        return;
    }
    if (w != m_sourceWidth || h != m_sourceHeight)
        m_output.Resize(m_sourceWidth, m_sourceHeight);
    // The engine's own alpha is never kept.
    const int ow = m_output.GetWidth(), oh = m_output.GetHeight();
    if (m_shapeMode) {
        CQuickBitmap8 brightness;
        brightness.FromBGRAMean(m_output.GetBits(), ow, oh);
        m_output.SetAlphaFromMask(brightness.GetBits(), ow, oh);
    } else if (m_alphaMask.IsValid() && m_alphaMask.GetWidth() == ow && m_alphaMask.GetHeight() == oh) {
        m_alphaMask.ToAlpha(m_output.GetBits(), ow, oh);
    }
}
