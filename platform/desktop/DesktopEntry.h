#pragma once
// Pieces of the desktop's entry files shared by the autostart entry and the
// program's file-type entry (inside platform/desktop only).

#include "platform/framework/String.h"

#include <string>

namespace vsdesktop {

// A line break or zero byte would end the key early: such text cannot go in.
bool HasLineBreak(const std::string& text);
// A value of a desktop entry: backslashes are the file's own escape.
std::string EntryValue(const std::string& text);
// One argument of the Exec key, quoted and escaped so it stays one argument.
std::string ExecArgument(const std::string& path);
// The running executable's path; empty when it cannot be read.
CString RunningProgram();
// Writes bytes to a new file beside target and renames it over target.
bool WriteReplacing(const std::string& target, const std::string& bytes);

} // namespace vsdesktop
