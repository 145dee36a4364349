// The operations on the drawing's object list: creating, removing, hit
// testing, restacking, forming and dissolving groups. The head of Objects is
// drawn first (bottom), the tail last (top).

#include "document/VistrelDoc.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectLinks.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the ordered list that decides which object covers which, and answers what lies under a
// point. Objects owns its entries through unique_ptr, so a raw pointer handed to a caller stays
// valid through any restacking here but not past RemoveObject. Restacking turns such a pointer
// into a position with IndexOf and gives up when the result is negative. BringForward,
// SendBackward and MoveObjectBehind change the order first, then save the undo state and rerender.
// Groups look their members up by name, so PruneGroups runs before a group is formed or dissolved.
bool IsLens(const CDrawObject& object) { return object.DropType >= EFF_MAGNIF; }

// Within the circle inscribed in the rectangle (integer halves).
bool InInscribedCircle(const CRect& rect, CPoint point)
{
    const int cx = rect.left + rect.Width() / 2;
    const int cy = rect.top + rect.Height() / 2;
    // The shorter half-side is the radius. A rectangle from (0,0) to (101,60) gives centre (50,30)
    // and radius 30: point (71,51) is inside, as 441 + 441 = 882 is at most 900, while (72,52)
    // gives 968 and is outside.
    const int radius = std::min(rect.Width() / 2, rect.Height() / 2);
    // The distances are 64-bit so that their squares cannot overflow an int on a large rectangle.
    const long long dx = point.x - cx, dy = point.y - cy;
    return dx * dx + dy * dy <= static_cast<long long>(radius) * radius;
}

} // namespace

// ---------------------------------------------------------------- creating and removing

void CVistrelDoc::ApplyObjectDefaults(CDrawObject* object) const
{
    if (!object) return;
    const CDefaultPaintStyle& s = DefaultPaintStyle;
    // One default switch turns both fill and pen on or off; a new object never starts with just
    // one of them.
    object->NPR_Fill_on = s.DefaultPaintMode ? 1 : 0;
    object->NPR_Pen_on = s.DefaultPaintMode ? 1 : 0;
    object->NPRPen = s.DefaultBrushName;
    object->NPRPaper = s.DefaultPaperName;
    object->NPRPenStrength = s.DefaultPaintFloat1;
    object->NPRFillStrength = s.DefaultPaintFloat2;
    object->NPRPenSize = s.DefaultPaintFloat3;
    object->NPRPaperMode = s.DefaultPaintInt1;
    object->NPRShakeTexture = s.DefaultPaintInt2;
    object->NPRShakeShadow = s.DefaultPaintInt3;
    object->NPRShadowPaint = s.DefaultPaintInt4;
    object->NPRUsePaperShadow = s.DefaultPaintInt5;
    object->NPRPenColor = static_cast<COLORREF>(s.DefaultPaintPair1[0]);
    object->UseFColor = s.DefaultPaintPair1[1];
    object->NPRTextOn = s.DefaultPaintPair2[0];
    object->NPROverlapEnds = s.DefaultPaintPair2[1];
    object->NPRShakeCoef = s.DefaultPaintInt6;
    object->NPRBlurTexture = s.DefaultPaintInt7;
    object->NPRSpare = s.DefaultPaintInt8;
    object->m_NPRUseLayertransp = s.DefaultPaintInt9;
    object->NPRChangeWithSize = s.DefaultPaintInt10;
    object->NPRMultistage = s.DefaultPaintInt11;
    object->NPRMultiStageCoef = s.DefaultPaintInt12;
}

CDrawObject* CVistrelDoc::AddNewObject()
{
    // The list owns the object; the returned pointer is a borrowed one and must not be deleted by
    // the caller.
    auto object = std::make_unique<CDrawObject>();
    ApplyObjectDefaults(object.get());
    Objects.push_back(std::move(object));
    return Objects.back().get();
}

