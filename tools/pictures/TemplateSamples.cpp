/*
 * Opens dialogs and child windows with fixed sample data, so that pictures of them show real
 * content instead of bare templates. MakeTemplateSample picks a recipe by template id, first from
 * its switch and then from the kOpened table, and hands back the window to grab together with an
 * owner that keeps the window and what it points at alive. A sample whose window is null tells the
 * renderer to draw the plain template instead. The owner has to be released before the host window
 * is destroyed, because some samples are children of the host. A sample may also name a
 * see-through area, which DrawSampleDesktop then paints over the grabbed picture, and
 * PaneOfTemplate names the pane that stands in for a template.
 */
#include "tools/pictures/TemplateSamples.h"

#include "animation/AnimateTextureDlg.h"
#include "animation/AnimationSizeDlg.h"
#include "animation/ArrangeAnimDlg.h"
#include "animation/ExportAnimationDlg.h"
#include "animation/ProfileGraphDlg.h"
#include "animation/RecordDlg.h"
#include "animation/RecordSettingsDlg.h"
#include "animation/RecordToolBar.h"
#include "app/AboutDlg.h"
#include "app/BrightContrDlg.h"
#include "app/BuildProgressWnd.h"
#include "app/CaptureDlg.h"
#include "app/ColorPickDlg.h"
#include "app/DocPropertDlg.h"
#include "app/PhotoFiltersDlg.h"
#include "app/PropertColor.h"
#include "app/StartupDlg.h"
#include "controls/ColorWheelDlg.h"
#include "controls/FontMap.h"
#include "controls/ForceCanvasSize.h"
#include "controls/GenSettingsDlg.h"
#include "controls/HotKeysDlg.h"
#include "controls/MiddleServices.h"
#include "controls/OutlineProperties.h"
#include "controls/ResizeDlg.h"
#include "controls/SettingsDlg.h"
#include "controls/SliderControl.h"
#include "controls/TextDlg.h"
#include "controls/TextToPath.h"
#include "controls/TranspAdjDlg.h"
#include "document/PackageRDlg.h"
#include "effects/EditTorvaneDlg.h"
#include "effects/FilterFactoryDlg.h"
#include "effects/GaussianBlurDlg.h"
#include "effects/HueSatDlg.h"
#include "effects/LevelsDlg.h"
#include "effects/LiquifyDlg.h"
#include "effects/TorvaneDlg.h"
#include "exchange/DisplayDlg.h"
#include "exchange/ExportColorDlg.h"
#include "exchange/ExportDlg.h"
#include "exchange/PDFExport.h"
#include "exchange/PDFeditDlg.h"
#include "exchange/PdfPageServices.h"
#include "exchange/PrintOptionDlg.h"
#include "exchange/PrintOptionMegaDlg.h"
#include "library/ObjectLibraryDlg.h"
#include "library/StyleDlg.h"
#include "library/UniversalPropDlg.h"
#include "objects/AdvancedProperties.h"
#include "objects/DrawObject.h"
#include "objects/SignatureDlg.h"
#include "raster/DIBSection.h"
#include "view/BluePrintDlg.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

namespace {

// Turns a created window into a sample that owns it. The shared pointer is made as a T before it
// goes into the owner, so the object is later deleted as the type it really is.
template <typename T>
TemplateSample Keep(std::unique_ptr<T> window)
{
    TemplateSample sample;
    // The handle is read before the move on the next line, which leaves window empty.
    sample.shown = window->m_hWnd;
    sample.owner = std::shared_ptr<T>(std::move(window));
    return sample;
}

// A picture for the preview: a sunset gradient behind a disc that fades out.
std::vector<BYTE> SamplePicture(int width, int height)
{
    // Four bytes a pixel in the order red, green, blue, alpha, top row first, with no padding
    // between rows.
    std::vector<BYTE> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rgba[(size_t(y) * width + x) * 4];
            const int dx = x - width / 2, dy = y - height / 2;
            // Inside the disc when the squared distance from the centre is below the squared
            // radius, a third of the height. At 480 x 320 that is a radius of 106 around (240,
            // 160).
            const bool disc = dx * dx + dy * dy < (height / 3) * (height / 3);
            // Red grows down the picture, from 40 in the top row to 239 in the last row of 320.
            // Green grows to the right and blue falls towards the bottom in the same way, and the
            // ranges stay within a byte.
            p[0] = BYTE(disc ? 250 : 40 + 200 * y / height);
            p[1] = BYTE(disc ? 210 : 60 + 80 * x / width);
            p[2] = BYTE(disc ? 60 : 160 - 100 * y / height);
            // The left eighth fades in from clear, disc or not: at a width of 480, x = 30 gives
            // 255 * 30 / 60 = 127. Below a width of 8 the eighth is 0, the test fails for every x,
            // and the division by it is never reached.
            p[3] = BYTE(x < width / 8 ? 255 * x / (width / 8) : 255);
        }
    }
    return rgba;
}

