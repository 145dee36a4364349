/*
 * Builds dialogs from templates and runs them. VsCreateDialogWindow makes the window, its font and
 * its controls, then sends WM_INITDIALOG, which the message map leads to OnInitDialog to fill the
 * controls. DoModal adds a disabled owner and a message loop that lasts until EndDialog clears
 * m_continueModal, while Create and CreateIndirect return once the window is built. A
 * VsDialogState attached to the window owns the font and holds the dialog units and the default
 * button's id, which DialogClass uses to answer messages.
 */
#include "platform/windowing/Dialog.h"

#include "platform/gdi/DC.h"
#include "platform/windowing/AccessKeys.h"
#include "platform/windowing/ControlCore.h"
#include "platform/windowing/DataExchange.h"
#include "platform/windowing/DialogCore.h"
#include "platform/windowing/GuardedHook.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowWidgets.h"

#include <QFontMetrics>

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Access keys for a dialog's buttons, for the labels of its fields and for
// the titles of its group boxes, as desktop dialogs have them: marks the
// template gives are kept, and every other caption gets a free letter
// (shown only; the texts stay the program's). Group titles take their
// letters after the rest, so the buttons' and labels' keys stay as they
// were. A dialog inside another window leaves that window's keys alone.
void GiveAccessKeys(HWND dialog)
{
    enum class Kind { kButton, kLabel, kGroup };
    struct Entry {
        HWND hwnd;
        HWND labelled;  // for a label or a group: the control the key moves to
        Kind kind;
    };
    // Each entry shares its index with its caption, so every path below must add to both lists or
    // to neither.
    std::vector<Entry> entries, groups;
    std::vector<CString> captions, groupCaptions;
    for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        const DWORD style = static_cast<DWORD>(GetWindowLongPtr(item, GWL_STYLE));
        CString text;
        CWnd::FromHandle(item)->GetWindowText(text);
        if (text.IsEmpty() || text.Find(u'\t') >= 0) continue;
        const VsWindow* w = VsFindWindow(item);
        if (!w || !w->cls) continue;
        const CString& windowClass = w->cls->Name();
        if (windowClass.CompareNoCase(WC_BUTTON) == 0) {
            const DWORD type = style & BS_TYPEMASK;
            if (type == BS_GROUPBOX) {
                // The group's first control: the next one that takes the keys.
                HWND first = GetWindow(item, GW_HWNDNEXT);
                while (first && !(GetWindowLongPtr(first, GWL_STYLE) & WS_TABSTOP))
                    first = GetWindow(first, GW_HWNDNEXT);
                // A group with no control after it that takes the keys has nowhere to send the
                // focus, so it gets no access key.
                if (!first) continue;
                groups.push_back({item, first, Kind::kGroup});
                groupCaptions.push_back(text);
                continue;
            }
            if (type == BS_OWNERDRAW || (style & (BS_BITMAP | BS_ICON))) continue;
            entries.push_back({item, nullptr, Kind::kButton});
        } else if (windowClass.CompareNoCase(WC_STATIC) == 0 && !(style & SS_NOPREFIX) && !(style & WS_TABSTOP)) {
            // The label's field: the next control, when it takes the keys.
            const HWND next = GetWindow(item, GW_HWNDNEXT);
            // Only the directly following sibling counts, so a label separated from its field by
            // another control gets no key.
            if (!next || !(GetWindowLongPtr(next, GWL_STYLE) & WS_TABSTOP)) continue;
            entries.push_back({item, next, Kind::kLabel});
        } else {
            continue;
        }
        captions.push_back(text);
    }
    // Both lists are extended in the same order, which keeps entries[i], captions[i] and marked[i]
    // about the same control.
    entries.insert(entries.end(), groups.begin(), groups.end());
    captions.insert(captions.end(), groupCaptions.begin(), groupCaptions.end());
    const std::vector<CString> marked = VsWithAccessKeys(captions);
    for (size_t i = 0; i < entries.size(); ++i) {
        switch (entries[i].kind) {
        case Kind::kLabel: VsLabelFor(entries[i].hwnd, entries[i].labelled, marked[i]); break;
        case Kind::kGroup: VsGroupTitleFor(entries[i].hwnd, entries[i].labelled, marked[i]); break;
        case Kind::kButton:
            // A button whose caption came back unchanged needs nothing. Labels and groups are
            // passed on even then, because their calls also carry the control the key moves to.
            if (marked[i] != captions[i]) VsShowButtonMark(entries[i].hwnd, marked[i]);
            break;
        }
    }
}

