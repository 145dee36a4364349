/*
 * Finds the handler for a message or command in the tables of an object's class and its bases, and
 * calls it. OnCmdMsg unpacks the code, has FindMessageEntry search from the most derived table
 * down to the empty one here, and then runs the handler or only reports it.
 */
#include "platform/windowing/CmdTarget.h"

#include "platform/windowing/CmdUI.h"
#include "platform/windowing/MessageIds.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The null handler ends the table, and the null base function ends the chain of tables.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            const UINT number = e->pnRegisteredMessage ? *e->pnRegisteredMessage : e->nMessage;
            // An entry covers a range of ids, both ends included. The first match wins, so a
            // derived class's entry hides its base's.
            if (number == message && e->nCode == code && id >= e->nID && id <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A notification carries its message in the high word of the code.
    UINT message = 0;
    UINT code = static_cast<UINT>(nCode);
    // 0x004EFFFE splits into message 0x4E (WM_NOTIFY) and code 0xFFFE. CN_UPDATE_COMMAND_UI is -1
    // and must stay whole to match its entries.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        message = HIWORD(static_cast<DWORD>(nCode));
        code = LOWORD(static_cast<DWORD>(nCode));
    }
    if (message == 0)
        message = WM_COMMAND;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, code, nID);
    if (!entry)
        return FALSE;
    // With pHandlerInfo the caller only learns who would handle the command; the handler does not
    // run.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = entry;
        return TRUE;
    }
    VsMsgCall call{message, 0, 0, nID, pExtra, 0};
    if (nCode == CN_UPDATE_COMMAND_UI) {
        auto* cmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared first, so an update counts as handled unless the handler sets it to pass the
        // command on.
        cmdUI->m_bContinueRouting = FALSE;
        entry->pfn(this, call);
        return !cmdUI->m_bContinueRouting;
    }
    return entry->pfn(this, call);
}
