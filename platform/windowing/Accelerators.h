#pragma once
// Keyboard accelerator tables: resources registered at start under their id,
// the calls that load, copy and make tables, and TranslateAccelerator, which
// turns a key press that matches an entry into WM_COMMAND.

#include "platform/windowing/WindowTypes.h"

#include <vector>

VS_DECLARE_HANDLE(HACCEL);

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;  // FVIRTKEY for a virtual key, else key is a character
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

// Registers a table under a resource id (a later one replaces it).
void VsRegisterAccelerators(UINT id, const std::vector<ACCEL>& entries);
// The same handle for every load of one resource; null when none has the id.
HACCEL LoadAccelerators(HINSTANCE instance, LPCTSTR name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
// Tables made by CreateAcceleratorTable; resource tables live as long as the process.
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies at most count entries; with a null destination the number of entries.
int CopyAcceleratorTable(HACCEL table, LPACCEL destination, int count);
// A WM_KEYDOWN or WM_SYSKEYDOWN (virtual-key entries) or WM_CHAR (character
// entries) that matches an entry with the present Shift, Ctrl and Alt state
// is sent to hwnd as WM_COMMAND (high word 1); TRUE when one matched.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);
