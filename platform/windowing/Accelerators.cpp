/*
 * Keeps accelerator tables and turns matching key messages into WM_COMMAND. A handle is the
 * address of an AcceleratorTable, and it is accepted only while that address is in the set of live
 * tables. Resource tables are owned by a map under their id and stay for good, while created ones
 * belong to the caller until destroyed. One mutex guards the map, the set and the entries, and is
 * released before a command is sent.
 */
#include "platform/windowing/Accelerators.h"

#include "platform/windowing/Input.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowApi.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
    bool resource = false;
};

std::mutex g_tablesMutex;

// Created on first use, so registration from static initialisers works in any order, and never
// deleted, so handles stay usable during shutdown. Callers hold g_tablesMutex.
std::map<UINT, std::unique_ptr<AcceleratorTable>>& ResourceTables()
{
    static auto* tables = new std::map<UINT, std::unique_ptr<AcceleratorTable>>;
    return *tables;
}

std::set<AcceleratorTable*>& LiveTables()
{
    static auto* tables = new std::set<AcceleratorTable*>;
    return *tables;
}

// Looks the address up before anything dereferences it, so a null or already destroyed handle
// gives null. The mutex must be held for as long as the result is used.
AcceleratorTable* Table(HACCEL handle)
{
    auto* table = reinterpret_cast<AcceleratorTable*>(handle);
    return LiveTables().count(table) ? table : nullptr;
}

BYTE ModifierState(UINT message)
{
    BYTE state = 0;
    // GetKeyState sets the top bit while a key is down, which makes the value negative.
    if (GetKeyState(VK_SHIFT) < 0)
        state |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0 || message == WM_SYSKEYDOWN)
        state |= FALT;
    return state;
}

}  // namespace

void VsRegisterAccelerators(UINT id, const std::vector<ACCEL>& entries)
{
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    auto& slot = ResourceTables()[id];
    if (!slot) {
        slot = std::make_unique<AcceleratorTable>();
        slot->resource = true;
        LiveTables().insert(slot.get());
    }
    // Replaced in place: handles loaded before stay valid.
    slot->entries = entries;
}

HACCEL LoadAccelerators(HINSTANCE, LPCTSTR name)
{
    // Tables are registered by number only, so a real string name finds nothing.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    auto it = ResourceTables().find(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return it == ResourceTables().end() ? nullptr : reinterpret_cast<HACCEL>(it->second.get());
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    auto* table = new AcceleratorTable;
    // The entries are copied, so the caller's array may go away after the call.
    table->entries.assign(entries, entries + count);
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    LiveTables().insert(table);
    return reinterpret_cast<HACCEL>(table);
}

BOOL DestroyAcceleratorTable(HACCEL handle)
{
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    AcceleratorTable* table = Table(handle);
    // Resource tables are owned by the map; deleting one here would leave the map with a dangling
    // pointer.
    if (!table || table->resource)
        return FALSE;
    LiveTables().erase(table);
    delete table;
    return TRUE;
}

int CopyAcceleratorTable(HACCEL handle, LPACCEL destination, int count)
{
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    AcceleratorTable* table = Table(handle);
    if (!table)
        return 0;
    const int size = static_cast<int>(table->entries.size());
    if (!destination)
        return size;
    // Limits the copy at both ends: of five entries, a count of 3 copies 3, a count of 10 copies 5
    // and a negative count copies none.
    const int n = std::max(0, std::min(count, size));
    std::copy(table->entries.begin(), table->entries.begin() + n, destination);
    return n;
}

int TranslateAccelerator(HWND hwnd, HACCEL handle, LPMSG msg)
{
    if (!hwnd || !msg)
        return FALSE;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character)
        return FALSE;
    WORD command = 0;
    {
        std::lock_guard<std::mutex> lock(g_tablesMutex);
        AcceleratorTable* table = Table(handle);
        if (!table)
            return FALSE;
        const BYTE state = ModifierState(msg->message);
        for (const ACCEL& entry : table->entries) {
            const bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
            if (virtualKey != keyDown || entry.key != static_cast<WORD>(msg->wParam))
                continue;
            // A character entry carries no modifier bits of its own except Alt.
            const BYTE wanted = entry.fVirt & (virtualKey ? (FSHIFT | FCONTROL | FALT) : FALT);
            // Modifiers must match exactly: an entry for Ctrl (0x08) is not run by Ctrl+Shift
            // (0x0C). For character entries Shift is already part of the character, so only Alt is
            // compared.
            const BYTE have = virtualKey ? state : static_cast<BYTE>(state & FALT);
            if (wanted == have) {
                command = entry.cmd;
                break;
            }
        }
    }
    if (command == 0)
        return FALSE;
    // Sent outside the locked block because the handler may call back into these functions, and
    // locking the mutex again on the same thread would deadlock.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return TRUE;
}
