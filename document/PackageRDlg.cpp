/*
 * Lets the user choose one of four ways to reload a package, with pictures drawn in code instead
 * of loaded from files. The template is built once and registered at start-up; the pictures are
 * drawn and registered when the dialog first opens, before its buttons load them. A click stores
 * the button's index as the choice and closes the dialog with OK, which also reads the check box
 * back.
 */
#include "document/PackageRDlg.h"

#include "platform/windowing/Resources.h"

#include <vector>

namespace {

// One index runs through everything here: button id, bitmap id, tip, label, picture and the Choice
// value. A new order has to be made in all of them.
constexpr UINT kButtonIds[4] = {CPackageRDlg::IDC_KEEP_RATIO, CPackageRDlg::IDC_PACKAGE_RATIO,
                                CPackageRDlg::IDC_ORIGINAL_SIZE, CPackageRDlg::IDC_NOTHING};
constexpr UINT kBitmapIds[4] = {IDB_RELOAD_KEEP_RATIO, IDB_RELOAD_PACKAGE_RATIO, IDB_RELOAD_ORIGINAL_SIZE,
                                IDB_RELOAD_NOTHING};
// The pictures' see-through colour and the id bit of their twice-size form.
constexpr DWORD kMagenta = 0x00FF00FF;
// The bit lies above 16-bit ids: the largest one here, 23309, is below 0x10000, so a large picture
// can't take a small one's id.
constexpr UINT kSharpBit = 0x10000;
constexpr int kSide = 24;

const VsDialogTemplate& ReloadTemplate()
{
    // Built on the first call and kept for the program's life, so the address handed to CDialog
    // stays valid.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CPackageRDlg::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 232, 166, u"Reload from Package",
                           nullptr, 0, {}};
        const char16_t* tips[4] = {u"Reload, keep Current ratio", u"Reload, set Original ratio",
                                   u"Reload, Reset size to Original", u"None of these, I am just clicking around..."};
        const char16_t* labels[4] = {u"Reload, keep the current aspect ratio", u"Reload, set the Package aspect ratio",
                                     u"Reload and Resize to the original \nPackage size, reset any rotation",
                                     u"I don't want to do anything..."};
        for (int i = 0; i < 4; ++i) {
            // Rows start at 7, 37, 67 and 97; the last button ends at 121, just above the group
            // box at 128.
            const int y = 7 + i * 30;
            d.items.push_back(VsPushButton(tips[i], int(kButtonIds[i]), 7, y, 26, 24, BS_BITMAP | WS_TABSTOP));
            // The third label runs over two lines, so it starts 4 units higher than the others to
            // stay level with its button.
            d.items.push_back(VsLText(labels[i], IDC_STATIC, 40, y + (i == 2 ? 4 : 8), 185, 18));
        }
        d.items.push_back(VsGroupBox(u"Texture Transformations", IDC_STATIC, 7, 128, 218, 31));
        d.items.push_back(VsCheckBox(u"Reset All", CPackageRDlg::IDC_RESET_ALL, 16, 144, 120, 12, WS_TABSTOP));
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ReloadTemplate());

// A page (the package) in a frame (the object), drawn at scale.
struct Picture {
    int side;
    std::vector<DWORD> pixels;
    // Members are initialised in declaration order, so side must stay declared before pixels,
    // whose length depends on it: 24 * 24 = 576 pixels at scale 1, 48 * 48 = 2304 at scale 2.
    explicit Picture(int scale) : side(kSide * scale), pixels(size_t(side) * side, kMagenta) {}
    // Edges are given on the 24-unit grid, with right and bottom exclusive. Nothing is clipped, so
    // they must stay within 0 to 24.
    void Rect(int scale, int l, int t, int r, int b, DWORD colour, bool filled)
    {
        for (int y = t * scale; y < b * scale; ++y)
            for (int x = l * scale; x < r * scale; ++x) {
                // An outline is one grid unit thick, hence 2 pixels at scale 2, and lies inside
                // the rectangle.
                const bool edge = x < (l + 1) * scale || x >= (r - 1) * scale || y < (t + 1) * scale ||
                                  y >= (b - 1) * scale;
                if (filled || edge)
                    pixels[size_t(y) * side + x] = colour;
            }
    }
};