VsGuardedHook<VsDialogHook>& Hook()
{
    // Made on first use, so it does not depend on the order in which static objects of different
    // files are built.
    static VsGuardedHook<VsDialogHook> hook;
    return hook;
}

// The dialog manager's own handling of a dialog window's messages.
class DialogClass : public VsWindowClass {
public:
    DialogClass() : VsWindowClass(CString(VS_DIALOG_CLASS))
    {
        m_classStyle = CS_DBLCLKS | CS_SAVEBITS;
        // The one added follows the Win32 convention for class backgrounds, where 0 means no
        // background.
        m_backgroundSysColor = COLOR_BTNFACE + 1;
    }
    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        // Null until VsCreateDialogWindow has attached its state, so messages that arrive earlier
        // must cope without it; the default button is then IDOK.
        auto* state = dynamic_cast<VsDialogState*>(w.control.get());
        switch (message) {
        case DM_GETDEFID:
            return MAKELONG(state ? state->defId : IDOK, DC_HASDEFID);
        case DM_SETDEFID:
            if (state)
                state->defId = static_cast<UINT>(wParam);
            return TRUE;
        // Closing the window becomes a press of Cancel, so it runs OnCancel or a derived class's
        // override, which can keep the dialog open.
        case WM_CLOSE:
            VsSendMessage(w.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                          reinterpret_cast<LPARAM>(GetDlgItem(w.hwnd, IDCANCEL)));
            return 0;
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<DialogClass> g_registration;

// Rounds to nearest, with halves away from zero: 7 * 6 / 4 is 10.5 and gives 11, and -7 gives -11.
// The wide product avoids overflow. The denominator must be positive.
int MulDivRound(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

HWND OwnerForModal(CWnd* parent)
{
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd())
            owner = main->m_hWnd;
    }
    if (!owner)
        owner = GetActiveWindow();
    // A parent may be a control or a child window; its top-level window is the one that has to be
    // disabled while the dialog runs.
    return owner ? GetAncestor(owner, GA_ROOT) : nullptr;
}

}  // namespace

VsDialogState::~VsDialogState()
{
    if (font)
        DeleteObject(font);
}

// With a baseX of 6, 50 units make 75 pixels.
int VsDialogState::ToPixelsX(int units) const
{
    return MulDivRound(units, baseX, 4);
}

int VsDialogState::ToPixelsY(int units) const
{
    return MulDivRound(units, baseY, 8);
}

// A modeless dialog without a parent belongs to the main window; one made
// with the desktop as parent to no window.
static HWND ModelessOwner(CWnd* parent)
{
    if (parent == CWnd::GetDesktopWindow())
        return nullptr;
    // A parent object that has no window yet is treated like no parent.
    if (parent && parent->m_hWnd)
        return parent->m_hWnd;
    return AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr;
}

