#include "view/tools/ObjectEditor.h"

#include "view/VistrelView.h"

void ObjectEditor::DoubleClick(const ToolInput& in) { view.PickObjectDoubleClick(in); }
