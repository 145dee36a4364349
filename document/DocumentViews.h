#pragma once
// The other canvas views of a document, as the document reaches them: the
// canvas view installs the registry; without one there are no other views.

#include <vector>

class CDrawObject;
class CView;
class CVistrelDoc;

class IDocumentViews {
public:
    virtual ~IDocumentViews() = default;
    // Every view of the document but the sender makes the object current and
    // the objects its selection, then repaints whole.
    virtual void ShowInOtherViews(CVistrelDoc& document, CView* sender, CDrawObject* object,
                                  const std::vector<CDrawObject*>& objects) = 0;
};

// The installed registry, or nullptr.
IDocumentViews* GetDocumentViews();
void SetDocumentViews(IDocumentViews* views);
