/*
 * Registers the clips, finds one by its id and checks its size and that each frame differs from
 * the next, the last being compared with frame 0 through (11 + 1) % 12.
 */
#include "view/AnimationClips.h"

#include "platform/windowing/Resources.h"

#include <gtest/gtest.h>

namespace animation_clips_test {

TEST(AnimationClips, TheBuildingClipTurnsRoundInTwelveFrames)
{
    RegisterAnimationClips();
    const VsClipResource* clip = VsFindClip(IDR_CLIP_BUILDING);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frames.size(), 12u);
    EXPECT_EQ(clip->width, 32);
    for (size_t i = 0; i < clip->frames.size(); ++i) {
        const auto& next = clip->frames[(i + 1) % clip->frames.size()];
        EXPECT_NE(clip->frames[i], next) << i;
    }
}

}  // namespace animation_clips_test