bool VsCreateDialogWindow(CDialog& dialog, HWND owner)
{
    // A template given directly wins over the id.
    const VsDialogTemplate* t = dialog.m_template ? dialog.m_template : VsFindDialogTemplate(dialog.m_nIDTemplate);
    if (!t)
        return false;
    VsEnsureToolkit();

    // The dialog font sets the dialog units: a quarter of its average
    // character width, an eighth of its height.
    LOGFONT lf{};
    // A negative lfHeight asks for a character height instead of a cell height. At 96 dots per
    // inch, 8 points are 10.67 pixels, so this gives -11.
    lf.lfHeight = -MulDivRound(t->pointSize ? t->pointSize : 8, 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const CString face(t->fontFace ? t->fontFace : u"MS Shell Dlg");
    // Stops one short of the array, so the zeroed last element still ends the name.
    for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    auto state = std::make_unique<VsDialogState>();
    state->font = CreateFontIndirect(&lf);
    const QFont font = VsToolkitFont(state->font);
    const QFontMetrics metrics(font);
    state->baseY = metrics.height();
    // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
    // rounds it: a total of 338 pixels gives 13, then 7.
    state->baseX = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;

    // The window stays hidden while it is filled, initialised and centred; the template's own
    // WS_VISIBLE is honoured at the end.
    const DWORD style = t->style & ~WS_VISIBLE;
    const bool child = (style & WS_CHILD) != 0;
    int x = state->ToPixelsX(t->x);
    int y = state->ToPixelsY(t->y);
    // Template positions count from the owner's client area unless DS_ABSALIGN makes them screen
    // positions.
    if (!child && !(style & DS_ABSALIGN) && owner) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        x += origin.x;
        y += origin.y;
    }
    if (!dialog.CreateEx(t->exStyle, VS_DIALOG_CLASS, t->caption, style, x, y, state->ToPixelsX(t->cx),
                         state->ToPixelsY(t->cy), owner, nullptr))
        return false;
    const HWND hwnd = dialog.m_hWnd;
    // The template gives the client area; the window manager's frame comes around it.
    if (const SIZE extra = VsManagerFrameExtra(hwnd); extra.cx > 0 || extra.cy > 0)
        SetWindowPos(hwnd, nullptr, 0, 0, state->ToPixelsX(t->cx) + extra.cx, state->ToPixelsY(t->cy) + extra.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    VsWindow* w = VsFindWindow(hwnd);
    // The window only borrows this handle; VsDialogState deletes the font in its destructor.
    w->font = state->font;
    w->outer->setFont(font);
    // The plain pointer is taken before the move empties state, and it is good only while the
    // window keeps the state.
    VsDialogState* dialogState = state.get();
    w->control = std::move(state);

    for (const VsDialogItem& item : t->items) {
        CWnd* control = VsFindWindowClass(item.windowClass).NewObject();
        // Sizes are converted apart from positions, so items of equal template width get equal
        // pixel widths wherever they stand.
        const RECT r{dialogState->ToPixelsX(item.x), dialogState->ToPixelsY(item.y),
                     dialogState->ToPixelsX(item.x) + dialogState->ToPixelsX(item.cx),
                     dialogState->ToPixelsY(item.y) + dialogState->ToPixelsY(item.cy)};
        if (!control->CreateEx(item.exStyle, item.windowClass, item.text, item.style | WS_CHILD, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, hwnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<UINT>(item.id))))) {
            // An item that cannot be created is dropped and the rest of the dialog is still built.
            // Its object has not been handed to a window yet, so it is deleted here.
            delete control;
            continue;
        }
        VsFindWindow(control->m_hWnd)->ownedObject = control;
        control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(dialogState->font), 0);
        const UINT add = item.windowClass && CString(item.windowClass).CompareNoCase(WC_LISTBOX) == 0 ? LB_ADDSTRING : CB_ADDSTRING;
        for (const CString& s : item.strings)
            control->SendMessage(add, 0, reinterpret_cast<LPARAM>(s.GetString()));
        // If several items have this style, the last one becomes the default button.
        if (item.windowClass && CString(item.windowClass).CompareNoCase(WC_BUTTON) == 0 &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            dialogState->defId = static_cast<UINT>(item.id);
    }

    // Runs before WM_INITDIALOG, so it works on the template's captions and not on texts that
    // OnInitDialog sets later.
    if (!child) GiveAccessKeys(hwnd);

    RECT before{};
    GetWindowRect(hwnd, &before);
    const HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // A nonzero answer asks for the default focus; a handler that placed the focus itself returns
    // FALSE. The first control is looked up again because initialisation may have disabled or
    // hidden it. The handler may also have destroyed the window, hence the IsWindow tests here and
    // below.
    if (SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && IsWindow(hwnd)) {
        if (HWND focus = GetNextDlgTabItem(hwnd, nullptr, FALSE))
            SetFocus(focus);
    }
    if (!IsWindow(hwnd))
        return false;
    // A dialog that its initialisation did not move is centred over its owner.
    RECT after{};
    GetWindowRect(hwnd, &after);
    // Only the top left corner is compared, so a dialog that merely changed its size during
    // initialisation is still centred.
    if (!child && !(style & (DS_ABSALIGN | DS_CENTERMOUSE)) && before.left == after.left && before.top == after.top)
        dialog.CenterWindow();
    if (t->style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return IsWindow(hwnd);
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* parent) : m_nIDTemplate(nIDTemplate), m_pParentWnd(parent) {}

