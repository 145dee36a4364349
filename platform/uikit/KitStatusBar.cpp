/*
 * Keeps a list of text panes and mirrors it into one Qt label per pane inside a QStatusBar. A
 * change to a pane's style or width goes into the list first and then through Layout, which makes
 * or resizes the labels and fills them with ShowPaneText; a plain text change skips Layout and
 * refreshes just its label. OnUpdateCmdUI walks the panes and lets a small command-state object
 * write styles and text back through the same setters. The saved width doubles as the flag for the
 * menu prompt state, in which Layout shows pane 0 alone.
 */
#include "platform/uikit/KitStatusBar.h"

#include "platform/uikit/KitQt.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/CmdUI.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/Resources.h"

#include <QLabel>
#include <QLayout>
#include <QStatusBar>

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const int kGap = 2;
const int kTextMargin = 4;
// Pane 0 while a menu is open: borderless and wide enough for any prompt.
const int kPromptWidth = 16384;

LPCTSTR StatusBarClass()
{
    // Registered once, on the first call; later calls reuse the name. The grip starts off, and
    // Create turns it on for a bar hosted by a main window.
    static LPCTSTR name = KitRegisterWidgetClass(u"VsKitStatusBar", [](VsWindow&, const CREATESTRUCT&, QWidget* parent) {
        auto* bar = new QStatusBar(parent);
        bar->setSizeGripEnabled(false);
        return static_cast<QWidget*>(bar);
    });
    return name;
}

QStatusBar* StatusOf(HWND hwnd)
{
    return qobject_cast<QStatusBar*>(KitWidgetOf(hwnd));
}

}  // namespace

// The state of one pane for update handlers.
class CKitStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CKitStatusBar*>(m_pOther);
        // Starts from the current style without its disabled bit, so the pane's other style bits
        // survive the change.
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), on ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int check) override
    {
        auto* bar = static_cast<CKitStatusBar*>(m_pOther);
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), check ? style | SBPS_POPOUT : style);
    }
    void SetText(LPCTSTR text) override
    {
        static_cast<CKitStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text);
    }
};

IMPLEMENT_DYNAMIC(CKitStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CKitStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, &CKitStatusBar::OnSetText)
    ON_MESSAGE(WM_SIZEPARENT, &CKitStatusBar::OnSizeParent)
END_MESSAGE_MAP()

CKitStatusBar::CKitStatusBar()
{
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 1;
}

CKitStatusBar::~CKitStatusBar() = default;

BOOL CKitStatusBar::Create(CWnd* parent, DWORD style, UINT nID)
{
    if (!KitCreateBarWindow(*this, parent, style, CBRS_ALIGN_BOTTOM, nID, nullptr, StatusBarClass()))
        return FALSE;
    // In a kit frame it is the main window's own status bar.
    if (QMainWindow* main = KitMainWindowOf(parent); main && StatusOf(m_hWnd)) {
        // The main window takes ownership of the bar and places it from here on, so m_hosted makes
        // OnSizeParent claim no room in the frame's own layout.
        main->setStatusBar(StatusOf(m_hWnd));
        StatusOf(m_hWnd)->setSizeGripEnabled(true);
        m_hosted = true;
    }
    Layout();
    return TRUE;
}

LRESULT CKitStatusBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    return m_hosted ? 0 : CControlBar::OnSizeParent(wParam, lParam);
}

BOOL CKitStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    m_panes.clear();
    // Leaves the prompt state too; otherwise a later EndMenuPrompts would put the old pane 0's id,
    // style and width onto the new one.
    m_savedWidth = -1;
    for (int i = 0; i < count; ++i)
        AddIndicator(ids[i]);
    return TRUE;
}

BOOL CKitStatusBar::AddIndicator(UINT nID, int index)
{
    Pane pane;
    pane.id = nID;
    if (nID != ID_SEPARATOR) {
        bool found = false;
        pane.text = VsLoadString(nID, &found);
        // Room for the text plus the label's margin on both sides: text 30 wide gives 30 + 2 * 4 =
        // 38.
        pane.width = KitTextExtent(pane.text).cx + 2 * kTextMargin;
    } else if (m_panes.empty()) {
        // A text pane added to an empty bar stretches; one added later starts at width 0 until it
        // is given a width.
        pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
    }
    if (index < 0 || index > GetCount())
        m_panes.push_back(pane);
    else
        m_panes.insert(m_panes.begin() + index, pane);
    Layout();
    return TRUE;
}

