// Where a person waits on the text dialogs (goals: the Text dialog opens in
// at most 150 ms the first time with 500 font families, in at most 100 ms
// after; a fit-to-path preview of a 40-character text takes at most 50 ms).
// The families: the installed ones and, to make up 500, copies of Liberation
// Sans under names of their own, usable by this process alone. The first
// opening enumerates the families again (the font table emptied before each
// iteration); the later ones find the table made. The preview bends the
// text's outline along an ellipse and draws it over the canvas of a view.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "DialogOpening.h"
#include "app/VistrelApp.h"
#include "bench/CanvasViewFrame.h"
#include "controls/FontCombo.h"
#include "controls/TextDlg.h"
#include "controls/TextToPath.h"
#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "platform/gdi/FontResources.h"
#include "view/VistrelView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFamilies = 500;

// Replaces every copy of from (ASCII and two-byte big-endian) by to, of the same length.
void Rename(std::vector<char>& bytes, const std::string& from, const std::string& to)
{
    std::string wideFrom, wideTo;
    for (size_t i = 0; i < from.size(); ++i) {
        wideFrom += '\0', wideFrom += from[i];
        wideTo += '\0', wideTo += to[i];
    }
    for (const auto& [a, b] : {std::pair{from, to}, std::pair{wideFrom, wideTo}}) {
        auto at = bytes.begin();
        while ((at = std::search(at, bytes.end(), a.begin(), a.end())) != bytes.end())
            at = std::copy(b.begin(), b.end(), at);
    }
}

// Makes the installed families up to kFamilies with renamed copies of one face.
void MakeFamilies()
{
    static const bool made = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CFontCombo::Fonts().clear();
        CFontCombo::EnumerateFonts();
        const int installed = int(CFontCombo::Fonts().size());
        CFontCombo::Fonts().clear();
        const CString source = VsFontFileOf(u"Liberation Sans");
        std::ifstream in(source.ToUtf8(), std::ios::binary);
        const std::vector<char> original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (original.empty()) {
            std::fprintf(stderr, "no Liberation Sans installed\n");
            std::abort();
        }
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("bench-fonts-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kFamilies - installed; ++i) {
            char name[24];
            std::snprintf(name, sizeof(name), "Bench Face %04d", i);
            std::vector<char> copy(original);
            Rename(copy, "Liberation Sans", name);
            const std::filesystem::path file = folder / (std::string(name) + ".ttf");
            std::ofstream(file, std::ios::binary).write(copy.data(), std::streamsize(copy.size()));
            AddFontResource(CString(file.string()));
        }
        return true;
    }();
    (void)made;
}

void Fill(CTextDlg& dialog)
{
    dialog.m_strText = u"The quick brown fox";
    dialog.m_dSize = 24;
    dialog.m_dScaleX = dialog.m_dScaleY = 1.0;
    dialog.m_nAlign = 0;
    std::copy_n(u"Liberation Sans", 16, dialog.m_logFont.lfFaceName);
}

void TextDialogFirstOpening(benchmark::State& state)
{
    MakeFamilies();
    // As at the first opening of a run: the table is made from the installed families.
    MeasureOpenToFirstPaint<CTextDlg>(state, [](CTextDlg& dialog) {
        CFontCombo::Fonts().clear();
        Fill(dialog);
    });
    state.counters["families"] = double(CFontCombo::Fonts().size());
}

void TextDialogLaterOpening(benchmark::State& state)
{
    MakeFamilies();
    CFontCombo::EnumerateFonts();
    MeasureOpenToFirstPaint<CTextDlg>(state, Fill);
    state.counters["families"] = double(CFontCombo::Fonts().size());
}

// A canvas view in a frame over an edit-mode document, made once.
CVistrelView& View()
{
    static CVistrelView* view = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* doc = new CVistrelDoc;
        doc->EditMode = 1;
        doc->CanvasSize = CSize(1024, 768);
        CFrameWnd* frame = MakeCanvasViewFrame(doc, CRect(0, 0, 1100, 850));
        frame->ShowWindow(SW_SHOW);
        return CanvasViewOf(frame);
    }();
    return *view;
}

void FitToPathPreview(benchmark::State& state)
{
    CVistrelView& view = View();
    // 40 characters as outlines, as the fit command hands them to the dialog.
    CDrawObject text;
    text.TextSize = 36;
    std::copy_n(u"Liberation Sans", 16, text.Font.lfFaceName);
    if (!text.MakeText(CPoint(100, 100), u"Fitting forty characters along an ellips", 0))
        std::abort();
    text.TextToPolynome(1);
    text.BezierToPolynome(1);
    CDrawObject path;
    path.Type = OBJ_BEZIER;
    path.Bezier.MakeEllipse();
    path.Box.Set(150, 120, 700, 500, 0);
    path.SetSize(700, 500);
    path.BezierToPolynome(1);
    CTextToPath dialog;
    dialog.m_pSource = &text;
    dialog.m_pPath = &path;
    dialog.m_pView = &view;
    int nodes = 0;
    for (auto _ : state) {
        dialog.Preview();
        nodes = dialog.m_objPreview.Polynome.GetCount();
    }
    if (dialog.m_nPreviews == 0)
        state.SkipWithError("nothing was fitted");
    state.counters["nodes"] = nodes;
}

} // namespace

BENCHMARK(TextDialogFirstOpening)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TextDialogLaterOpening)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FitToPathPreview)->Unit(benchmark::kMillisecond);