// A small desktop for the capture overlay to freeze: a sky-blue ground with
// two windows, one with a title bar and lines of text; the pointer's picture
// and any refusal are the desktop's.
class SampleScreen : public CDesktopCaptureScreen {
public:
    static constexpr int kWidth = 480, kHeight = 300;
    std::vector<CRect> Monitors() override { return {CRect(0, 0, kWidth, kHeight)}; }
    CPoint PointerPosition() override { return CPoint(330, 210); }
    // Paints the part of the desktop that area names, in desktop coordinates, into 32-bit pixels.
    // The colour depends on the desktop position alone, so overlapping reads agree wherever they
    // start.
    bool Read(const CRect& area, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        const CRect back(40, 30, 250, 170), front(150, 90, 420, 260);
        for (int y = 0; y < area.Height(); ++y) {
            for (int x = 0; x < area.Width(); ++x) {
                const CPoint p(area.left + x, area.top + y);
                // The ground's green rises with the desktop's own y, not the row within area: 120
                // at the top, 150 at y = 150.
                COLORREF c = RGB(70, 120 + 60 * p.y / kHeight, 180);
                // Back to front: where the two windows overlap, the later one overwrites the
                // colour.
                for (const CRect* w : {&back, &front}) {
                    if (!w->PtInRect(p))
                        continue;
                    const bool title = p.y < w->top + 18;
                    // One-pixel rows 14 apart. Offset 6 would fall in the title's 18 rows and is
                    // ruled out, so the lines start 20 below the window's top and go on at 34 and
                    // 48. They keep clear of the left and right edges.
                    const bool line = !title && (p.y - w->top) % 14 == 6 && p.x > w->left + 10 && p.x < w->right - 30;
                    c = title ? (w == &front ? RGB(60, 90, 150) : RGB(150, 155, 165))
                              : line ? RGB(90, 90, 90) : RGB(250, 250, 250);
                }
                // The pitch is in bytes and may be larger than the row itself, so the row's start
                // is worked out from it and not from the width.
                BYTE* out = topRow + y * pitch + x * 4;
                // Blue first and alpha last, which read as a little-endian DWORD is 0xAARRGGBB,
                // the form DrawSampleDesktop passes on to Fill.
                out[0] = GetBValue(c), out[1] = GetGValue(c), out[2] = GetRValue(c), out[3] = 255;
            }
        }
        return true;
    }
};

// The effect dialog over the sample picture: the factory effects listed,
// one of them chosen, its sliders on the panel and its preview shown.
struct TorvaneSample {
    // Declared before the dialog because members are destroyed in reverse order: the dialog, which
    // holds a bare pointer into these pixels, goes first. The destructor closes the window while
    // both still exist.
    std::vector<BYTE> pixels;
    CTorvaneDlg dialog;
    ~TorvaneSample()
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
    }
};

