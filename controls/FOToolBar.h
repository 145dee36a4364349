#pragma once
// CFOToolBar: a tool bar whose buttons may each stand for a group of tools.
// Holding such a button down (or pressing the small square in its lower
// right corner) opens CFlyout, a caption-less tool bar of the group's tools,
// beside the button; releasing the mouse over one of them puts that tool's
// picture and command on the button and runs it. Groups are registered by
// appending (button command, tool-bar resource) pairs to m_groups.

#include "controls/Bubble.h"
#include "platform/windowing/ToolBar.h"

#include <memory>
#include <vector>

class CFlyout;

class CFOToolBar : public CToolBar {
    DECLARE_DYNAMIC(CFOToolBar)
public:
    struct Group {
        UINT command;    // the button's command now
        UINT toolBarId;  // the tool-bar resource of its fly-out
    };
    static constexpr UINT_PTR kOpenTimer = 1;
    // The press on the corner square opens the fly-out almost at once.
    static constexpr UINT kCornerDelay = 10;
    static constexpr UINT kHoldDelay = 500;
    static constexpr int kCornerSquare = 10;

    CFOToolBar();
    ~CFOToolBar() override;

    // Draws the group triangle into the lower right corner of the image.
    void MarkFlyoutButton(int imageIndex);
    // The group entry of a button command; null when it has none.
    Group* FindGroup(UINT command);

    int m_specialCmd = 0;
    int m_specialIndex = 0;
    std::vector<Group> m_groups;
    int m_pressed = -1;
    UINT m_flyoutId = 0;
    std::unique_ptr<CFlyout> m_flyout;

protected:
    // Tests stand a clock of their own in place of the window timer.
    virtual void ArmOpenTimer(UINT milliseconds);
    virtual void DisarmOpenTimer();
    void OpenFlyout();
    void CloseFlyout();
    // The picture index of a button: its index less the separators before it.
    int ImageIndexOf(int button) const;

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()
};

class CFlyout : public CToolBar {
    DECLARE_DYNAMIC(CFlyout)
public:
    // The balloon tip is made at once, with parent as its owner.
    CFlyout(CFOToolBar* owner, CWnd* parent);
    ~CFlyout() override;

    std::unique_ptr<CBubble> m_tip;
    CFOToolBar* m_owner = nullptr;
    int m_hot = -1;

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