void DrawPicture(int which, int scale, Picture& p)
{
    constexpr DWORD kFrame = 0x00405060, kPage = 0x003C8CDC, kMark = 0x00C03030;
    switch (which) {
    case 0:  // the object's own wide proportions kept
        p.Rect(scale, 2, 6, 22, 18, kFrame, false);
        p.Rect(scale, 4, 8, 20, 16, kPage, true);
        break;
    case 1:  // the package's tall proportions
        p.Rect(scale, 2, 6, 22, 18, kFrame, false);
        p.Rect(scale, 8, 3, 16, 21, kPage, true);
        break;
    case 2:  // back to the package's own size, upright
        p.Rect(scale, 2, 2, 22, 22, kFrame, false);
        p.Rect(scale, 6, 6, 18, 18, kPage, true);
        p.Rect(scale, 2, 2, 6, 6, kMark, true);
        p.Rect(scale, 18, 18, 22, 22, kMark, true);
        break;
    default:  // nothing: a struck-out page
        p.Rect(scale, 6, 4, 18, 20, kFrame, false);
        // Two mirrored diagonals, each 2 units wide. At scale 1, row 3 marks columns 3 and 4 and,
        // counted from the right edge, 20 and 19.
        for (int i = 3 * scale; i < 21 * scale; ++i)
            for (int w = 0; w < 2 * scale; ++w) {
                const int x = i + w;
                if (x < p.side) {
                    p.pixels[size_t(i) * p.side + x] = kMark;
                    p.pixels[size_t(i) * p.side + (p.side - 1 - x)] = kMark;
                }
            }
        break;
    }
}

}  // namespace

CPackageRDlg::CPackageRDlg(CWnd* parent) : CDialog(&ReloadTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CPackageRDlg::RegisterArtwork()
{
    // The flag lasts for the whole program, so later dialogs reuse the bitmaps already registered.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (int i = 0; i < 4; ++i)
        for (int scale : {1, 2}) {
            Picture picture(scale);
            DrawPicture(i, scale, picture);
            VsBitmapResource bitmap;
            bitmap.width = bitmap.height = picture.side;
            bitmap.pixels = std::move(picture.pixels);
            VsRegisterBitmap(scale == 1 ? kBitmapIds[i] : (kBitmapIds[i] | kSharpBit), bitmap);
        }
}

void CPackageRDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < 4; ++i)
        DDX_Control(dx, int(kButtonIds[i]), m_buttons[i]);
    DDX_Check(dx, IDC_RESET_ALL, m_bResetAll);
}

BOOL CPackageRDlg::OnInitDialog()
{
    // The bitmaps must be registered before LoadBitmap asks for them below, and the base call must
    // come between, because its data exchange attaches m_buttons to their windows.
    RegisterArtwork();
    CDialog::OnInitDialog();
    for (int i = 0; i < 4; ++i) {
        // The transparent colour has to equal kMagenta, the background of each picture. Red and
        // blue are both 255, so the differing byte orders of COLORREF and the pixels don't matter.
        m_buttons[i].LoadBitmap(kBitmapIds[i], FALSE, RGB(255, 0, 255));
        m_buttons[i].SetToolTip(TRUE);
    }
    return TRUE;
}

BOOL CPackageRDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    for (int i = 0; i < 4; ++i)
        if (id == kButtonIds[i] && HIWORD(wParam) == BN_CLICKED) {
            // The choice is set before OnOK closes the dialog. The fourth button also ends with
            // OK, so a caller has to look at m_nChoice and not just at the dialog's result;
            // closing in another way leaves it at NOTHING unless the caller changed it.
            m_nChoice = i;
            OnOK();
            return TRUE;
        }
    return CDialog::OnCommand(wParam, lParam);
}