CDialog::CDialog(const VsDialogTemplate* dialogTemplate, CWnd* parent)
    : m_nIDTemplate(dialogTemplate ? dialogTemplate->id : 0), m_pParentWnd(parent), m_template(dialogTemplate)
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    const HWND owner = OwnerForModal(m_pParentWnd);
    // An owner that was already disabled, for instance by an outer modal dialog, must stay
    // disabled when this one ends.
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled)
        ::EnableWindow(owner, FALSE);
    // These are set before the window exists because OnInitDialog may already call EndDialog. That
    // clears m_continueModal, and the dialog then ends without being shown or entering the loop.
    // The -1 is what the caller gets when creation fails.
    m_modal = true;
    m_continueModal = true;
    m_nModalResult = -1;
    if (VsCreateDialogWindow(*this, owner)) {
        if (m_continueModal) {
            ShowWindow(SW_SHOWNORMAL);
            // A hook gets the dialog fully built and shown, just before the loop; if it ends the
            // dialog, the loop's condition is already met.
            const VsDialogHook hook = Hook().Get();
            if (hook)
                hook(*this);
            else if (VsNobodyToAsk())
                EndDialog(IDCANCEL);
            // The handle is copied so that the condition keeps asking about this window even after
            // m_hWnd has changed.
            const HWND self = m_hWnd;
            VsRunModalLoop([this, self] { return !m_continueModal || !IsWindow(self); }, self);
        }
    }
    // The owner is enabled before the dialog is hidden, because a disabled window cannot take the
    // activation, which could then go to another program.
    if (ownerWasEnabled && IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        if (owner && IsWindow(owner))
            ::SetActiveWindow(owner);
        DestroyWindow();
    }
    m_modal = false;
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* parent)
{
    m_nIDTemplate = nIDTemplate;
    // Cleared because VsCreateDialogWindow would otherwise prefer an earlier template to the new
    // id.
    m_template = nullptr;
    m_pParentWnd = parent;
    return VsCreateDialogWindow(*this, ModelessOwner(parent));
}

BOOL CDialog::CreateIndirect(const VsDialogTemplate* dialogTemplate, CWnd* parent)
{
    m_template = dialogTemplate;
    m_nIDTemplate = dialogTemplate ? dialogTemplate->id : 0;
    m_pParentWnd = parent;
    return VsCreateDialogWindow(*this, ModelessOwner(parent));
}

// Does not destroy the window. A modal dialog is destroyed by DoModal after its loop ends; a
// modeless one is only hidden here, and its window lives on.
void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    if (m_modal) {
        m_continueModal = false;
        // Wakes the modal loop when it waits for a message.
        PostMessage(WM_NULL, 0, 0);
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog()
{
    // If the controls cannot be filled, a modal dialog ends and DoModal returns -1.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // When a value is refused the dialog stays open, with the focus where CDataExchange::Fail put
    // it.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Only key messages are offered to IsDialogMessage, which handles Tab, Enter, Escape and the
    // like; mouse and other messages take the normal path.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::IsDialogMessage(m_hWnd, msg);
    return FALSE;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control)
        return;
    ::SetFocus(control->m_hWnd);
    // Controls that report DLGC_HASSETSEL get their whole text selected, as when Tab reaches an
    // edit field.
    if (control->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL)
        control->SendMessage(EM_SETSEL, 0, -1);
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialogEx::OnEraseBkgnd(CDC* dc)
{
    // Without a colour of its own, or without a device context, the dialog keeps the inherited
    // background.
    if (!m_hasBackground || !dc)
        return CDialog::OnEraseBkgnd(dc);
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, m_background);
    return TRUE;
}

VsDialogHook VsSetDialogHook(VsDialogHook hook)
{
    return Hook().Exchange(std::move(hook));
}
