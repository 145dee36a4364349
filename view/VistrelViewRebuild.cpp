// CVistrelView: the first refresh after the view opened (timer 10). A
// project saved in the compact form carries its package objects as small
// previews; they are built again from their data, linked clones take the
// rebuilt pictures, and the project is saved again so this happens once.
// Then the production notes show when the project asks for them.

#include "view/VistrelView.h"

#include "document/ObjectLinks.h"
#include "document/VistrelDoc.h"
#include "platform/windowing/PumpDialogMessages.h"
#include "view/PackBuildDlg.h"

#include <memory>
#include <vector>

namespace {

// "Compact Package" leaves a fifth of the object's size.
constexpr int kCompactDivisor = 5;

bool IsCompacted(const CDrawObject& object)
{
    return object.RenderedImage.GetWidth() == object.GetOuterWidth() / kCompactDivisor &&
           object.RenderedImage.GetHeight() == object.GetOuterHeight() / kCompactDivisor;
}

}  // namespace

void CVistrelView::OnFirstRefresh()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc) return;
    if (!doc->Objects.empty()) {
        std::unique_ptr<CPackBuildDlg> progress;
        CWnd* owner = m_hWnd ? GetTopLevelParent() : nullptr;
        bool clonesSeen = false;
        int rebuilt = 0;
        // The list does not change while packages are rebuilt: pointers first.
        std::vector<CDrawObject*> objects;
        for (const auto& object : doc->Objects) objects.push_back(object.get());
        for (CDrawObject* object : objects) {
            clonesSeen |= CloneOfNumber(*object) >= 1;
            if (!object->IsPackage() || !IsCompacted(*object)) continue;
            if (!progress) {
                progress = std::make_unique<CPackBuildDlg>();
                progress->Create(this);
                progress->ShowWindow(SW_SHOW);
                progress->SetPackageNumber(1);
                if (owner) owner->EnableWindow(FALSE);
                PumpDialogMessages(progress.get());
            }
            if (!doc->RebuildPackageImage(object, &progress->m_wndBar)) break;
            progress->SetPackageNumber(++rebuilt);
            if (m_hWnd) Invalidate(TRUE);
            PumpDialogMessages(progress.get());
        }
        if (clonesSeen) {
            for (CDrawObject* clone : objects) {
                if (CloneOfNumber(*clone) < 1 || !IsCompacted(*clone)) continue;
                CDrawObject* source = doc->FindObjectByCloneNumber(CloneOfNumber(*clone));
                if (!source || source == clone) {
                    CloneOfNumber(*clone) = 0;
                    continue;
                }
                if (source->Bitmap.IsEmpty()) continue;
                TakeSourceBitmap(*clone, *source);
                if (m_hWnd) Invalidate(TRUE);
                PumpDialogMessages(progress.get());
            }
        }
        // Only a writable project is rewritten; anything else keeps its file.
        if (rebuilt > 0) doc->SaveInPlace();
        if (progress) {
            if (owner) {
                owner->EnableWindow(TRUE);
                owner->SetActiveWindow();
            }
            progress->DestroyWindow();
        }
    }
    doc->ShowNotesIfRequested();
}
