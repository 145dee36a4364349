// "Copy/Change to Subpicture 1" to "4": the current object shows another
// subpicture, or a copy of it is made that shows the chosen one.
#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"

#include <algorithm>

namespace {

// The BevelType of an object that shows subpicture N is this plus N.
constexpr int kSubpictureBevel = BEVEL_SUBPICTURE;

struct SubpictureRow {
    UINT id;
    int number;
};
constexpr SubpictureRow kSubpictures[] = {{33060, 1}, {33061, 2}, {33062, 3}, {33063, 4}};

}  // namespace

void CVistrelView::OnSubpicture(UINT id)
{
    const auto row = std::find_if(std::begin(kSubpictures), std::end(kSubpictures),
                                  [id](const SubpictureRow& r) { return r.id == id; });
    if (row != std::end(kSubpictures))
        SetSubpicture(row->number);
}

void CVistrelView::SetSubpicture(int n)
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = currentObject;
    if (!doc || !object)
        return;
    doc->SubpictureEditing = n;
    if (object->GetSubpictureNumber() != 0) {
        object->BevelType = kSubpictureBevel + n;
        object->Render();
        SetCurrentObject(object);
        SaveUndo();
        return;
    }
    CDrawObject* copy = doc->InsertNewObject();
    if (!copy)
        return;
    copy->CopyFrom(object);
    copy->ConfigureSubpictures(0, 0, 0, 0);
    if (doc->SubpictureEditing > 0) {
        copy->BevelType = kSubpictureBevel + doc->SubpictureEditing;
        copy->Render();
    }
    SetCurrentObject(copy);
    InvalidateObject(copy);
    // The copy is one undo step, as every other new object.
    SaveUndo();
}