// Builds the effect dialog's sample in two steps: the source picture is set before the window is
// created, and the effect is chosen once the list exists. An empty list still gives a sample, with
// no effect chosen.
TemplateSample MakeTorvaneSample()
{
    auto torvane = std::make_shared<TorvaneSample>();
    const int width = 480, height = 320;
    torvane->pixels = SamplePicture(width, height);
    CTorvaneDlg& dialog = torvane->dialog;
    dialog.m_sourceBits = torvane->pixels.data();
    dialog.m_sourceWidth = width;
    dialog.m_sourceHeight = height;
    if (!dialog.Create(CTorvaneDlg::IDD, nullptr))
        return {};
    // Falls back to the first row when no path ends in the wanted file name. The 16 compared
    // characters are the name with its leading slash, so a longer name with the same ending does
    // not match.
    int chosen = 0;
    for (int i = 0; i < dialog.m_effects.GetCount(); ++i)
        if (dialog.m_effects.GetItemPath(i).Right(16) == u"/soft_glow.nodfx")
            chosen = i;
    if (dialog.m_effects.GetCount() > 0) {
        dialog.m_effects.SetSelected(chosen);
        dialog.m_effects.EnsureSelectedVisible();
        // As a click on the row does: the effect loads and its preview runs.
        dialog.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, chosen),
                           reinterpret_cast<LPARAM>(dialog.m_effects.m_hWnd));
    }
    TemplateSample sample;
    sample.shown = dialog.m_hWnd;
    sample.owner = torvane;
    return sample;
}

// The liquify editor over the canvas, with the picture it bends and its
// untouched field; the dialog goes before what it points at.
struct LiquifySample {
    CDIBSection pixels;
    std::vector<float> field;
    CLiquifyDlg dialog;
    ~LiquifySample()
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
    }
};

// Print Size Set asked about a 1200 x 900 picture, whose preview it shows;
// the dialog goes before the picture.
struct PrintSizeSample {
    // Comes before the dialog for the same reason as in the other samples: the dialog's image
    // pointer must not outlive it.
    CDIBSection picture;
    CPrintOptionDlg dialog;
    ~PrintSizeSample()
    {
        if (dialog.m_hWnd) dialog.DestroyWindow();
    }
};

