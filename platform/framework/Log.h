#pragma once
// The program's one voice on the terminal: a logging switch with levels, a
// line for the person who started the program from a terminal, and a soft
// assertion that reports a broken assumption and lets the caller recover.
//
// Logging is off by default; VISTREL_LOG=error|warning|info|debug turns on
// that level and the ones above it.

#include <cstdarg>

enum class VsLogLevel { Error = 1, Warning = 2, Info = 3, Debug = 4 };

// True when VISTREL_LOG lets messages of this level through.
bool VsLogEnabled(VsLogLevel level);
// One line "Vistrel <level>: <text>" on stderr when the level is enabled.
void VsLog(VsLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One line on stderr, always: for what the person at the terminal must read
// (no display to open, a message box with no window to show it in).
void VsConsoleMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A fault that ends the process: the line is written whatever VISTREL_LOG says.
[[noreturn]] void VsFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports a broken assumption (file, line, condition). Debug and test builds
// write it on stderr; release builds pass it to the log at the error level.
void VsReportBrokenAssumption(const char* file, int line, const char* condition);
// How many broken assumptions were reported so far (tests read it).
int VsBrokenAssumptionCount();

// VS_VERIFY(condition) is the condition's value, reporting it when false, so
// the caller recovers: if (!VS_VERIFY(histogram)) return false;
#define VS_VERIFY(condition)                                                                                           \
    (static_cast<bool>(condition) ? true : (VsReportBrokenAssumption(__FILE__, __LINE__, #condition), false))