CDrawObject* CVistrelDoc::InsertNewObject()
{
    // A top-most Lens Flare stays on top: it lights everything below it.
    if (Objects.empty() || Objects.back()->DropType != EFF_LENSFLARE) return AddNewObject();
    // Inserting before the last entry turns [A, flare] into [A, new, flare]. Only a flare at the
    // very top is treated so; one lower in the list gets new objects above it as usual.
    auto object = std::make_unique<CDrawObject>();
    ApplyObjectDefaults(object.get());
    return Objects.insert(Objects.end() - 1, std::move(object))->get();
}

CRect CVistrelDoc::RemoveObject(CDrawObject* object)
{
    const int index = IndexOf(object);
    if (index < 0) return CRect(0, 0, 0, 0);
    // Erasing destroys the object, so the area it covered has to be read first. The caller gets
    // that area back, or an empty rectangle when the object is not on the list, and must drop its
    // pointer afterwards.
    const CRect covered = object->GetFullBoundRectFrom(object->GetRedrawRect());
    Objects.erase(Objects.begin() + index);
    return covered;
}

// ---------------------------------------------------------------- hit tests

CDrawObject* CVistrelDoc::HitTestObjects(CPoint point, BOOL byRectangle, BOOL showHint)
{
    // The walk goes from bottom to top and each hit overwrites the one before, so the top-most hit
    // wins. That is why the loop never stops early.
    CDrawObject* candidate = nullptr;
    for (const auto& each : Objects) {
        CDrawObject* object = each.get();
        const CRect redraw = object->GetRedrawRect();
        if (!redraw.PtInRect(point) || object->Hidden) continue;
        // Rectangle mode ignores transparency and records locked and unselectable objects too; the
        // check after the loop turns those into no hit instead of falling through to an object
        // below.
        if (byRectangle) {
            candidate = object;
            continue;
        }
        if (object->Unselectable) continue;
        if (object->GetSubpictureNumber() > 0 && !ShowSubpictures) continue;
        // An unlocked X-ray object is hit anywhere in its redraw rectangle, without asking whether
        // its pixels are transparent there.
        if (object->DropType == EFF_XRAY && !object->Lock) {
            candidate = object;
            continue;
        }
        if (!object->IsTransparentAt(point)) {
            // A locked object shields what lies below it: it clears the candidate found so far,
            // yet an unlocked object higher up can still be hit. The next branch does the same
            // where the locked object is transparent.
            candidate = object->Lock ? nullptr : object;
        } else if (object->Lock) {
            candidate = nullptr;
        } else if (IsLens(*object)) {
            if (InInscribedCircle(redraw, point)) candidate = object;
        } else if (object->FBFID != 0) {
            candidate = object;
        } else if (showHint) {
            // Reached when the point falls in an ordinary object's rectangle but on a transparent
            // spot. The hint appears even if another object ends up being hit.
            GetDocumentServices().shell->SetStatusText(u"Ctrl - to select object by bounding rectangle.");
        }
    }
    if (candidate && (candidate->Lock || candidate->Unselectable)) return nullptr;
    return candidate;
}

CGroup* CVistrelDoc::HitTestGroup(CPoint point) const
{
    // Groups are tested by their bounds, not by their members' pixels. Where bounds overlap, the
    // group latest in the list wins, and GroupSelection appends new ones at the end.
    CGroup* hit = nullptr;
    for (const auto& group : Groups) {
        if (group->Bounds.PtInRect(point)) hit = group.get();
    }
    return hit;
}

CDrawObject* CVistrelDoc::FindObjectByCloneNumber(int number) const
{
    // Returns the lowest match in the stack. UnlinkClones resets numbers to 0, so a search for 0
    // finds any object without a clone number.
    for (const auto& object : Objects) {
        if (CloneNumber(*object) == number) return object.get();
    }
    return nullptr;
}

bool CVistrelDoc::CloneNumberExists(int number) const { return FindObjectByCloneNumber(number) != nullptr; }