// Pages of a PDF in a folder of their own, listed in the page store while
// the sample lives.
class SamplePdfPages {
public:
    SamplePdfPages()
    {
        std::error_code error;
        // The random number gives each sample a folder of its own, so a second process running at
        // the same time does not share it and the destructor can remove it whole.
        m_folder = std::filesystem::temp_directory_path(error) / ("vistrel-pages-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_folder, error);
        for (int page = 1; page <= 3; ++page) {
            // A white page with a heading, lines of text and the sample picture.
            ToolPicture picture(170, 220, 0xFFFFFFFFu);
            picture.Fill(16, 18, 90, 8, 0xFF303030u);
            // Six lines from y = 40 to y = 90; the third and the sixth are 100 wide instead of
            // 138, like the ends of paragraphs.
            for (int line = 0; line < 6; ++line)
                picture.Fill(16, 40 + line * 10, line % 3 == 2 ? 100 : 138, 4, 0xFF8A8A8Au);
            const std::vector<BYTE> rgba = SamplePicture(138, 92);
            std::vector<DWORD> argb(rgba.size() / 4);
            // Repacks the RGBA bytes as 0xAARRGGBB with alpha forced to 255, so the sample
            // picture's faded left edge comes out solid on the page.
            for (size_t i = 0; i < argb.size(); ++i)
                argb[i] = 0xFF000000u | DWORD(rgba[i * 4]) << 16 | DWORD(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
            // The picture sits 6 higher on each further page, at y = 110, 104 and 98, which makes
            // the pages tell apart.
            picture.Draw(argb, 138, 92, 16, 110 - (page - 1) * 6);
            const std::filesystem::path path = m_folder / ("page" + std::to_string(page) + ".png");
            picture.WritePng(path.string());
            GetMiddleServices().pdfPages->PdfPages().Add(CString::FromUtf8(path.string().c_str()));
        }
    }
    ~SamplePdfPages()
    {
        // Empties the whole page store, not just the pages added here, and does so before their
        // files are deleted, so that no entry is left naming a missing file.
        GetMiddleServices().pdfPages->PdfPages().RemoveAll();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

private:
    std::filesystem::path m_folder;
};

// A dialog that needs nothing from its caller to open, as it opens: its
// own sliders, headings and buttons in place of the template's.
template <typename T>
TemplateSample Opened()
{
    // Creating the dialog from its own class, and not from the template alone, is what lets its
    // start-up code run. If that fails, the empty sample sends the renderer back to the plain
    // template.
    auto dialog = std::make_unique<T>();
    if (!dialog->Create(T::IDD, nullptr))
        return {};
    return Keep(std::move(dialog));
}

// A dialog over data it points at, shown while the sample lives; the
// dialog goes before the data.
template <typename Data, typename Dialog>
struct DialogOver {
    // Must stay ahead of the dialog: reverse destruction then frees the data last. The pair is
    // used through a shared pointer and never moved, so a pointer to data taken during set-up
    // stays good.
    Data data;
    Dialog dialog;
    ~DialogOver()
    {
        if (dialog.m_hWnd) dialog.DestroyWindow();
    }
};

// The last step for a DialogOver: the caller fills the data and the dialog's fields first, since
// the window is created here. The sample then shares ownership of the pair, so the caller's own
// reference may go.
template <typename Data, typename Dialog>
TemplateSample Shown(const std::shared_ptr<DialogOver<Data, Dialog>>& over)
{
    if (!over->dialog.Create(Dialog::IDD, nullptr)) return {};
    TemplateSample sample;
    sample.shown = over->dialog.m_hWnd;
    sample.owner = over;
    return sample;
}

// A print dialog asked to print the sample picture at 300 DPI: its preview
// and its sizes shown.
template <typename T>
TemplateSample PrintSample()
{
    // Picture and dialog live in one shared object, and the width and height handed to the dialog
    // are those of the picture itself.
    auto print = std::make_shared<DialogOver<CDIBSection, T>>();
    const int width = 1200, height = 800;
    const std::vector<BYTE> rgba = SamplePicture(width, height);
    print->data.CreateFromRGBA(rgba.data(), width, height);
    print->dialog.m_nMode = 1;
    print->dialog.m_nImageWidth = width;
    print->dialog.m_nImageHeight = height;
    print->dialog.m_pImage = &print->data;
    return Shown(print);
}

// The capture settings as a new document hands them in.
TemplateSample CaptureSettingsSample()
{
    // The values go in before Create, so they are already in place while the dialog sets up its
    // controls.
    auto dialog = std::make_unique<CSettingsDlg>();
    dialog->m_nJpegQuality = 90;
    dialog->m_nDragFormat = 0;
    dialog->m_nWaitMs = 500;
    dialog->m_nKeepTrack = 100;
    if (!dialog->Create(CSettingsDlg::IDD, nullptr)) return {};
    return Keep(std::move(dialog));
}

// The bitmap tweak over the sample picture, its preview tweaked.
TemplateSample TweakSample()
{
    auto tweak = std::make_shared<DialogOver<std::vector<BYTE>, CFilterFactoryDlg>>();
    const int width = 480, height = 320;
    tweak->data = SamplePicture(width, height);
    // Points into the vector, which must not be resized or reassigned from here on, as that could
    // move the pixels.
    tweak->dialog.m_pSource = tweak->data.data();
    tweak->dialog.m_sourceWidth = width;
    tweak->dialog.m_sourceHeight = height;
    return Shown(tweak);
}

// Recipes that need no host window, found by template id once the switch in MakeTemplateSample has
// no case for it. An entry is a plain function without arguments; a dialog that needs the host or
// a change after opening gets its own case there.
const std::pair<UINT, TemplateSample (*)()> kOpened[] = {
    {CArrangeAnimDlg::IDD, &Opened<CArrangeAnimDlg>},
    {CExportAnimationDlg::IDD, &Opened<CExportAnimationDlg>},
    {CProfileGraphDlg::IDD, &Opened<CProfileGraphDlg>},
    {CBluePrintDlg::IDD, &Opened<CBluePrintDlg>},
    {CBrightContrDlg::IDD, &Opened<CBrightContrDlg>},
    {CPhotoFiltersDlg::IDD, &Opened<CPhotoFiltersDlg>},
    {CStartupDlg::IDD, &Opened<CStartupDlg>},
    {COutlineProperties::IDD, &Opened<COutlineProperties>},
    {CResizeDlg::IDD, &Opened<CResizeDlg>},
    {CTextDlg::IDD, &Opened<CTextDlg>},
    {CTextToPath::IDD, &Opened<CTextToPath>},
    {CTranspAdjDlg::IDD, &Opened<CTranspAdjDlg>},
    {CFilterFactoryDlg::IDD, &TweakSample},
    {CGaussianBlurDlg::IDD, &Opened<CGaussianBlurDlg>},
    {CHueSatDlg::IDD, &Opened<CHueSatDlg>},
    {CLevelsDlg::IDD, &Opened<CLevelsDlg>},
    {CExportColorDlg::IDD, &Opened<CExportColorDlg>},
    {CGenSettingsDlg::IDD, &Opened<CGenSettingsDlg>},
    {CSignatureDlg::IDD, &Opened<CSignatureDlg>},
    {CPackageRDlg::IDD, &Opened<CPackageRDlg>},
    {CDocPropertDlg::IDD, &Opened<CDocPropertDlg>},
    {CExportDlg::IDD, &Opened<CExportDlg>},
    {CHotKeysDlg::IDD, &Opened<CHotKeysDlg>},
    {CSettingsDlg::IDD, &CaptureSettingsSample},
    {CForceCanvasSize::IDD, &Opened<CForceCanvasSize>},
    {CRecordSettingsDlg::IDD, &Opened<CRecordSettingsDlg>},
    {CEditTorvaneDlg::IDD, &Opened<CEditTorvaneDlg>},
    {CPrintOptionDlg::IDD, &PrintSample<CPrintOptionDlg>},
    {CPrintOptionMegaDlg::IDD, &PrintSample<CPrintOptionMegaDlg>},
};

}  // namespace

// Fills area, given in picture pixels, with the part of the sample desktop at the same offset,
// where one desktop pixel covers scale x scale picture pixels. At scale 2 an area from x = 40 to
// 240 shows desktop columns 20 to 119.
void DrawSampleDesktop(ToolPicture& picture, const RECT& area, int scale)
{
    SampleScreen screen;
    const int width = (area.right - area.left) / scale, height = (area.bottom - area.top) / scale;
    // An area that is empty, reversed or smaller than one scaled pixel is left alone; a negative
    // size must not reach the conversion to size_t below.
    if (width <= 0 || height <= 0)
        return;
    std::vector<DWORD> desktop(size_t(width) * height);
    screen.Read(CRect(area.left / scale, area.top / scale, area.left / scale + width, area.top / scale + height),
                reinterpret_cast<BYTE*>(desktop.data()), std::ptrdiff_t(width) * 4);
    // Runs to height * scale and not to area.bottom, so an odd remainder stays unpainted instead
    // of indexing past the desktop: 101 rows at scale 2 give 50 desktop rows and 100 painted ones.
    for (int y = area.top; y < area.top + height * scale; ++y)
        for (int x = area.left; x < area.left + width * scale; ++x)
            picture.Fill(x, y, 1, 1, desktop[size_t((y - area.top) / scale) * width + (x - area.left) / scale]);
}

// Host is a pop-up the caller has made, visible when the template is a child's; child samples are
// created in it and may resize it, as the caller then grabs the host. A case that cannot create
// its window returns an empty sample.
TemplateSample MakeTemplateSample(UINT templateId, CWnd* host)
{
    switch (templateId) {
    case CColorWheelDlg::IDD: {
        // A child of the window it floats over, which is as big as the wheel.
        auto wheel = std::make_unique<CColorWheelDlg>();
        if (!wheel->Create(host)) return {};
        CRect rect;
        wheel->GetWindowRect(&rect);
        // The host shrinks or grows to the wheel's size, so the grabbed picture has no empty
        // margin around it.
        host->MoveWindow(0, 0, rect.Width(), rect.Height());
        wheel->MoveWindow(0, 0, rect.Width(), rect.Height());
        wheel->SetColor(RGB(40, 130, 210));
        return Keep(std::move(wheel));
    }
    case CAboutDlg::IDD: {
        auto about = std::make_unique<CAboutDlg>();
        if (!about->Create(CAboutDlg::IDD, nullptr))
            return {};
        return Keep(std::move(about));
    }
    case CSliderDlg::IDD: {
        // The pop-up of a slider button held down, which deletes itself
        // when its window goes.
        auto button = std::make_shared<CSliderControl>();
        // The percentage is set on the button, not on the pop-up, which is given the button and
        // takes its state from there.
        button->m_nPercent = 40;
        if (!button->Create(CRect(0, 0, 60, 20), host, 1))
            return {};
        auto* popup = new CSliderDlg(button.get());
        if (!popup->Create(CSliderDlg::IDD, nullptr))
            return {};
        TemplateSample sample;
        sample.shown = popup->m_hWnd;
        // The deleter ignores its argument and works through its captures. It closes the pop-up
        // first, which frees the pop-up, and then the button that the pop-up refers to; the
        // captured pointer keeps the button alive until then.
        sample.owner = std::shared_ptr<void>(button.get(), [button, shown = sample.shown](void*) {
            ::DestroyWindow(shown);
            button->DestroyWindow();
        });
        return sample;
    }
    case IDD_BUILD_PROGRESS: {
        // Part way through rebuilding the objects of a package.
        auto progress = std::make_unique<CBuildProgressWnd>();
        if (!progress->Create(nullptr)) return {};
        progress->SetRange(12);
        progress->SetPos(5);
        progress->SetTexts(5, u"Speech Bubble", u"Preparing Mask");
        progress->SetDetail(40, u"Blurring the shadow");
        progress->SetLine(u"Package 1 of 2");
        return Keep(std::move(progress));
    }
    case CSliderEmbDlg::IDD: {
        // As the view opens it on a paint layer's sharpness handle, over its picture.
        auto slider = std::make_unique<CSliderEmbDlg>();
        slider->SetBitmap(266);
        slider->m_nValue = 65;
        if (!slider->Create(CSliderEmbDlg::IDD, nullptr))
            return {};
        return Keep(std::move(slider));
    }
    case CColorPickDlg::IDD: {
        auto pick = std::make_unique<CColorPickDlg>();
        pick->m_crOld = RGB(200, 60, 40);
        if (!pick->Create(CColorPickDlg::IDD, nullptr))
            return {};
        // What it shows after a move over a blue-green patch.
        pick->KillTimer(1);
        ReleaseCapture();
        pick->m_crNew = RGB(30, 150, 140);
        pick->Invalidate();
        return Keep(std::move(pick));
    }
    case CDisplayDlg::IDD: {
        auto display = std::make_unique<CDisplayDlg>();
        if (!display->Create(host))
            return {};
        CRect client;
        host->GetClientRect(&client);
        display->MoveWindow(&client);
        // Three quarters of the client area each way, so the display's own ground shows around the
        // picture: 300 x 225 in a client area of 400 x 300. The same sizes go to SetImageRGBA,
        // which gets a bare pointer.
        const std::vector<BYTE> picture = SamplePicture(client.Width() * 3 / 4, client.Height() * 3 / 4);
        display->SetImageRGBA(picture.data(), client.Width() * 3 / 4, client.Height() * 3 / 4);
        return Keep(std::move(display));
    }
    case CRecordDlg::IDD:
    case CRecordToolBar::IDD: {
        // Both templates start from the recorder, because the tool bar belongs to it. The recorder
        // is the owner in either case, and if it has no tool bar the null handle makes the caller
        // draw the plain template.
        auto recorder = std::make_unique<CRecordDlg>();
        if (!recorder->Create(nullptr))
            return {};
        TemplateSample sample;
        sample.shown = templateId == CRecordDlg::IDD ? recorder->m_hWnd
                       : recorder->GetToolBar()      ? recorder->GetToolBar()->m_hWnd
                                                     : nullptr;
        if (templateId == CRecordDlg::IDD) {
            // What it records shows through its hole.
            RECT window{};
            recorder->GetWindowRect(&window);
            const RecordRect hole = recorder->GetCaptureRect();
            // Turns the hole from screen into window coordinates, which is what the caller scales:
            // with the window at (100, 80), a hole starting at (104, 110) becomes (4, 30).
            sample.seeThrough = RECT{hole.left - window.left, hole.top - window.top, hole.right - window.left,
                                     hole.bottom - window.top};
        }
        sample.owner = std::shared_ptr<CRecordDlg>(std::move(recorder));
        return sample;
    }
    case CCaptureDlg::IDD: {
        // The overlay over a small frozen desktop, part way through a drag
        // that picks the front window, the outside shaded.
        static SampleScreen screen;
        SetCaptureScreenServices(&screen);
        auto overlay = std::make_unique<CCaptureDlg>();
        overlay->m_bShadeOutside = 1;
        if (!overlay->Create(CCaptureDlg::IDD, nullptr))
            return {};
        overlay->m_bStarted = 1;
        // Starts at the front window's top left corner and ends at the pointer position
        // SampleScreen reports, short of the window's far corner at (420, 260).
        const int pick[4] = {150, 90, 330, 210};
        std::copy(pick, pick + 4, overlay->m_rcSel);
        overlay->Invalidate();
        TemplateSample sample;
        sample.shown = overlay->m_hWnd;
        // The order matters: window, dialog, and then the services, so the overlay never runs
        // without the screen it was opened on.
        sample.owner = std::shared_ptr<CCaptureDlg>(overlay.release(), [](CCaptureDlg* dialog) {
            if (dialog->m_hWnd)
                dialog->DestroyWindow();
            delete dialog;
            SetCaptureScreenServices(nullptr);
        });
        return sample;
    }
    case CFontMap::IDD: {
        // Picking a character of Liberation Sans, "A" chosen at twice the size.
        auto map = std::make_unique<CFontMap>();
        map->m_lf.lfHeight = 10;
        map->m_lf.lfWeight = FW_NORMAL;
        // Fifteen letters and the terminating zero.
        std::copy_n(u"Liberation Sans", 16, map->m_lf.lfFaceName);
        map->m_zoom = 1;
        if (!map->Create(CFontMap::IDD, nullptr))
            return {};
        // Code and glyph are set directly, with no click to bring them in line, so they have to
        // name the same character. The redraw includes the child windows.
        map->m_code = 'A';
        map->m_glyph = u"A";
        map->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return Keep(std::move(map));
    }
    case CAnimationSizeDlg::IDD: {
        // With its frame-rate chooser.
        auto size = std::make_unique<CAnimationSizeDlg>();
        if (!size->Create(CAnimationSizeDlg::IDD, nullptr))
            return {};
        return Keep(std::move(size));
    }
    case CAdvancedProperties::IDD: {
        // The property grid of a plain shape.
        const CDrawObject object;
        auto grid = std::make_unique<CAdvancedProperties>();
        grid->SetObject(&object);
        if (!grid->Create(CAdvancedProperties::IDD, nullptr))
            return {};
        return Keep(std::move(grid));
    }
    case CUniversalPropDlg::IDD: {
        // The Properties pane's panel at its width, showing a shadow's page.
        auto object = std::make_shared<CDrawObject>();
        object->DropType = 2;
        auto panel = std::make_unique<CUniversalPropDlg>();
        host->MoveWindow(0, 0, 160, 300);
        if (!panel->Create(host))
            return {};
        panel->MoveWindow(0, 0, 160, 300);
        panel->SetObject(object.get(), 3);
        TemplateSample sample;
        sample.shown = panel->m_hWnd;
        // The captured object outlives the panel that was told to show it: the panel is deleted in
        // the deleter's body, and the capture is released after that.
        sample.owner = std::shared_ptr<CUniversalPropDlg>(panel.release(), [object](CUniversalPropDlg* dialog) {
            delete dialog;
        });
        return sample;
    }
    case CAnimateTextureDlg::IDD: {
        // Magic Cells between two parameter sets, the running in-between
        // stopped part way.
        auto texture = std::make_unique<CAnimateTextureDlg>();
        texture->m_engine = 3;
        const int from[8] = {90, 150, 110, 70, 60, 140, 100, 120};
        const int to[8] = {120, 170, 80, 100, 90, 110, 140, 60};
        texture->m_params[CAnimateTextureDlg::FROM] = PackTextureParams(from);
        texture->m_params[CAnimateTextureDlg::TO] = PackTextureParams(to);
        if (!texture->Create(CAnimateTextureDlg::IDD, nullptr))
            return {};
        // The ticks are called directly instead of waited for, and the stop command follows at
        // once, so the step reached does not hang on how long the caller pumps messages.
        for (int tick = 0; tick < 12; ++tick)
            texture->AnimationTick();
        texture->SendMessage(WM_COMMAND, MAKEWPARAM(CAnimateTextureDlg::IDC_STOP, BN_CLICKED), 0);
        return Keep(std::move(texture));
    }
    case CLiquifyDlg::IDD: {
        // Over a canvas view, with the sample picture to bend.
        auto liquify = std::make_shared<LiquifySample>();
        const int width = 360, height = 240;
        const std::vector<BYTE> picture = SamplePicture(width, height);
        liquify->pixels.CreateFromRGBA(picture.data(), width, height);
        // Two floats a pixel, 172800 in all for 360 x 240, and zero throughout.
        liquify->field.assign(size_t(width) * height * 2, 0.0f);
        liquify->dialog.m_pPixels = &liquify->pixels;
        liquify->dialog.m_pField = liquify->field.data();
        // Sized before the client area is read, since the editor is laid over exactly that
        // rectangle.
        host->MoveWindow(0, 0, CLiquifyDlg::kLayoutWidth + 40, 480);
        CRect client;
        host->GetClientRect(&client);
        if (!liquify->dialog.CreateOver(host, client))
            return {};
        TemplateSample sample;
        sample.shown = liquify->dialog.m_hWnd;
        sample.owner = liquify;
        return sample;
    }
    case CTorvaneDlg::IDD:
        return MakeTorvaneSample();
    case CPrintOptionDlg::IDD: {
        auto print = std::make_shared<PrintSizeSample>();
        const std::vector<BYTE> rgba = SamplePicture(240, 180);
        print->picture.CreateFromRGBA(rgba.data(), 240, 180);
        print->dialog.m_pImage = &print->picture;
        // The dialog is told five times the preview's size each way, so the small bitmap keeps the
        // proportions of the picture it stands for.
        print->dialog.m_nImageWidth = 1200;
        print->dialog.m_nImageHeight = 900;
        print->dialog.m_nMode = 1;
        if (!print->dialog.Create(CPrintOptionDlg::IDD, nullptr)) return {};
        TemplateSample sample;
        sample.shown = print->dialog.m_hWnd;
        sample.owner = print;
        return sample;
    }
    case CPDFExport::IDD: {
        // Asked for a PDF of three pages, its presets filled in.
        auto properties = std::make_unique<CPDFExport>();
        properties->m_nPages = 3;
        if (!properties->Create(CPDFExport::IDD, nullptr))
            return {};
        return Keep(std::move(properties));
    }
    case CPDFeditDlg::IDD: {
        // Three pages collected, the second chosen.
        auto pages = std::make_shared<SamplePdfPages>();
        auto edit = std::make_unique<CPDFeditDlg>();
        if (!edit->Create(CPDFeditDlg::IDD, nullptr))
            return {};
        // Setting the selection from code sends no notification, so the change message a click
        // would cause is sent by hand.
        edit->m_list.SetCurSel(1);
        edit->SendMessage(WM_COMMAND, MAKEWPARAM(CPDFeditDlg::IDC_PAGES, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(edit->m_list.m_hWnd));
        TemplateSample sample;
        sample.shown = edit->m_hWnd;
        // Capturing the pages keeps their files and store entries until the dialog has been closed
        // and deleted.
        sample.owner = std::shared_ptr<CPDFeditDlg>(edit.release(), [pages](CPDFeditDlg* dialog) {
            if (dialog->m_hWnd)
                dialog->DestroyWindow();
            delete dialog;
        });
        return sample;
    }
    default:
        for (const auto& [id, open] : kOpened)
            if (id == templateId)
                return open();
        return {};
    }
}

// The name has to equal that of a registered pane, because the renderer looks the pane up by it
// and then draws the pane's content instead of the template. Two templates share the Quick Palette
// and so give the same picture under two file names. Null leaves the template to
// MakeTemplateSample.
const char16_t* PaneOfTemplate(UINT templateId)
{
    switch (templateId) {
    case CStyleDlg::IDD:
    case CObjectLibraryDlg::IDD: return u"Quick Palette";
    case CPropertColor::IDD: return u"Options";
    default: return nullptr;
    }
}
