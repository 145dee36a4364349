/*
 * Formats messages for stderr, filtered by a level taken from the environment. VsLog asks
 * VsLogEnabled first, while VsConsoleMessage and VsFatal go straight to WriteLine, which does the
 * output for all three. A broken assumption is counted and then sent by one of the two routes,
 * depending on NDEBUG.
 */
#include "platform/framework/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> g_brokenAssumptions{0};

// The level VISTREL_LOG names (0 when unset or unknown: logging off).
int LevelFromEnvironment()
{
    const char* value = std::getenv("VISTREL_LOG");
    if (!value) return 0;
    static const struct {
        const char* name;
        VsLogLevel level;
    } kNames[] = {{"error", VsLogLevel::Error},
                  {"warning", VsLogLevel::Warning},
                  {"info", VsLogLevel::Info},
                  {"debug", VsLogLevel::Debug}};
    // The comparison ignores case, so "Warning" and "WARNING" both give level 2.
    for (const auto& entry : kNames)
        if (strcasecmp(value, entry.name) == 0) return static_cast<int>(entry.level);
    return 0;
}

const char* LevelName(VsLogLevel level)
{
    switch (level) {
    case VsLogLevel::Error: return "error";
    case VsLogLevel::Warning: return "warning";
    case VsLogLevel::Info: return "info";
    case VsLogLevel::Debug: return "debug";
    }
    return "log";
}

void WriteLine(const char* prefix, const char* format, va_list arguments)
{
    // One write per line keeps lines of several threads from interleaving.
    char text[1024];
    // Text beyond 1023 bytes is cut off, since vsnprintf keeps the last place for the terminating
    // zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    std::fprintf(stderr, "%s%s\n", prefix, text);
}

}  // namespace

// A lower number is more severe. With VISTREL_LOG=warning the limit is 2, so Error (1) and Warning
// (2) pass and Info (3) does not; unset gives 0, which none of the levels reaches.
bool VsLogEnabled(VsLogLevel level)
{
    // Read each time: tests and a debugging session may set it while running.
    return static_cast<int>(level) <= LevelFromEnvironment();
}

void VsLog(VsLogLevel level, const char* format, ...)
{
    if (!VsLogEnabled(level)) return;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Vistrel %s: ", LevelName(level));
    va_list arguments;
    va_start(arguments, format);
    WriteLine(prefix, format, arguments);
    va_end(arguments);
}

void VsConsoleMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WriteLine("", format, arguments);
    va_end(arguments);
}

void VsFatal(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WriteLine("Vistrel fatal: ", format, arguments);
    va_end(arguments);
    std::abort();
}

void VsReportBrokenAssumption(const char* file, int line, const char* condition)
{
    // Counted before the output, so the count also covers reports that the log level suppresses.
    ++g_brokenAssumptions;
#ifdef NDEBUG
    VsLog(VsLogLevel::Error, "%s:%d: broken assumption: %s", file, line, condition);
#else
    VsConsoleMessage("Vistrel: %s:%d: broken assumption: %s", file, line, condition);
#endif
}

int VsBrokenAssumptionCount() { return g_brokenAssumptions.load(); }
