// CVistrelView: small services of the package, clone, library and print
// commands: the compacted preview of a package or clone picture, new clone
// numbers, the package editor's activation and its Update && Close, the
// 50 x 50 library thumbnails, the frame file's copy into the per-user cache,
// and the screen bitmaps printing uses. None of them keeps state.

#include "view/VistrelView.h"

#include "animation/UserDiffData.h"
#include "document/DocumentRegistry.h"
#include "document/ObjectLinks.h"
#include "document/ObjectThumbnail.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Random.h"
#include "platform/gdi/GdiApi.h"
#include "platform/imaging/KitDraw.h"
#include "platform/windowing/FrameWnd.h"
#include "raster/ISImageEx.h"
#include "raster/TwoPassData.h"
#include "raster/TwoPassScale.h"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::filesystem::path FsPath(const CString& path) { return std::filesystem::path(path.ToUtf8()); }

// The file-name part of a path with either separator.
CString BareName(const CString& path)
{
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return slash < 0 ? path : path.Mid(slash + 1);
}

}  // namespace

void CVistrelView::CompactPackage(CDrawObject* object)
{
    if (!object || (!object->IsPackage() && CloneOfNumber(*object) <= 0))
        return;
    const int w = object->GetOuterWidth() / 5, h = object->GetOuterHeight() / 5;
    if (w < 1 || h < 1 || object->Bitmap.IsEmpty())
        return;
    CDIBSection small;
    small.Create(w, h);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(object->Bitmap.GetBits(), UINT(object->Bitmap.GetWidth()),
                                                           UINT(object->Bitmap.GetHeight()), small.GetBits(), UINT(w),
                                                           UINT(h));
    BYTE* p = small.GetBits();
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i, p += 4) {
        const int grey = (p[0] + p[1] + p[2]) / 3;
        p[0] = 255;
        p[1] = 255;
        p[2] = BYTE(grey / 2 + 127);
    }
    object->Bitmap.CopyFrom(&small);
    object->BitmapWidth = w;
    object->BitmapHeight = h;
    object->Render();
    InvalidateObject(object);
}

int CVistrelView::NewCloneNumber()
{
    const CVistrelDoc* doc = GetDocument();
    VsSrand(static_cast<unsigned>(time(nullptr)));
    VsRand();
    VsRand();
    int n = 0;
    do {
        n = static_cast<int>(VsRand() * 1.14154824 * 100.0);
    } while (n == 0 || (doc && doc->CloneNumberExists(n)));
    return n;
}

bool CVistrelView::ActivatePackageEditor(CDrawObject* object)
{
    const CVistrelDoc* doc = GetDocument();
    if (!doc || !object || object->ObjectId.IsEmpty())
        return false;
    // The editors name their parent by registry id and object id: an
    // address used again by another document or object never matches.
    CFrameWnd* found = nullptr;
    CDocumentRegistry::ForEach([&](CVistrelDoc* editor) {
        if (found || !editor->PackageEditing || editor->ParentDocumentId != doc->GetRegistryId() ||
            editor->ParentObjectId != object->ObjectId)
            return;
        POSITION position = editor->GetFirstViewPosition();
        CView* first = position ? editor->GetNextView(position) : nullptr;
        if (first)
            found = first->GetParentFrame();
    });
    if (!found)
        return false;
    found->ActivateFrame(SW_SHOWNORMAL);
    return true;
}

void CVistrelView::UpdatePackageInParent()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->UpdateParentPackage();
    // The command came through the frame that closes with the document: it
    // closes once the command's message has been handled.
    CloseFromRuler();
}

void CVistrelView::SaveObjectThumbnail(CDrawObject* object, const CString& path, BOOL checkerboard)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (const UINT error = SaveObjectThumbnailFile(*doc, object, path, checkerboard != FALSE))
        AfxMessageBox(CISImageEx::GetErrorText(error), MB_OK);
}

void CVistrelView::SaveObjectsThumbnail(const std::vector<CDrawObject*>& objects, const CString& path)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (const UINT error = SaveObjectsThumbnailFile(*doc, selectedObjects, objects, path))
        AfxMessageBox(CISImageEx::GetErrorText(error), MB_OK);
}

void CVistrelView::CopyFbfToCache(CDrawObject* object)
{
    if (!object || object->sTextureName.IsEmpty())
        return;
    const CString source = object->sTextureName;
    const CString name = BareName(source);
    if (name == source)
        return;
    CUserDiffData cache(u"Vistrel5", u"FBFcache");
    cache.CreateUserFolder();
    CString target = cache.GetUserFilePath(name);
    if (target.IsEmpty())
        return;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(FsPath(source), error);
    if (error)
        return;
    if (FileExists(target)) {
        std::error_code other;
        const uintmax_t cached = std::filesystem::file_size(FsPath(target), other);
        if (!other && cached == size && size != 0) {
            object->sTextureName = name;
            return;
        }
        // Another file of that name is in the cache (perhaps another
        // object's animation): the copy takes the first free name beside it.
        const int dot = target.ReverseFind(u'.');
        const CString stem = dot > target.ReverseFind(u'/') ? target.Left(dot) : target;
        target = stem + u"_copy.fbf";
        for (int n = 2; FileExists(target); ++n) {
            CString numbered;
            numbered.Format(u"%s_copy%d.fbf", static_cast<LPCTSTR>(stem), n);
            target = numbered;
        }
    }
    std::filesystem::copy_file(FsPath(source), FsPath(target), error);
    if (FileExists(target))
        object->sTextureName = BareName(target);
}

BOOL CVistrelView::RenderDrawingToBitmap(CBitmap& bitmap)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    CDIBSection image;
    doc->RenderToBitmap(image, FALSE, 0xFFFFFF);
    if (image.IsEmpty())
        return FALSE;
    const int width = image.GetWidth(), height = image.GetHeight();
    std::vector<BYTE> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const BYTE* s = image.GetBits() + size_t(height - 1 - y) * size_t(width) * 4;
        BYTE* d = rgb.data() + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, s += 4, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return RgbToBitmap(rgb.data(), width, height, bitmap);
}

BOOL CVistrelView::RgbToBitmap(const BYTE* rgb, int width, int height, CBitmap& bitmap)
{
    if (!rgb || width < 1 || height < 1)
        return FALSE;
    HDC screen = ::GetDC(nullptr);
    HBITMAP made = _is6_RGBToHBITMAP(rgb, UINT(width), UINT(height), UINT(width) * 3, 0, screen);
    ::ReleaseDC(nullptr, screen);
    if (!made)
        return FALSE;
    bitmap.DeleteObject();
    bitmap.Attach(made);
    return TRUE;
}
