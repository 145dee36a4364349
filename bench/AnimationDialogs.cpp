// Where a person waits on the animation dialogs (goal: each shown within
// 100 ms, from DoModal to the end of its first paint): "Custom Motion",
// "Animation Frame Size/Rate", "Arrange Scenes" over a document of eight
// scenes and "Animated Texture". And the ticks their previews run on a
// timer: one "Animated Texture" tick (the in-between texture at 200 x 150,
// goal 15 ms for the heaviest engine, so the 33 ms animation keeps time) and
// one "Custom Motion" tick (goal 2 ms).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "DialogOpening.h"
#include "animation/AnimateTextureDlg.h"
#include "animation/AnimationSizeDlg.h"
#include "animation/ArrangeAnimDlg.h"
#include "animation/ProfileGraphDlg.h"
#include "animation/TextureDna.h"
#include "document/VistrelDoc.h"
#include "objects/KeyFR.h"
#include "objects/TextureFactory.h"
#include "raster/QuickBitmap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void Offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

void ProfileGraphOpens(benchmark::State& state)
{
    Offscreen();
    CKeyFR keyframe;
    MeasureOpenToFirstPaint<CProfileGraphDlg>(state, [&](CProfileGraphDlg& d) { d.m_keyframe = &keyframe; });
}

void AnimationSizeOpens(benchmark::State& state)
{
    Offscreen();
    MeasureOpenToFirstPaint<CAnimationSizeDlg>(state);
}

void ArrangeScenesOpens(benchmark::State& state)
{
    Offscreen();
    CVistrelDoc doc;
    for (int i = 1; i < 8; ++i)
        doc.Scenes.AddScene();
    MeasureOpenToFirstPaint<CArrangeAnimDlg>(state, [&](CArrangeAnimDlg& d) { d.m_document = &doc; });
}

void AnimateTextureOpens(benchmark::State& state)
{
    Offscreen();
    MeasureOpenToFirstPaint<CAnimateTextureDlg>(state);
}

// The in-between of two random textures at t = 0.5 drawn at 200 x 150 by
// one engine (the argument is the pattern number).
void AnimateTextureTick(benchmark::State& state)
{
    CQuickBitmap target;
    target.Create(200, 150);
    CTextureFactory factory;
    const TextureParams from{{RandomTextureWord(1234), RandomTextureWord(22222), RandomTextureWord(777) & 0xFFFF}};
    const TextureParams to{{RandomTextureWord(30000), RandomTextureWord(5), RandomTextureWord(9999) & 0xFFFF}};
    int frame = 0;
    for (auto _ : state) {
        const TextureParams between = InterpolateTextureParams(from, to, static_cast<float>(frame) / 30.0f);
        frame = (frame + 1) % 30;
        factory.SetTarget(target.GetBits(), target.GetWidth(), target.GetHeight());
        factory.SetParams(between.p[0], between.p[1], between.p[2]);
        factory.SetPattern(static_cast<int>(state.range(0)));
        factory.Generate();
        benchmark::DoNotOptimize(target.GetBits());
    }
}

// One preview tick of "Custom Motion" as its timer runs it, in the open dialog.
void ProfileGraphTick(benchmark::State& state)
{
    Offscreen();
    CKeyFR keyframe;
    CProfileGraphDlg dialog;
    dialog.m_keyframe = &keyframe;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        auto& profile = static_cast<CProfileGraphDlg&>(d);
        profile.KillTimer(CProfileGraphDlg::kPreviewTimer);
        for (auto _ : state)
            profile.PreviewTick();
        profile.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    VsSetDialogHook(saved);
}

}  // namespace

BENCHMARK(ProfileGraphOpens)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AnimationSizeOpens)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ArrangeScenesOpens)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AnimateTextureOpens)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AnimateTextureTick)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfileGraphTick)->Unit(benchmark::kMicrosecond);
