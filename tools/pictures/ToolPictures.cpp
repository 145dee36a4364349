/*
 * Blends 32-bit pixel pictures onto a canvas, saves the canvas as PNG, and restarts the running
 * program once per scale. A tool calls RunOncePerScale before it draws anything. Without a scale
 * argument the process only starts children and waits for them; each child comes through the same
 * call with the argument added, gets false back and goes on to draw.
 */
#include "tools/pictures/ToolPictures.h"

#include "platform/imaging/KitFiles.h"
#include "platform/imaging/KitTypes.h"

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

void ToolPicture::Draw(const std::vector<DWORD>& picture, int w, int h, int x, int y)
{
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height)
            continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width)
                continue;
            const DWORD s = picture[static_cast<size_t>(row) * w + col];
            DWORD& d = pixels[static_cast<size_t>(ty) * width + tx];
            // Source-over blend per channel; adding 127 rounds to nearest. With alpha 128, source
            // 200 over 100 gives (25600 + 12700 + 127) / 255 = 150. The result's alpha is 255
            // whatever lay there before.
            const DWORD a = s >> 24;
            DWORD out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const DWORD sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
            }
            d = out;
        }
    }
}

void ToolPicture::Fill(int x, int y, int w, int h, DWORD colour)
{
    // Clipping both ends keeps the index inside the canvas: x = -3 with w = 10 fills columns 0 to
    // 6.
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(width, x + w); ++col)
            pixels[static_cast<size_t>(row) * width + col] = colour;
}

bool ToolPicture::WritePng(const std::string& path) const
{
    std::vector<BYTE> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgba[i * 4] = static_cast<BYTE>(pixels[i] >> 16);
        rgba[i * 4 + 1] = static_cast<BYTE>(pixels[i] >> 8);
        rgba[i * 4 + 2] = static_cast<BYTE>(pixels[i]);
        rgba[i * 4 + 3] = static_cast<BYTE>(pixels[i] >> 24);
    }
    HISDEST dest = _is6_OpenFileDestW(CString::FromUtf8(path), 0);
    if (!dest)
        return false;
    const UINT written = _is6_WritePNG(dest, rgba.data(), static_cast<UINT>(width), static_cast<UINT>(height),
                                       static_cast<UINT>(width) * 4, 8, 0, nullptr, IS6_PNG_RGBA, 0.0, nullptr, 0);
    // The close comes first in the condition so that the file is closed even when nothing was
    // written.
    return _is6_CloseDest(dest) && written != 0;
}

bool RunOncePerScale(int argc, char** argv, int& scale, int& exitCode)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0) {
            // Text that is no number counts as 0 and becomes 1; 9 becomes 4.
            scale = std::max(1, std::min(4, std::atoi(argv[i + 1])));
            setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            return false;
        }
    }
    exitCode = 0;
    for (const char* ratio : {"1", "2"}) {
        std::vector<char*> args(argv, argv + argc);
        args.push_back(const_cast<char*>("--scale"));
        args.push_back(const_cast<char*>(ratio));
        args.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            execv("/proc/self/exe", args.data());
            // Reached only when execv fails. The child must end here, or it would go on with the
            // parent's loop; 127 makes the parent report failure.
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            exitCode = 1;
    }
    return true;
}
