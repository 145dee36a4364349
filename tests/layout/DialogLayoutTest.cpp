// The layout of every registered dialog template as the desktop font the tests
// use lays it out (ctest runs this at one and at two pixels per unit): every
// control's text fits it, no two controls overlap (a group box may hold
// others, but nothing crosses its frame line or lies on its title), every
// control lies inside the dialog, and every input control has a label.

#include "platform/windowing/ControlTextRoom.h"
#include "platform/windowing/Dialog.h"
#include "platform/windowing/DialogTemplate.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace dialog_layout_test {

enum class Kind { Group, Check, Push, Label, Input, Other };

enum class Fault { Text, Overlap, Frame, Outside, Unlabelled };

const char* FaultName(Fault fault)
{
    switch (fault) {
    case Fault::Text: return "its text does not fit";
    case Fault::Overlap: return "overlaps";
    case Fault::Frame: return "crosses the frame or title of";
    case Fault::Outside: return "lies outside the dialog";
    default: return "has no label";
    }
}

// Faults the layout keeps on purpose: (template, control id, fault) and why.
struct Exception {
    UINT dialog;
    int control;
    Fault fault;
    const char* reason;
};
const std::vector<Exception> kExceptions = {
    {154, 1023, Fault::Unlabelled, "the named colours beside the Web box, which the Canvas Color group names"},
    {160, 1023, Fault::Unlabelled, "the format list at the top: its items name themselves (\"JPEG format\", ...)"},
    {167, 1059, Fault::Unlabelled, "the pane's list fills the pane, whose caption names it"},
    {311, 1023, Fault::Unlabelled, "the choice of tweak at the top: its items name themselves"},
    {315, 1059, Fault::Unlabelled, "the pane's list fills the pane, whose caption names it"},
    {329, 1156, Fault::Unlabelled, "the notes themselves, the dialog's body under its title"},
    {714, 1025, Fault::Unlabelled, "the list of pages, the dialog's body under its title"},
    {744, 1011, Fault::Unlabelled, "the preview's scrub bar, under the picture it moves through"},
    {744, 1028, Fault::Unlabelled, "the preview's frame number, beside its scrub bar"},
    {744, 1275, Fault::Unlabelled, "the preview's status line, read-only"},
    {757, 1033, Fault::Unlabelled, "the name of a preset to save, before its Save button"},
    {758, 1011, Fault::Unlabelled, "the outline's width, beside its colour under the Outline heading"},
    {771, 1028, Fault::Unlabelled, "the file's folder, under the text that explains it and the progress bar"},
};

struct Control {
    const VsDialogItem* item;
    HWND hwnd;
    RECT rect;  // in the dialog's client area
    Kind kind;
};

bool Is(LPCTSTR windowClass, LPCTSTR name)
{
    return windowClass && CString(windowClass).CompareNoCase(name) == 0;
}

Kind KindOf(const VsDialogItem& item)
{
    if (Is(item.windowClass, WC_BUTTON)) {
        switch (item.style & BS_TYPEMASK) {
        case BS_GROUPBOX: return Kind::Group;
        case BS_OWNERDRAW: return Kind::Other;
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: return Kind::Push;
        default: return (item.style & BS_PUSHLIKE) ? Kind::Push : Kind::Check;
        }
    }
    if (Is(item.windowClass, WC_STATIC)) {
        const DWORD type = item.style & SS_TYPEMASK;
        const bool text = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
                          type == SS_LEFTNOWORDWRAP;
        return text && item.text && *item.text ? Kind::Label : Kind::Other;
    }
    for (LPCTSTR input : {WC_EDIT, WC_COMBOBOX, WC_LISTBOX, TRACKBAR_CLASS, UPDOWN_CLASS})
        if (Is(item.windowClass, input))
            return Kind::Input;
    return Kind::Other;
}

std::string Describe(const Control& c)
{
    std::string text = c.item->text ? CString(c.item->text).ToUtf8() : std::string();
    return "control " + std::to_string(c.item->id) + " (" + CString(c.item->windowClass).ToUtf8() +
           (text.empty() ? "" : " \"" + text + "\"") + ")";
}

