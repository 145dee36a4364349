#pragma once
// Other programs that read what we write, run without a shell. A program that
// is missing fails the test and names the Debian package that brings it
// (tools/setup.sh installs them all).

#include "common/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

// Runs args[0] (an absolute path) with its arguments; a test failure when the
// program is missing or does not exit with 0.
inline ChildResult RunPeer(const std::string& package, std::vector<std::string> args)
{
    ChildResult result;
    if (access(args[0].c_str(), X_OK) != 0) {
        ADD_FAILURE() << "missing peer " << args[0] << ": install the Debian package " << package
                      << " (tools/setup.sh does)";
        return result;
    }
    result = RunChild(args);
    EXPECT_TRUE(result.started && result.exitCode == 0)
        << args[0] << " exited with " << result.exitCode << ":\n" << result.output;
    return result;
}

// Ghostscript renders PostScript or PDF to a 24-bit PNG at one pixel a point.
inline bool RenderWithGhostscript(const std::vector<std::string>& inputs, const std::string& png,
                                  const std::vector<std::string>& options = {})
{
    std::vector<std::string> args = {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m",
                                     "-r72", "-sOutputFile=" + png};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), inputs.begin(), inputs.end());
    const ChildResult result = RunPeer("ghostscript", args);
    return result.started && result.exitCode == 0;
}

// librsvg draws an SVG file on white.
inline bool RenderWithRsvg(const std::string& svg, const std::string& png)
{
    const ChildResult result = RunPeer("librsvg2-bin", {"/usr/bin/rsvg-convert", "-b", "white", "-o", png, svg});
    return result.started && result.exitCode == 0;
}
