/*
 * Runs the dialog around the signature canvas, whose stroke list is the one result that drawing,
 * importing and the stroke buttons all work on. An import traces a bitmap or reads an SVG file,
 * replaces the strokes, and places the new points as fractions of the canvas, so they do not
 * depend on its pixel size. The slider's value reaches the canvas only through ApplySmoothing and
 * is stored in the profile only on OK. The canvas window is made in OnInitDialog, and the
 * importers need its size to place anything.
 */
#include "objects/SignatureDlg.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/svg/Svg.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/TraceVector.h"

#include <vector>

namespace {

using D = CSignatureDlg;

constexpr UINT kEndTrack = 8;
// The longer side of a picture is brought to this many pixels before tracing, so small pictures
// are enlarged as well.
constexpr int kTraceSide = 800;
constexpr int kDefaultRelax = 50;
// The fill plus an inset on either side makes 1 (0.9 + 2 × 0.05), so a picture that fills the
// canvas keeps an even margin. The SVG pair below adds up the same way.
constexpr double kTraceFill = 0.9, kTraceInset = 0.05;
constexpr double kSvgFill = 0.94, kSvgInset = 0.03;

const VsDialogTemplate& SignatureTemplate()
{
    // Built on the first call, so the registration object below can use it while the program's
    // statics are still being set up.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 667, 341, u"Hand Draw Signature or Shapes",
                           u"MS Shell Dlg", 8, {}};
        d.items = {
            VsControl(u"", D::IDC_CANVAS, WC_STATIC, SS_BLACKFRAME, 7, 7, 653, 273),
            VsLText(u"Auto Smoothing", D::IDC_SMOOTHING_HEAD, 7, 283, 198, 12),
            VsControl(u"", D::IDC_SMOOTHING, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 7, 300, 100, 15),
            VsEditText(D::IDC_SMOOTHING_SHOWN, 110, 300, 30, 14, ES_AUTOHSCROLL | ES_READONLY),
            VsPushButton(u"Relax Curves", D::IDC_RELAX_CURVES, 148, 300, 52, 14),
            VsLText(u"Strokes", D::IDC_STROKES_HEAD, 212, 283, 132, 12),
            VsPushButton(u"Erase All", D::IDC_ERASE_ALL, 224, 300, 50, 14),
            VsPushButton(u"Undo Stroke", D::IDC_UNDO_STROKE, 282, 300, 52, 14),
            VsLText(u"Line Tracer", D::IDC_TRACER_HEAD, 355, 283, 169, 12),
            VsPushButton(u"Import", D::IDC_IMPORT, 361, 299, 50, 14),
            VsPushButton(u"Remove Orphans", D::IDC_REMOVE_ORPHANS, 415, 299, 70, 14),
            VsLText(u"<", IDC_STATIC, 489, 301, 8, 8),
            VsEditText(D::IDC_ORPHAN_SIZE, 499, 299, 22, 14, ES_AUTOHSCROLL),
            VsPushButton(u"Blueprint", D::IDC_BLUEPRINT, 361, 320, 51, 14),
            VsLText(u"Animation", D::IDC_ANIMATION_HEAD, 529, 283, 131, 12),
            VsCheckBox(u"Add Writing Animation (Completion)", D::IDC_ANIMATION, 529, 300, 134, 10),
            VsDefPushButton(u"OK", IDOK, 553, 320, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 610, 320, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(SignatureTemplate());

// The drawing area inside the canvas for a picture of that width over
// height: the full width, or the full height when the width would be too tall.
void FitArea(double aspect, int cw, int ch, int& w, int& h)
{
    // On a 600 × 300 canvas a square picture first gets 600 × 600, which is too tall, and so ends
    // as 300 × 300. The aspect is a divisor, so callers must turn away a zero before they get
    // here.
    w = cw;
    h = static_cast<int>(cw / aspect);
    if (h > ch) {
        h = ch;
        w = static_cast<int>(ch * aspect);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CSignatureDlg, CDialogEx)
    ON_BN_CLICKED(D::IDC_ERASE_ALL, &CSignatureDlg::OnEraseAll)
    ON_BN_CLICKED(D::IDC_UNDO_STROKE, &CSignatureDlg::OnUndoStroke)
    ON_BN_CLICKED(D::IDC_REMOVE_ORPHANS, &CSignatureDlg::OnRemoveOrphans)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(D::IDC_IMPORT, &CSignatureDlg::OnImport)
    ON_BN_CLICKED(D::IDC_RELAX_CURVES, &CSignatureDlg::OnRelaxCurves)
    ON_BN_CLICKED(D::IDC_BLUEPRINT, &CSignatureDlg::OnBlueprint)
END_MESSAGE_MAP()

CSignatureDlg::CSignatureDlg(CWnd* parent) : CDialogEx(&SignatureTemplate(), parent)
{
    m_nIDTemplate = IDD;
    // This value lasts only until OnInitDialog, which sets the option to 0 before the controls are
    // filled.
    AddAnimation = static_cast<int>(AfxGetAppProfile().GetProfileInt(u"Settings", u"SignatureAnim", 1));
}

void CSignatureDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IDC_SMOOTHING, SmoothingSlider);
    DDX_Control(dx, IDC_CANVAS, CanvasPlaceholder);
    // Text that does not read as a number makes UpdateData(TRUE) fail, and OnOK then keeps the
    // dialog open.
    DDX_Text(dx, IDC_ORPHAN_SIZE, OrphanSize);
    DDX_Text(dx, IDC_SMOOTHING_SHOWN, SmoothingShown);
    DDX_Control(dx, IDC_SMOOTHING_HEAD, SmoothingHeader);
    DDX_Control(dx, IDC_TRACER_HEAD, TracerHeader);
    DDX_Control(dx, IDC_STROKES_HEAD, StrokesHeader);
    DDX_Control(dx, IDC_ANIMATION, AnimationCheck);
    DDX_Control(dx, IDC_ANIMATION_HEAD, AnimationHeader);
    DDX_Check(dx, IDC_ANIMATION, AddAnimation);
}

BOOL CSignatureDlg::OnInitDialog()
{
    // The writing animation is not offered: the option stays off and hidden.
    AddAnimation = 0;
    // The base class runs the first data exchange, which attaches the control members. The
    // placeholder and the slider cannot be used before this call.
    CDialogEx::OnInitDialog();
    Canvas.CreateOver(this, &CanvasPlaceholder);
    // The range comes before the position because a trackbar holds its position inside its range;
    // a stored value outside 1 to 100 ends at the nearer limit.
    SmoothingSlider.SetRange(1, 100);
    SmoothingSlider.SetPos(static_cast<int>(AfxGetAppProfile().GetProfileInt(u"Settings", u"LineRelax", kDefaultRelax)));
    // Runs after the position is set, since it takes the value from the slider. It also switches
    // drawing on.
    ApplySmoothing();
    AnimationCheck.ShowWindow(SW_HIDE);
    AnimationHeader.ShowWindow(SW_HIDE);
    return TRUE;
}

void CSignatureDlg::ApplySmoothing()
{
    // Reads all the fields first, because the UpdateData(FALSE) at the end writes them all back
    // and would otherwise overwrite an orphan size typed in the meantime.
    UpdateData(TRUE);
    const int p = SmoothingSlider.GetPos();
    // The new value counts for strokes finished from now on and for Relax Curves; strokes already
    // on the canvas keep their shape.
    Canvas.Smoothing = p;
    SmoothingShown = p;
    Canvas.DrawingEnabled = true;
    Canvas.AutoSmooth = true;
    UpdateData(FALSE);
}

void CSignatureDlg::RepaintCanvas()
{
    // The canvas has no window if its creation failed, and then there is nothing to invalidate.
    if (Canvas.GetSafeHwnd())
        Canvas.Invalidate(FALSE);
}

void CSignatureDlg::OnEraseAll()
{
    Canvas.EraseAll();
    RepaintCanvas();
}

void CSignatureDlg::OnUndoStroke()
{
    Canvas.Strokes.UndoStroke();
    RepaintCanvas();
}

void CSignatureDlg::OnRemoveOrphans()
{
    // Fetches the orphan size as it stands in the edit field, since nothing updates the member
    // while the user types.
    UpdateData(TRUE);
    Canvas.Strokes.RemoveOrphans(OrphanSize);
    RepaintCanvas();
}

void CSignatureDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // A trackbar reports through the same message as a scroll bar, so the sender is compared by
    // its address. Waiting for the end of the movement applies the value once and not at every
    // step of a drag.
    if (code == kEndTrack && reinterpret_cast<CWnd*>(bar) == &SmoothingSlider)
        ApplySmoothing();
    CDialogEx::OnHScroll(code, position, bar);
}

void CSignatureDlg::OnRelaxCurves()
{
    Canvas.RelaxCurves();
    RepaintCanvas();
}

void CSignatureDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The position is stored only on this path, so Cancel leaves the earlier setting for the next
    // time the dialog opens.
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"LineRelax", SmoothingSlider.GetPos());
    EndDialog(IDOK);
}

