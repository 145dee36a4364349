#include "tools/pictures/TemplateSamples.h"

#include "animation/RecordDlg.h"
#include "animation/RecordToolBar.h"
#include "app/AboutDlg.h"
#include "app/ColorPickDlg.h"
#include "controls/ColorWheelDlg.h"
#include "controls/SliderControl.h"
#include "exchange/DisplayDlg.h"
#include "library/ObjectLibraryDlg.h"
#include "library/StyleDlg.h"

#include <vector>

namespace {

template <typename T>
TemplateSample Keep(std::unique_ptr<T> window)
{
    TemplateSample sample;
    sample.shown = window->m_hWnd;
    sample.owner = std::shared_ptr<T>(std::move(window));
    return sample;
}

// A picture for the preview: a sunset gradient behind a disc that fades out.
std::vector<BYTE> SamplePicture(int width, int height)
{
    std::vector<BYTE> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rgba[(size_t(y) * width + x) * 4];
            const int dx = x - width / 2, dy = y - height / 2;
            const bool disc = dx * dx + dy * dy < (height / 3) * (height / 3);
            p[0] = BYTE(disc ? 250 : 40 + 200 * y / height);
            p[1] = BYTE(disc ? 210 : 60 + 80 * x / width);
            p[2] = BYTE(disc ? 60 : 160 - 100 * y / height);
            p[3] = BYTE(x < width / 8 ? 255 * x / (width / 8) : 255);
        }
    }
    return rgba;
}

}  // namespace

TemplateSample MakeTemplateSample(UINT templateId, CWnd* host)
{
    switch (templateId) {
    case CColorWheelDlg::IDD: {
        auto wheel = std::make_unique<CColorWheelDlg>();
        if (!wheel->Create(nullptr))
            return {};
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
        button->m_nPercent = 40;
        if (!button->Create(CRect(0, 0, 60, 20), host, 1))
            return {};
        auto* popup = new CSliderDlg(button.get());
        if (!popup->Create(CSliderDlg::IDD, nullptr))
            return {};
        TemplateSample sample;
        sample.shown = popup->m_hWnd;
        sample.owner = std::shared_ptr<void>(button.get(), [button, shown = sample.shown](void*) {
            ::DestroyWindow(shown);
            button->DestroyWindow();
        });
        return sample;
    }
    case CSliderEmbDlg::IDD: {
        auto slider = std::make_unique<CSliderEmbDlg>();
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
        const std::vector<BYTE> picture = SamplePicture(client.Width() * 3 / 4, client.Height() * 3 / 4);
        display->SetImageRGBA(picture.data(), client.Width() * 3 / 4, client.Height() * 3 / 4);
        return Keep(std::move(display));
    }
    case CRecordDlg::IDD:
    case CRecordToolBar::IDD: {
        auto recorder = std::make_unique<CRecordDlg>();
        if (!recorder->Create(nullptr))
            return {};
        TemplateSample sample;
        sample.shown = templateId == CRecordDlg::IDD ? recorder->m_hWnd
                       : recorder->GetToolBar()      ? recorder->GetToolBar()->m_hWnd
                                                     : nullptr;
        sample.owner = std::shared_ptr<CRecordDlg>(std::move(recorder));
        return sample;
    }
    default:
        return {};
    }
}

const char16_t* PaneOfTemplate(UINT templateId)
{
    switch (templateId) {
    case CStyleDlg::IDD:
    case CObjectLibraryDlg::IDD: return u"Quick Palette";
    default: return nullptr;
    }
}