int CKitStatusBar::CommandToIndex(UINT nID) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[static_cast<size_t>(i)].id == nID)
            return i;
    }
    return -1;
}

UINT CKitStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

void CKitStatusBar::GetPaneInfo(int index, UINT& nID, UINT& style, int& width) const
{
    nID = GetItemID(index);
    style = GetPaneStyle(index);
    width = GetPaneWidth(index);
}

void CKitStatusBar::SetPaneInfo(int index, UINT nID, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    pane.id = nID;
    pane.style = style;
    // Never negative, so the -1 in m_savedWidth can't be mistaken for a real width.
    pane.width = std::max(0, width);
    Layout();
}

UINT CKitStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CKitStatusBar::SetPaneStyle(int index, UINT style)
{
    // An unchanged style returns early, which spares a full Layout each time the update handlers
    // report the same state.
    if (index < 0 || index >= GetCount() || m_panes[static_cast<size_t>(index)].style == style)
        return;
    m_panes[static_cast<size_t>(index)].style = style;
    Layout();
}

void CKitStatusBar::SetPaneWidth(int index, int width)
{
    if (index < 0 || index >= GetCount() || m_panes[static_cast<size_t>(index)].width == width)
        return;
    m_panes[static_cast<size_t>(index)].width = std::max(0, width);
    Layout();
}

int CKitStatusBar::GetPaneWidth(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].width : 0;
}

BOOL CKitStatusBar::SetPaneText(int index, LPCTSTR text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    const CString value(text ? text : u"");
    if (pane.text == value)
        return TRUE;
    pane.text = value;
    if (QLabel* label = LabelOf(index)) {
        ShowPaneText(index);
        // repaint() draws at once, so the text shows even while the caller keeps the event loop
        // waiting.
        if (update)
            label->repaint();
    }
    return TRUE;
}

CString CKitStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : CString();
}

void CKitStatusBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return;
    *rect = CRect(0, 0, 0, 0);
    QLabel* label = LabelOf(index);
    if (!label)
        return;
    // Pending layout changes are applied first, or the label could still report its old geometry.
    if (QStatusBar* bar = StatusOf(m_hWnd); bar && bar->layout())
        bar->layout()->activate();
    // Relative to the bar. QRect::right() is left + width - 1, so the edges are built from the
    // width: left 2 and width 38 give a right edge of 40, not 39.
    const QRect r = label->geometry();
    *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

BOOL CKitStatusBar::IsPaneShown(int index) const
{
    const QLabel* label = LabelOf(index);
    return label && label->isVisible();
}

// Checks against the labels, not the panes, since the two counts can differ until Layout has run.
// The cast holds because Layout puts nothing but QLabels in the list.
QLabel* CKitStatusBar::LabelOf(int index) const
{
    return index >= 0 && index < static_cast<int>(m_labels.size()) ? static_cast<QLabel*>(m_labels[static_cast<size_t>(index)]) : nullptr;
}

void CKitStatusBar::ShowPaneText(int index)
{
    QLabel* label = LabelOf(index);
    if (!label)
        return;
    const Pane& pane = m_panes[static_cast<size_t>(index)];
    // A disabled indicator shows nothing; a disabled text pane its text greyed.
    const bool disabled = (pane.style & SBPS_DISABLED) != 0;
    label->setText(disabled && pane.id != ID_SEPARATOR ? QString() : KitToolkitText(pane.text));
    label->setEnabled(!disabled);
}

void CKitStatusBar::FitPaneToText(int index)
{
    if (index >= 0 && index < GetCount())
        SetPaneWidth(index, KitTextExtent(m_panes[static_cast<size_t>(index)].text).cx + 2 * kTextMargin);
}

void CKitStatusBar::BeginMenuPrompts()
{
    // A second call while prompting must not save again: it would store the prompt layout as the
    // pane's original state.
    if (m_savedWidth != -1 || m_panes.empty())
        return;
    // Writing m_savedWidth here already switches InMenuPrompts on, so the Layout inside
    // SetPaneInfo hides the other panes.
    GetPaneInfo(0, m_savedId, m_savedStyle, m_savedWidth);
    SetPaneInfo(0, m_savedId, SBPS_NOBORDERS | SBPS_STRETCH, kPromptWidth);
}