CString CSignatureDlg::AskForPicture(LPCTSTR filter, LPCTSTR defaultText)
{
    CFileDialog dialog(TRUE, nullptr, defaultText, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, this);
    dialog.m_ofn.lpstrTitle = u"Load image file";
    if (CRememberedFolder(AfxGetAppProfile(), u"Document", u"Path2").Ask(dialog) != IDOK) return CString();
    return dialog.GetPathName();
}

void CSignatureDlg::OnImport()
{
    AfxMessageBox(u"This will trace line drawing: dark pen on white background", MB_OK);
    const CString path =
        AskForPicture(u"All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD;*.SVG|"
                      u"SVG line drawing|*.svg||",
                      u"*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd;*.Svg");
    if (!path.IsEmpty())
        ImportFile(path);
}

void CSignatureDlg::ImportFile(const CString& path)
{
    // Only the lower-case extension is read as SVG.
    if (path.GetLength() > 4 && path.Right(3) == u"svg")
        ReadSvg(path);
    else
        TraceBitmap(path);
    // Both importers read the fields before they work, so writing them back here loses nothing the
    // user typed.
    UpdateData(FALSE);
    ApplySmoothing();
}

void CSignatureDlg::TraceBitmap(const CString& path)
{
    UpdateData(TRUE);
    CISImageEx picture;
    if (picture.LoadFile(path) != 0 || picture.IsEmpty())
        return;
    const CSize size = picture.GetSize();
    // The ratio is height over width. A 400 × 200 picture becomes 800 × 400; a 200 × 400 one would
    // be 1600 high, so it is held to 800 and gets width 400.
    const double ratio = double(size.cy) / size.cx;
    int width = kTraceSide, height = static_cast<int>(kTraceSide * ratio);
    if (height > kTraceSide) {
        height = kTraceSide;
        width = static_cast<int>(kTraceSide / ratio);
    }
    // A very long, thin picture can come out with a side of 0 and is refused: 2000 × 1 gives
    // height 0.4, cut to 0. The 24-bit conversion is needed because the loop below reads three
    // bytes a pixel.
    if (width < 1 || height < 1 || picture.Resize(CSize(width, height), 0, false) != 0 || picture.ConvertTo24() != 0)
        return;
    CWaitCursor wait;
    CTraceVector tracer;
    if (!tracer.LoadTracer())
        return;
    tracer.ClearPoints();
    // Dark pen on white: every pixel black or white by its mean.
    std::vector<BYTE> pixels(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // Source rows are RowBytes apart and may carry padding, while the tracer's copy is packed
        // at three bytes a pixel.
        const BYTE* s = picture.GetBits() + size_t(y) * picture.RowBytes();
        BYTE* d = pixels.data() + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x, s += 3, d += 3) {
            // The mean is a whole number and 128 still counts as dark: a channel sum of 386 gives
            // 128 and black, 387 gives 129 and white.
            const BYTE v = (s[0] + s[1] + s[2]) / 3 <= 128 ? 0 : 255;
            d[0] = d[1] = d[2] = v;
        }
    }
    tracer.TraceToPoints(pixels.data(), width, height, 0, 1);
    // The old strokes go only after the picture has loaded and been traced, so an import that
    // stops earlier leaves the drawing as it was.
    Canvas.EraseAll();
    int cw = 0, ch = 0;
    Canvas.GetCanvasSize(cw, ch);
    PlaceTracedPoints(Canvas.Strokes, tracer.points, double(width) / height, cw, ch);
    tracer.ClearPoints();
    RepaintCanvas();
}

