#include "view/AnimationClips.h"

#include "platform/framework/Constants.h"
#include "platform/windowing/Resources.h"

#include <cmath>

namespace {

// Twelve dots on a ring; the bright one walks round, the ones behind it fade.
VsClipResource BuildingClip()
{
    const int size = 32;
    const int dots = 12;
    VsClipResource clip;
    clip.width = clip.height = size;
    clip.frameTime = 80;
    const DWORD background = 0x00F0F0F0;  // the button face the window shows it on
    for (int frame = 0; frame < dots; ++frame) {
        std::vector<DWORD> pixels(static_cast<size_t>(size) * size, background);
        for (int dot = 0; dot < dots; ++dot) {
            const double angle = 2.0 * kPi * dot / dots;
            const double cx = size / 2.0 + 11.0 * std::sin(angle);
            const double cy = size / 2.0 - 11.0 * std::cos(angle);
            // How many steps behind the bright dot this one is, 0 for the bright one.
            const int behind = (frame - dot + dots) % dots;
            const int level = behind < 6 ? 40 + behind * 30 : 220;
            const DWORD blue = 0xFF;
            const DWORD color = (static_cast<DWORD>(level) << 16) | (static_cast<DWORD>(level) << 8) |
                                (behind < 6 ? blue : static_cast<DWORD>(level));
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                    if (dx * dx + dy * dy <= 2.6 * 2.6)
                        pixels[static_cast<size_t>(y) * size + x] = color;
                }
            }
        }
        clip.frames.push_back(std::move(pixels));
    }
    return clip;
}

}  // namespace

void RegisterAnimationClips()
{
    VsRegisterClip(IDR_CLIP_BUILDING, BuildingClip());
}
