#pragma once
// CCmdTarget: the base of everything that receives messages and commands,
// and the message-map tables that route a message to its handler. A class
// declares DECLARE_MESSAGE_MAP() and lists its handlers between
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP (MessageMap.h); a message not in a
// class's table is looked up in its base class's table.

#include "platform/framework/Object.h"
#include "platform/windowing/WindowTypes.h"

class CCmdTarget;

// Marks message handlers in class declarations.
#define afx_msg

// What a message-map handler is called with.
struct VsMsgCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The command or control id for command and notification entries.
    UINT nID;
    // AFX_NOTIFY* for notifications, the routing's extra data for commands.
    void* pExtra;
    LRESULT result;
};
// Calls one handler with the parameters cracked; FALSE means "not handled".
typedef BOOL (*VsMsgThunk)(CCmdTarget* target, VsMsgCall& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    // For registered messages: the variable that holds the message number.
    const UINT* pnRegisteredMessage;
    VsMsgThunk pfn;  // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// Codes of OnCmdMsg.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
// Messages a parent reflects back to the control that sent them.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

#define DECLARE_MESSAGE_MAP()                                   \
protected:                                                      \
    static const AFX_MSGMAP* GetThisMessageMap();               \
    const AFX_MSGMAP* GetMessageMap() const override;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command (WM_COMMAND) or a notification (nCode packs the
    // message in its high word) to this object's handler; TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor while a long operation runs.
    void BeginWaitCursor();
    void EndWaitCursor();

    // Finds the entry of this object's tables that handles message (or, for
    // WM_COMMAND and WM_NOTIFY, the code and id); null when none does.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