bool CVistrelDoc::CloneOfNumberExists(int number) const
{
    return std::any_of(Objects.begin(), Objects.end(),
                       [number](const auto& object) { return CloneOfNumber(*object) == number; });
}

void CVistrelDoc::UnlinkClones(int number)
{
    // Clears both ends of the link, the copies that refer to the number and the object that
    // carries it, so neither keeps a dangling reference.
    for (const auto& object : Objects) {
        if (CloneOfNumber(*object) == number) CloneOfNumber(*object) = 0;
        if (CloneNumber(*object) == number) CloneNumber(*object) = 0;
    }
}

// ---------------------------------------------------------------- restacking

void CVistrelDoc::BringForward(CDrawObject* object)
{
    const int index = IndexOf(object);
    // The top object cannot rise, and returning here avoids saving an undo state for a move that
    // changes nothing.
    if (index < 0 || size_t(index) + 1 >= Objects.size()) return;
    std::swap(Objects[size_t(index)], Objects[size_t(index) + 1]);
    SaveUndoState(UNDO_DRAWING);
    RerenderPushBackObjects();
}

void CVistrelDoc::SendBackward(CDrawObject* object)
{
    const int index = IndexOf(object);
    if (index < 1) return;
    std::swap(Objects[size_t(index)], Objects[size_t(index) - 1]);
    SaveUndoState(UNDO_DRAWING);
    RerenderPushBackObjects();
}

void CVistrelDoc::BringSelectionForward(const std::vector<CDrawObject*>& objects)
{
    // Top-most first, so that neighbouring selected objects keep their order.
    std::vector<CDrawObject*> moving;
    for (auto it = Objects.rbegin(); it != Objects.rend(); ++it) {
        if (std::find(objects.begin(), objects.end(), it->get()) != objects.end()) moving.push_back(it->get());
    }
    // An object held back by a selected object above it that could not move
    // stays too, or it would pass that neighbour.
    std::vector<CDrawObject*> stayed;
    // With [A, B, C, D] and B and C selected, C passes D first, giving [A, B, D, C], then B passes
    // D, giving [A, D, B, C]. With C and D selected, D is already on top and C is held back by it,
    // so the order stays.
    for (CDrawObject* object : moving) {
        const size_t above = size_t(IndexOf(object)) + 1;
        if (above >= Objects.size() ||
            std::find(stayed.begin(), stayed.end(), Objects[above].get()) != stayed.end()) {
            stayed.push_back(object);
            continue;
        }
        BringForward(object);
    }
}

void CVistrelDoc::MoveObjectBehind(CDrawObject* object, CDrawObject* target)
{
    const int from = IndexOf(object);
    const int to = IndexOf(target);
    if (from < 0 || to < 0 || from == to) return;
    std::unique_ptr<CDrawObject> moved = std::move(Objects[size_t(from)]);
    Objects.erase(Objects.begin() + from);
    // The target is looked up again because the erase shifts it down when the object came from
    // below. Moving A behind C in [A, B, C] leaves [B, C], where C is now at 1, and gives [B, A,
    // C]; the old index 2 would put A on top.
    Objects.insert(Objects.begin() + IndexOf(target), std::move(moved));
    SaveUndoState(UNDO_DRAWING);
    RerenderPushBackObjects();
}

void CVistrelDoc::MoveObjectInFront(CDrawObject* object, CDrawObject* target)
{
    const int from = IndexOf(object);
    const int to = IndexOf(target);
    if (from < 0 || to < 0 || from == to) return;
    std::unique_ptr<CDrawObject> moved = std::move(Objects[size_t(from)]);
    Objects.erase(Objects.begin() + from);
    // The fresh lookup matters here as well: moving A in front of B in [A, B, C] finds B at 0
    // after the erase and inserts at 1, giving [B, A, C].
    Objects.insert(Objects.begin() + IndexOf(target) + 1, std::move(moved));
}