void CKitStatusBar::EndMenuPrompts()
{
    if (m_savedWidth == -1)
        return;
    const int width = m_savedWidth;
    // Out of the prompt state first: the layout that follows shows every pane again.
    m_savedWidth = -1;
    SetPaneInfo(0, m_savedId, m_savedStyle, width);
}

unsigned long long CKitStatusBar::GetAvailablePhysicalMemory()
{
    // MemAvailable counts what the kernel can hand out without swapping,
    // caches included; older kernels only tell the free pages.
    if (FILE* file = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kib = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, file)) {
            // Gives 1 just for a line starting with MemAvailable; other lines fail on the literal
            // text and leave kib alone.
            if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
                found = true;
                break;
            }
        }
        std::fclose(file);
        if (found)
            return kib * 1024ULL;
    }
    struct sysinfo info {};
    // freeram counts units of mem_unit bytes, hence the product, widened first so it is done in 64
    // bits. If this call fails too, the answer is 0.
    if (sysinfo(&info) == 0)
        return static_cast<unsigned long long>(info.freeram) * info.mem_unit;
    return 0;
}

// Brings the labels in line with m_panes. Without a widget it does nothing; Create calls it once
// there is one, so panes added earlier get their labels then.
void CKitStatusBar::Layout()
{
    QStatusBar* bar = StatusOf(m_hWnd);
    if (!bar)
        return;
    // One label per pane, made anew when panes come or go.
    if (m_labels.size() != m_panes.size()) {
        for (QWidget* label : m_labels) {
            bar->removeWidget(label);
            delete label;
        }
        m_labels.clear();
        for (size_t i = 0; i < m_panes.size(); ++i) {
            auto* label = new QLabel(bar);
            label->setTextFormat(Qt::PlainText);
            label->setContentsMargins(kTextMargin, 0, kTextMargin, 0);
            m_labels.push_back(label);
        }
        for (size_t i = 0; i < m_panes.size(); ++i)
            bar->addWidget(m_labels[i], (m_panes[i].style & SBPS_STRETCH) ? 1 : 0);
    }
    const bool prompts = InMenuPrompts();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        auto* label = static_cast<QLabel*>(m_labels[i]);
        // While a menu is open pane 0 takes the whole bar for the prompts.
        label->setVisible(!prompts || i == 0);
        if ((pane.style & SBPS_STRETCH) || pane.width >= kPromptWidth) {
            // Undoes an earlier setFixedWidth, which set both limits. The Ignored policy then lets
            // the label shrink below its text, so a long message can't force the window wider.
            label->setMinimumWidth(0);
            label->setMaximumWidth(QWIDGETSIZE_MAX);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else {
            label->setFixedWidth(pane.width);
        }
        ShowPaneText(static_cast<int>(i));
    }
}

CSize CKitStatusBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    QStatusBar* bar = StatusOf(m_hWnd);
    const int height = bar ? bar->sizeHint().height() : KitScaleFromDpi(22);
    return CSize(stretch && horz ? 32767 : 0, height);
}

void CKitStatusBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
}

LRESULT CKitStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // Default handling runs first, then pane 0 takes the text; a null pointer empties it, and with
    // no panes SetPaneText refuses it.
    Default();
    SetPaneText(0, reinterpret_cast<LPCTSTR>(lParam));
    return TRUE;
}

void CKitStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CKitStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const UINT id = m_panes[state.m_nIndex].id;
        if (id == ID_SEPARATOR)
            continue;
        state.m_nID = id;
        // Lock indicators show while their lock is on, whoever else answers.
        int lockKey = 0;
        if (id == ID_INDICATOR_CAPS)
            lockKey = VK_CAPITAL;
        else if (id == ID_INDICATOR_NUM)
            lockKey = VK_NUMLOCK;
        else if (id == ID_INDICATOR_SCRL)
            lockKey = VK_SCROLL;
        if (lockKey) {
            // The low bit of GetKeyState is the toggle, not whether the key is down. With Caps
            // Lock on, Enable clears SBPS_DISABLED and ShowPaneText shows the string; with it off,
            // the bit is set and the label goes empty.
            state.Enable((::GetKeyState(lockKey) & 1) != 0);
            continue;
        }
        // Panes nobody updates stay as they are.
        state.DoUpdate(target, FALSE);
    }
    (void)disableIfNoHandler;
}
