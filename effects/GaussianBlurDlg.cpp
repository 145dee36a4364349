/*
 * Drives a three-slider dialog that blurs or sharpens a bitmap of four bytes per pixel, reading an
 * untouched source and writing a separate destination. OnInitDialog loads the settings of the
 * current mode, places the sliders and shows a first preview. OnHScroll turns slider positions
 * into the amount, radius and threshold members, and Preview hands these to ApplyFilter when a
 * slider is released. OnOK stores the same members for the next time. The opener has to set the
 * mode, buffers and size before the dialog starts, because the first preview already uses them.
 */
#include "effects/GaussianBlurDlg.h"

#include "effects/EffectDialogServices.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using D = CGaussianBlurDlg;

// The template is built on the first call, so the registration below gets a finished one during
// start-up and the constructor later shares the same object.
const VsDialogTemplate& BlurTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 186, 118, u"Gaussian Blur", nullptr, 0, {}};
        const DWORD slider = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
        d.items = {
            VsLText(u"Radius", IDC_STATIC, 7, 5, 100, 8),
            VsControl(u"", D::IDC_RADIUS, TRACKBAR_CLASS, slider, 7, 15, 173, 14),
            VsLText(u"Amount", IDC_STATIC, 7, 33, 100, 8),
            VsControl(u"", D::IDC_AMOUNT, TRACKBAR_CLASS, slider, 7, 43, 173, 14),
            VsLText(u"Threshold", IDC_STATIC, 7, 61, 100, 8),
            VsControl(u"", D::IDC_THRESHOLD, TRACKBAR_CLASS, slider, 7, 71, 173, 14),
            VsDefPushButton(u"OK", IDOK, 75, 97, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 129, 97, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(BlurTemplate());

// A profile value held to its slider's range: a damaged profile must not ask
// for a kernel of any width.
int ProfileValue(const char16_t* section, const char16_t* key, int fallback, int low, int high)
{
    const int value = static_cast<int>(AfxGetAppProfile().GetProfileInt(section, key, fallback));
    return std::clamp(value, low, high);
}

inline BYTE Clamp255Trunc(float v)
{
    return BYTE(v <= 0 ? 0 : v >= 255 ? 255 : int(v));
}

}  // namespace

BEGIN_MESSAGE_MAP(CGaussianBlurDlg, CDialog)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CGaussianBlurDlg::CGaussianBlurDlg(CWnd* parent) : CDialog(&BlurTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

const char16_t* CGaussianBlurDlg::Section(int mode)
{
    return mode == MODE_UNSHARP ? u"GausSh" : u"GausBl";
}

// Blurs horizontally into a temporary buffer, then vertically from it, mixing each finished value
// with the source pixel in the second pass. It keeps no state, and source and dest must not
// overlap.
void CGaussianBlurDlg::ApplyFilter(int mode, const BYTE* source, BYTE* dest, int width, int height, double radius,
                                   double amount, int threshold)
{
    if (!source || !dest || width <= 0 || height <= 0)
        return;
    CWaitCursor wait;
    const size_t pixels = size_t(width) * size_t(height);
    // The copy supplies what the loops below never write: the fourth byte of each pixel and, in
    // blur mode, channels below the threshold. It is also the whole result for a radius of 0.
    std::memcpy(dest, source, pixels * 4);
    // In blur mode an amount above 1 would overshoot the blurred value, and the plain byte
    // conversion there could wrap.
    amount = std::min(amount, mode == MODE_UNSHARP ? 2.0 : 1.0);
    if (!(radius > 0))
        return;
    const double sigma = radius + 0.5;
    // The kernel reaches h pixels to each side: radius 1 gives sigma 1.5, h 6 and 13 taps; radius
    // 10 gives sigma 10.5, h 24 and 49 taps.
    const int h = int((sigma + 1.5) * 2);
    std::vector<float> weights(size_t(2 * h + 1));
    double sum = 0;
    for (int i = 0; i <= 2 * h; ++i) {
        const double x = (i - h) / sigma;
        weights[size_t(i)] = float(std::exp(-0.5 * x * x));
        sum += weights[size_t(i)];
    }
    // Scales the weights to a sum of about 1, so the cut-off tails do not darken the picture.
    for (float& w : weights)
        w = float(w / sum);

    // Both passes add the taps in the same order for every pixel, over all
    // four bytes of a row at once: the loops run straight through memory and
    // vectorise, and the three colour sums are the per-pixel ones exactly
    // (the fourth is worked out and dropped).
    const size_t rowBytes = size_t(width) * 4;
    std::vector<BYTE> temp(pixels * 4);
    CWorkerPool& pool = CWorkerPool::Shared();
    // One row costs its bytes times the number of taps, so wider kernels are accounted for when
    // the band size is chosen.
    const size_t band = CWorkerPool::RowsPerBand(rowBytes * size_t(2 * h + 1));
    pool.ForBands(size_t(height), band, [&](size_t first, size_t last) {
        // The row with h pixels of its edge repeated on either side.
        std::vector<BYTE> padded((size_t(width) + 2 * size_t(h)) * 4);
        std::vector<float> acc(rowBytes);
        for (size_t y = first; y < last; ++y) {
            const BYTE* row = source + y * rowBytes;
            for (int x = -h; x < width + h; ++x)
                std::memcpy(&padded[size_t(x + h) * 4], row + size_t(std::clamp(x, 0, width - 1)) * 4, 4);
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int i = 0; i <= 2 * h; ++i) {
                // Tap i reads i - h pixels away from the target. Thanks to the padding, index 0 of
                // this pointer is already the right sample for pixel 0 and the inner loop needs no
                // clamping.
                const BYTE* p = &padded[size_t(i) * 4];
                const float w = weights[size_t(i)];
                for (size_t k = 0; k < rowBytes; ++k)
                    acc[k] += w * p[k];
            }
            BYTE* out = temp.data() + y * rowBytes;
            for (size_t k = 0; k < rowBytes; ++k)
                out[k] = Clamp255Trunc(acc[k]);
        }
    });
    // Near a band's edges this pass reads rows of temp written by other bands, so the horizontal
    // pass has to be complete before it starts.
    pool.ForBands(size_t(height), band, [&](size_t first, size_t last) {
        std::vector<float> acc(rowBytes);
        for (size_t y = first; y < last; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int i = 0; i <= 2 * h; ++i) {
                // Rows beyond the picture repeat its first or last row, matching the side padding
                // of the first pass.
                const int yy = std::clamp(int(y) + i - h, 0, height - 1);
                const BYTE* row = temp.data() + size_t(yy) * rowBytes;
                const float w = weights[size_t(i)];
                for (size_t k = 0; k < rowBytes; ++k)
                    acc[k] += w * row[k];
            }
            const BYTE* src = source + y * rowBytes;
            BYTE* out = dest + y * rowBytes;
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const size_t k = size_t(x) * 4 + c;
                    const int b = Clamp255Trunc(acc[k]);
                    const int s = src[k];
                    if (mode == MODE_UNSHARP) {
                        int diff = s - b;
                        // Compares twice the difference with the threshold: source 120 and blur
                        // 100 give 40, so a threshold of 50 leaves 120 alone, while a threshold of
                        // 40 with amount 1.5 gives 150.
                        if (std::abs(2 * diff) < threshold)
                            diff = 0;
                        const double v = s + amount * diff;
                        out[k] = BYTE(v <= 0 ? 0 : v >= 255 ? 255 : int(v));
                    } else if (s >= threshold) {
                        // With source 200, blur 100 and amount 0.25 this gives 175. An amount
                        // within 0..1 stays between two bytes, so no clamp is needed.
                        out[k] = BYTE(int(s * (1 - amount) + b * amount));
                    }
                }
            }
        }
    });
}

void CGaussianBlurDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_THRESHOLD, m_thresholdSlider);
    DDX_Control(dx, IDC_AMOUNT, m_amountSlider);
    DDX_Control(dx, IDC_RADIUS, m_radiusSlider);
}

BOOL CGaussianBlurDlg::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, which attaches the slider members
    // used below.
    CDialog::OnInitDialog();
    SetWindowText(m_mode == MODE_UNSHARP ? u"Gaussian Sharpen (Unsharp Mask)" : u"Gaussian Blur");
    const char16_t* section = Section(m_mode);
    // Slider steps per amount of 1.0: the full 255 means 1.0 when blurring and about 1.99 when
    // sharpening. The stored hundredths are therefore limited to 101 or 200.
    const int amountScale = m_mode == MODE_UNSHARP ? 128 : 255;
    m_threshold = ProfileValue(section, u"Tresh", 0, 0, 255);
    // Amounts past what the slider can show are held to its end.
    m_amount = ProfileValue(section, u"Amount", 100, 0, 100 * 255 / amountScale + 1) / 100.0;
    m_radius = ProfileValue(section, u"Radius", 100, 0, 1000) / 100.0;

    m_thresholdSlider.m_nMin = 0;
    m_thresholdSlider.m_nMax = 255;
    m_thresholdSlider.SetPos(m_threshold);
    m_amountSlider.m_nMin = 0;
    m_amountSlider.m_nMax = 255;
    m_amountSlider.m_dValueScale = amountScale;
    // The limit is needed at the upper end: a stored 200 in sharpen mode would give position 256.
    m_amountSlider.SetPos(std::min(255, int(m_amount * amountScale)));
    m_radiusSlider.m_nMin = 0;
    m_radiusSlider.m_nMax = 100;
    m_radiusSlider.m_dValueScale = 10;
    m_radiusSlider.SetPos(int(m_radius * 10));
    for (CSliderEx* s : {&m_thresholdSlider, &m_amountSlider, &m_radiusSlider})
        s->m_bShowValue = true;
    Preview();
    return TRUE;
}

void CGaussianBlurDlg::Preview()
{
    if (!m_pDest || !m_pSource)
        return;
    ApplyFilter(m_mode, m_pSource, m_pDest, m_width, m_height, m_radius, m_amount, m_threshold);
    if (m_pView)
        m_pView->RerenderCurrentObject();
}

void CGaussianBlurDlg::OnHScroll(UINT code, UINT, CScrollBar*)
{
    m_threshold = m_thresholdSlider.m_nPos;
    // The factor is 1/128, the inverse of the scale used in OnInitDialog; the two must change
    // together.
    m_amount = m_mode == MODE_UNSHARP ? m_amountSlider.m_nPos * 0.0078125 : m_amountSlider.m_nPos / 255.0;
    m_radius = m_radiusSlider.m_nPos / 10.0;
    // The members follow each scroll message, but the filter runs over the whole bitmap and so
    // waits for the release.
    if (code == SB_ENDSCROLL)
        Preview();
    Default();
}

void CGaussianBlurDlg::OnOK()
{
    // Amount and radius are stored as truncated hundredths under the keys OnInitDialog reads, so
    // the spelling "Tresh" must match there. A blur position of 200 is stored as 78 and comes back
    // as 198.
    const char16_t* section = Section(m_mode);
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(section, u"Tresh", m_threshold);
    profile.WriteProfileInt(section, u"Amount", int(m_amount * 100));
    profile.WriteProfileInt(section, u"Radius", int(m_radius * 100));
    CDialog::OnOK();
}