void CSignatureDlg::PlaceTracedPoints(CStrokeList& strokes, const std::vector<StrokePoint>& points, double aspect,
                                      int cw, int ch)
{
    // Written as a negated comparison so that an aspect that is not a number is refused along with
    // zero and negative ones.
    if (cw < 1 || ch < 1 || !(aspect > 0))
        return;
    int w = 0, h = 0;
    FitArea(aspect, cw, ch, w, h);
    // On a 600 × 300 canvas a square picture has the area 300 × 300, so sx is 0.45 and sy 0.9. Its
    // far corner (1, 1) lands at (0.5, 0.95): the drawing starts at the top left margin and is not
    // centred.
    const double sx = kTraceFill * w / cw, sy = kTraceFill * h / ch;
    for (const StrokePoint& p : points)
        strokes.AddPoint(sx * p.X + kTraceInset, sy * p.Y + kTraceInset, p.Type);
}

bool CSignatureDlg::PlaceSvgPaths(CStrokeList& strokes, const SvgImage& image, int cw, int ch)
{
    // The casts make a size below one unit count as no size, which also keeps zero out of the
    // divisions below.
    if (static_cast<int>(image.width) == 0 || static_cast<int>(image.height) == 0 || cw < 1 || ch < 1)
        return false;
    const double W = image.width, H = image.height;
    int w = 0, h = 0;
    FitArea(W / H, cw, ch, w, h);
    // Turns SVG units into canvas fractions. A 200 × 100 drawing on a 600 × 300 canvas has sx =
    // 600 / 200 × 0.94 / 600 = 0.0047, so x = 200 lands at 0.94 + 0.03 = 0.97.
    const double sx = w / W * kSvgFill / cw, sy = h / H * kSvgFill / ch;
    auto add = [&](const SvgPoint& p, BYTE kind) { strokes.AddPoint(sx * p.x + kSvgInset, sy * p.y + kSvgInset, kind); };
    for (const SvgShape& shape : image.shapes) {
        for (const SvgPath& path : shape.paths) {
            if (path.points.size() < 2)
                continue;
            add(path.points[0], STROKE_START);
            // After the start, the points come in threes, two controls and an end. Seven points
            // make two cubics, and one or two left over at the end are dropped.
            for (size_t i = 1; i + 2 < path.points.size(); i += 3) {
                add(path.points[i], STROKE_CUBIC);
                add(path.points[i + 1], STROKE_CUBIC);
                add(path.points[i + 2], STROKE_CUBIC);
            }
        }
    }
    return true;
}