CDrawObject* CVistrelDoc::GetNextObject(CDrawObject* object) const
{
    if (!object) return nullptr;
    const int index = IndexOf(object);
    // The top object, or one not on the list, is returned itself. A loop over this method must
    // stop when it gets back what it passed in, since null comes only from null.
    if (index < 0 || size_t(index) + 1 >= Objects.size()) return object;
    return Objects[size_t(index) + 1].get();
}

// ---------------------------------------------------------------- object upkeep

int CVistrelDoc::CountPathPoints() const
{
    int count = 0;
    for (const auto& object : Objects) count += object->GetBezierPointCount() + object->Polynome.GetCount();
    return count;
}

void CVistrelDoc::ShowAllObjects()
{
    for (const auto& object : Objects) object->Hidden = 0;
}

void CVistrelDoc::SharpenObjectBitmap(CDrawObject* object, int amount)
{
    if (!object || !object->HasBitmap()) return;
    CDIBSection& bitmap = object->Bitmap;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    CISImageEx image;
    if (image.Create(UINT(width), UINT(height), 24) != 0) return;
    BYTE* pixels = bitmap.GetBits();
    // The kit's rows are stepped by its own row size, which need not equal width times 3, while
    // the bitmap's rows are exactly width times 4 bytes.
    const size_t rowBytes = image.RowBytes();
    // The bitmap keeps its bottom row first, B, G, R, A; the kit's image its top row, R, G, B.
    for (int y = 0; y < height; ++y) {
        const BYTE* source = pixels + size_t(height - 1 - y) * size_t(width) * 4;
        BYTE* target = image.GetBits() + size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x, source += 4, target += 3) {
            target[0] = source[2], target[1] = source[1], target[2] = source[0];
        }
    }
    // Positive amounts sharpen; zero and negative ones go to the blur with the sign removed, so -3
    // blurs by 3. On an error the bitmap has not been touched yet.
    const UINT result = amount > 0 ? image.Sharpen(amount) : image.Blur(-amount);
    if (result != 0) return;
    for (int y = 0; y < height; ++y) {
        BYTE* target = pixels + size_t(height - 1 - y) * size_t(width) * 4;
        const BYTE* source = image.GetBits() + size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x, source += 3, target += 4) {
            // Only the three colour bytes are written back, so each pixel keeps its alpha.
            target[0] = source[2], target[1] = source[1], target[2] = source[0];
        }
    }
    object->Render();
}

// ---------------------------------------------------------------- groups

CGroup* CVistrelDoc::GroupSelection(const std::vector<CDrawObject*>& objects)
{
    if (objects.size() < 2) return nullptr;
    PruneGroups();
    std::vector<CDrawObject*> members;
    // Walking Objects collects the members in drawing order whatever the selection order, and
    // drops duplicates and pointers not on the list. The count is therefore tested again: a
    // selection of the same object twice yields one member and no group.
    for (const auto& object : Objects) {
        if (std::find(objects.begin(), objects.end(), object.get()) != objects.end()) members.push_back(object.get());
    }
    if (members.size() < 2) return nullptr;
    auto group = std::make_unique<CGroup>();
    group->BuildFromObjects(members);
    Groups.push_back(std::move(group));
    return Groups.back().get();
}

void CVistrelDoc::Ungroup(CGroup* group)
{
    if (Groups.empty() || !group) return;
    PruneGroups();
    // Compares addresses only, so the pointer is not followed until the group is known to be still
    // in the list after pruning.
    const auto found = std::find_if(Groups.begin(), Groups.end(), [group](const auto& g) { return g.get() == group; });
    if (found == Groups.end()) return;
    for (int i = 0; i < group->Members.GetSize(); ++i) {
        // Members are unlocked while the group still exists, as its names are needed to find them;
        // a name that no longer matches an object is skipped.
        if (CDrawObject* member = FindObject(group->GetName(i))) member->Lock = 0;
    }
    Groups.erase(found);
    RefreshGroups();
}

void CVistrelDoc::PruneGroups() { RecomputeGroups(GroupMembers::Prune); }
