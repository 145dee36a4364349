#pragma once
// A window that notes the mouse and key messages it gets, as text.

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <string>
#include <vector>

class CInputLogWnd : public CWnd {
public:
    std::vector<std::string> log;

    // Waits (pumping) until the entry is in the log.
    bool WaitFor(const std::string& entry, DWORD milliseconds = 3000)
    {
        return VsXTestWaitUntil([&] {
            for (const std::string& e : log) {
                if (e == entry)
                    return true;
            }
            return false;
        }, milliseconds);
    }

protected:
    afx_msg void OnLButtonDown(UINT, CPoint p) { log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    afx_msg void OnRButtonUp(UINT, CPoint p) { log.push_back("rup " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    afx_msg void OnKeyDown(UINT vk, UINT, UINT) { log.push_back("key " + std::to_string(vk)); }
    afx_msg void OnChar(UINT ch, UINT, UINT) { log.push_back("char " + std::to_string(ch)); }
    DECLARE_MESSAGE_MAP()
};