void CSignatureDlg::ReadSvg(const CString& path)
{
    UpdateData(TRUE);
    SvgImage* image = SvgParseFile(path, "px", 96.0f);
    int cw = 0, ch = 0;
    Canvas.GetCanvasSize(cw, ch);
    // The size is tested before the canvas is erased, so a file that cannot be read costs the user
    // no strokes. The parsed image belongs to this method and is released on both ways out.
    if (!image || static_cast<int>(image->width) == 0 || static_cast<int>(image->height) == 0) {
        SvgDelete(image);
        AfxMessageBox(u"Error reading svg", MB_OK);
        return;
    }
    Canvas.EraseAll();
    PlaceSvgPaths(Canvas.Strokes, *image, cw, ch);
    SvgDelete(image);
    RepaintCanvas();
}

void CSignatureDlg::OnBlueprint()
{
    AfxMessageBox(u"Blueprint is only a visual aid when drawing manually. It will not be traced.", MB_OK);
    const CString path = AskForPicture(u"All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD;*.GIF||",
                                       u"*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd;*.gif");
    if (path.IsEmpty())
        return;
    CISImageEx picture;
    if (picture.LoadFile(path) != 0 || picture.IsEmpty())
        return;
    // The canvas scales and tints a copy of its own and repaints itself, so the local picture may
    // go when this method returns.
    Canvas.SetBlueprint(picture);
    UpdateData(FALSE);
}
