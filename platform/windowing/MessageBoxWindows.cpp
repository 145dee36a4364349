// Real message boxes: the toolkit's box run by this thread's message loop.

#include "platform/windowing/MessageBox.h"

#include "platform/uikit/KitIconsQt.h"
#include "platform/windowing/ControlIds.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <cstring>

namespace {

// The handler that VsMessageBox calls takes only text, caption and type, so MessageBox leaves the
// owner here for ShowBox to read. Being per thread, boxes on different threads do not mix up their
// owners.
thread_local HWND t_owner = nullptr;

struct ButtonSet {
    UINT type;
    // ShowBox adds the buttons in this order, and the default-button bits of the type count along
    // it, so reordering a row changes which button is the default.
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
};

// The MB_OK row has to stay first: ShowBox starts from it and keeps it when no row matches the
// kind.
const ButtonSet kButtonSets[] = {
    {MB_OK, {{QMessageBox::Ok, IDOK}}},
    {MB_OKCANCEL, {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}},
    {MB_ABORTRETRYIGNORE, {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}},
    {MB_YESNOCANCEL, {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}},
    {MB_YESNO, {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}},
    {MB_RETRYCANCEL, {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}},
};

// The desktop icon theme's picture for the box's kind (the program's own
// where the theme has none), in place of the toolkit's built-in ones.
const char* IconNameOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical: return "dialog-error";
    case QMessageBox::Question: return "dialog-question";
    case QMessageBox::Warning: return "dialog-warning";
    case QMessageBox::Information: return "dialog-information";
    default: return nullptr;
    }
}

// Leaves the toolkit's own picture in place when the box has no named kind or the lookup gives a
// null icon.
void UseDesktopIcon(QMessageBox& box)
{
    const char* name = IconNameOf(box.icon());
    const QIcon icon = name ? KitNamedIcon(QString::fromLatin1(name)) : QIcon();
    if (icon.isNull()) return;
    // The side is in logical pixels and the ratio is passed beside it, so a side of 32 at ratio 2
    // asks for 64 device pixels.
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(icon.pixmap(QSize(side, side), box.devicePixelRatioF()));
}

// Goes through the icon name and back, so the choice of picture by type is made in
// VsMessageBoxIconName alone.
QMessageBox::Icon IconOf(UINT type)
{
    const char* name = VsMessageBoxIconName(type);
    for (QMessageBox::Icon icon :
         {QMessageBox::Critical, QMessageBox::Question, QMessageBox::Warning, QMessageBox::Information}) {
        if (name && std::strcmp(IconNameOf(icon), name) == 0) return icon;
    }
    return QMessageBox::NoIcon;
}

int ShowBox(const CString& text, const CString& caption, UINT type)
{
    // Nobody can answer a box on the offscreen platform.
    if (VsNobodyToAsk())
        return VsDefaultMessageBoxAnswer(type);
    VsEnsureToolkit();
    const HWND owner = t_owner;
    QMessageBox box(IconOf(type), QString::fromStdU16String(caption.Str()), QString::fromStdU16String(text.Str()),
                    QMessageBox::NoButton);
    UseDesktopIcon(box);
    const UINT kind = type & MB_TYPEMASK;
    const ButtonSet* set = &kButtonSets[0];
    for (const ButtonSet& s : kButtonSets) {
        if (s.type == kind)
            set = &s;
    }
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (const auto& b : set->buttons)
        buttons.emplace_back(box.addButton(b.first), b.second);
    // The default-button bits count in steps of 0x100, so the shift gives an index from 0. The
    // modulo keeps it inside the row: the third button asked of a Yes/No box gives 2 % 2 = 0,
    // which is Yes.
    const size_t defaultIndex = ((type & MB_DEFMASK) >> 8) % buttons.size();
    box.setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex].first));
    VsRunToolkitDialog(box, owner);
    // Closing the box without a button is the cancel answer, or the only one there is.
    int result = set->buttons.size() == 1 ? set->buttons[0].second : IDCANCEL;
    for (const auto& b : buttons) {
        if (box.clickedButton() == b.first)
            result = b.second;
    }
    return result;
}

}  // namespace

const char* VsMessageBoxIconName(UINT type)
{
    // A kind named by the caller wins over the Yes/No rule below: MB_YESNO with MB_ICONHAND gives
    // the error picture.
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "dialog-error";
    case MB_ICONQUESTION: return "dialog-question";
    case MB_ICONEXCLAMATION: return "dialog-warning";
    case MB_ICONASTERISK: return "dialog-information";
    default: break;
    }
    // A box that asks Yes or No and names no kind is a question.
    const UINT kind = type & MB_TYPEMASK;
    return kind == MB_YESNO || kind == MB_YESNOCANCEL ? "dialog-question" : nullptr;
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
    // Saved and put back because messages keep flowing while a box is open, so a handler can call
    // MessageBox again on this thread before the first call returns.
    const HWND saved = t_owner;
    t_owner = owner;
    const int result = VsMessageBox(text, caption ? caption : AfxGetAppName(), type);
    t_owner = saved;
    return result;
}

void VsUseMessageBoxWindows()
{
    VsSetMessageBoxHandler(&ShowBox);
}