bool Intersect(const RECT& a, const RECT& b, int slack)
{
    return std::min(a.right, b.right) - std::max(a.left, b.left) > slack &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > slack;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class LayoutCheck {
public:
    LayoutCheck(const VsDialogTemplate& t, HWND dialog) : m_template(t), m_dialog(dialog)
    {
        RECT units{0, 0, 16, 10};
        MapDialogRect(dialog, &units);
        m_nearX = units.right;
        m_nearY = units.bottom;
        RECT unit{0, 0, 1, 1};
        MapDialogRect(dialog, &unit);
        m_unitY = unit.bottom;
        size_t index = 0;
        for (HWND child = GetWindow(dialog, GW_CHILD); child && index < t.items.size();
             child = GetWindow(child, GW_HWNDNEXT), ++index) {
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            if (GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE)
                m_controls.push_back({&t.items[index], child, r, KindOf(t.items[index])});
        }
    }

    void Run()
    {
        RECT client{};
        GetClientRect(m_dialog, &client);
        for (size_t i = 0; i < m_controls.size(); ++i) {
            const Control& c = m_controls[i];
            VsTextRoom room{};
            if (VsControlTextRoom(c.hwnd, room) && (room.needed.cx > room.room.cx || room.needed.cy > room.room.cy))
                Report(c, Fault::Text,
                       "needs " + std::to_string(room.needed.cx) + " x " + std::to_string(room.needed.cy) + ", has " +
                           std::to_string(room.room.cx) + " x " + std::to_string(room.room.cy));
            // A unit rounded to pixels may reach a pixel past the edge.
            const RECT grown{client.left - 1, client.top - 1, client.right + 1, client.bottom + 1};
            if (!Inside(c.rect, grown))
                Report(c, Fault::Outside, "");
            for (size_t j = i + 1; j < m_controls.size(); ++j)
                CheckPair(c, m_controls[j]);
            if (c.kind == Kind::Input && !Labelled(c))
                Report(c, Fault::Unlabelled, "");
        }
    }

    std::vector<std::string> faults;
    std::set<std::tuple<UINT, int, Fault>> seen;

private:
    void Report(const Control& c, Fault fault, const std::string& detail)
    {
        seen.insert({m_template.id, c.item->id, fault});
        for (const Exception& e : kExceptions)
            if (e.dialog == m_template.id && e.control == c.item->id && e.fault == fault)
                return;
        faults.push_back("template " + std::to_string(m_template.id) + " \"" + CString(m_template.caption).ToUtf8() +
                         "\": " + Describe(c) + " " + FaultName(fault) + (detail.empty() ? "" : " " + detail));
    }

    // Where a group box draws its frame: what lies in it stays off the line
    // and below the title. A check box or radio button draws its mark as tall
    // as its row, so it keeps a unit's room from the line as well, and two
    // from the line above it: with one, the mark sat on the frame's top.
    bool InsideFrame(const Control& c, const Control& group) const
    {
        RECT frame{};
        if (!VsGroupBoxFrame(group.hwnd, frame))
            frame = group.rect;
        const int room = 1 + (c.kind == Kind::Check ? m_unitY : 0);
        const int roomAbove = 1 + (c.kind == Kind::Check ? 2 * m_unitY : 0);
        const RECT inner{frame.left + 1, frame.top + roomAbove, frame.right - 1, frame.bottom - room};
        return Inside(c.rect, inner);
    }

    void CheckPair(const Control& a, const Control& b)
    {
        // Rounding units to pixels may make neighbours share a pixel.
        if (!Intersect(a.rect, b.rect, 1))
            return;
        if (a.kind == Kind::Group || b.kind == Kind::Group) {
            const Control& group = a.kind == Kind::Group ? a : b;
            const Control& other = a.kind == Kind::Group ? b : a;
            if (InsideFrame(other, group) || (other.kind == Kind::Group && InsideFrame(group, other)))
                return;
            Report(other, Fault::Frame, Describe(group));
            return;
        }
        Report(b, Fault::Overlap, Describe(a));
    }

    bool LabelFor(const Control& label, const Control& input) const
    {
        const bool hasText = label.item->text && *label.item->text;
        if (!hasText || (label.kind != Kind::Label && label.kind != Kind::Check))
            return false;
        const RECT& l = label.rect;
        const RECT& r = input.rect;
        const bool sameRow = std::min(l.bottom, r.bottom) - std::max(l.top, r.top) > 0;
        // Before it on its row, however far, with nothing in between.
        const bool before = sameRow && l.right <= r.left + 2 &&
                            std::none_of(m_controls.begin(), m_controls.end(), [&](const Control& c) {
                                return c.kind != Kind::Group && c.rect.left >= l.right - 2 && c.rect.right <= r.left + 2 &&
                                       &c != &label && &c != &input &&
                                       std::min(c.rect.bottom, r.bottom) - std::max(c.rect.top, r.top) > 0;
                            });
        // A unit after a box on its row ("inch") belongs to that box, not to
        // what lies under it.
        const bool sameColumn = std::min(l.right, r.right) - std::max(l.left, r.left) > 0;
        const bool above = sameColumn && l.bottom <= r.top + 2 && r.top - l.bottom <= m_nearY && !IsUnit(label);
        return before || above;
    }

    bool IsUnit(const Control& label) const
    {
        const RECT& l = label.rect;
        return std::any_of(m_controls.begin(), m_controls.end(), [&](const Control& c) {
            const bool sameRow = std::min(c.rect.bottom, l.bottom) - std::max(c.rect.top, l.top) > 0;
            return c.kind == Kind::Input && sameRow && c.rect.right <= l.left + 2 && l.left - c.rect.right <= m_nearX / 2;
        });
    }

    bool Labelled(const Control& input, int depth = 0) const
    {
        for (const Control& c : m_controls)
            if (&c != &input && LabelFor(c, input))
                return true;
        if (depth > 4)
            return false;
        const RECT& r = input.rect;
        for (const Control& c : m_controls) {
            if (&c == &input || c.kind != Kind::Input)
                continue;
            // A spin button, or a value box right of a slider or an edit,
            // takes the label of the control it belongs to.
            const bool sameRow = std::min(c.rect.bottom, r.bottom) - std::max(c.rect.top, r.top) > 0;
            const bool rightOf = sameRow && c.rect.right <= r.left + 2 && r.left - c.rect.right <= m_nearX / 2;
            const bool spinOf = Is(input.item->windowClass, UPDOWN_CLASS) &&
                                Intersect(c.rect, RECT{r.left - 2, r.top, r.right + 2, r.bottom}, 0);
            // A second row of the same kind under a labelled box, aligned
            // with it (a size in percent under the size in pixels).
            const bool under = std::abs(c.rect.left - r.left) <= 2 && c.rect.bottom <= r.top + 2 &&
                               r.top - c.rect.bottom <= m_nearY && Is(c.item->windowClass, input.item->windowClass);
            if ((rightOf || spinOf || under) && Labelled(c, depth + 1))
                return true;
        }
        // A group box's title names the input at its top, or its only input.
        for (const Control& group : m_controls) {
            if (group.kind != Kind::Group || !group.item->text || !*group.item->text || !InsideFrame(input, group))
                continue;
            const bool alone = std::none_of(m_controls.begin(), m_controls.end(), [&](const Control& c) {
                return &c != &input && c.kind == Kind::Input && InsideFrame(c, group);
            });
            const bool top = std::none_of(m_controls.begin(), m_controls.end(), [&](const Control& c) {
                return &c != &input && c.kind != Kind::Group && InsideFrame(c, group) && c.rect.bottom <= r.top + 2;
            });
            if (alone || top)
                return true;
        }
        return false;
    }

    const VsDialogTemplate& m_template;
    HWND m_dialog;
    int m_nearX = 0, m_nearY = 0, m_unitY = 0;
    std::vector<Control> m_controls;
};

// Checks a template laid out as the program shows it: a dialog of its own, or
// for a child template inside a pane's window.
void CheckTemplate(const VsDialogTemplate& t, std::vector<std::string>& faults,
                   std::set<std::tuple<UINT, int, Fault>>& seen)
{
    const bool child = (t.style & WS_CHILD) != 0;
    CWnd host;
    CDialog dialog(&t);
    if (child) {
        ASSERT_TRUE(host.CreateEx(0, nullptr, u"Pane", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(dialog.CreateIndirect(&t, &host)) << t.id;
    } else {
        ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr)) << t.id;
    }
    LayoutCheck check(t, dialog.m_hWnd);
    check.Run();
    faults.insert(faults.end(), check.faults.begin(), check.faults.end());
    seen.insert(check.seen.begin(), check.seen.end());
    dialog.DestroyWindow();
    if (child)
        host.DestroyWindow();
}

TEST(DialogLayout, EveryTemplateFitsItsTextsKeepsControlsApartAndInsideAndLabelsItsInputs)
{
    const std::vector<UINT> ids = VsDialogTemplateIds();
    ASSERT_GT(ids.size(), 50u) << "the whole program's code registers its templates";
    std::vector<std::string> faults;
    std::set<std::tuple<UINT, int, Fault>> seen;
    for (UINT id : ids)
        CheckTemplate(*VsFindDialogTemplate(id), faults, seen);
    std::string list;
    for (const std::string& f : faults)
        list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << list;
    for (const Exception& e : kExceptions) {
        EXPECT_TRUE(seen.count({e.dialog, e.control, e.fault}))
            << "the exception for template " << e.dialog << ", control " << e.control << " no longer applies";
    }
}

}  // namespace dialog_layout_test
