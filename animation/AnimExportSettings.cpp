/*
 * Keeps the export settings that outlive the dialog and the sizes that depend on each other.
 * Reading and writing the profile walk one table of keys, defaults and member pointers, so both
 * directions agree. The size methods derive the new height from the frame's ratio.
 */
#include "animation/AnimExportSettings.h"

#include "platform/framework/Profile.h"

namespace {

struct ProfileValue {
    const char16_t* key;
    int defaultValue;
    int CAnimExportSettings::*member;
};

const ProfileValue kProfileValues[] = {
    {u"AniExportFPS", 15, &CAnimExportSettings::exportFps},
    {u"AniExportType", 0, &CAnimExportSettings::formatCode},
    {u"AniResType", 0, &CAnimExportSettings::resizeMethod},
    {u"AniSharpen", 0, &CAnimExportSettings::sharpenAmount},
    {u"LoopFrames", 10, &CAnimExportSettings::loopFrames},
    {u"ExportScenes", 0, &CAnimExportSettings::exportScenes},
    {u"ExpResizeW", 0, &CAnimExportSettings::newWidth},
};

constexpr const char16_t* kSection = u"Settings";

} // namespace

void CAnimExportSettings::ReadProfile()
{
    CProfile& profile = AfxGetAppProfile();
    for (const ProfileValue& value : kProfileValues)
        this->*value.member = int(profile.GetProfileInt(kSection, value.key, value.defaultValue));
}

void CAnimExportSettings::WriteProfile() const
{
    CProfile& profile = AfxGetAppProfile();
    for (const ProfileValue& value : kProfileValues) profile.WriteProfileInt(kSection, value.key, this->*value.member);
}

void CAnimExportSettings::UpdateNewHeight()
{
    // Also keeps the divisions below from dividing by zero.
    if (frameHeight == 0 || frameWidth == 0) return; // no ratio to keep
    // A 1600 x 800 frame has the ratio 2.0, so a new width of 501 gives 250.5, cut to 250.
    newHeight = int(double(newWidth) / (double(frameWidth) / double(frameHeight)));
}

void CAnimExportSettings::TakeFrameSize(int width, int height)
{
    frameWidth = width;
    frameHeight = height;
    // After this the new width is no longer 0, so a later frame of another size changes just the
    // new height.
    if (newWidth == 0) {
        newWidth = width;
        newHeight = height;
    } else {
        UpdateNewHeight();
    }
}

int CAnimExportSettings::MegaRenderFactor() const
{
    return megaRender == MEGA_RENDER_UHD ? 4 : megaRender == MEGA_RENDER_HD ? 2 : 1;
}
