#pragma once
// Style items and library object items as files, and the groups of
// appearance settings a style carries. A style item (".sty") holds one
// drawing-object record, the style object; a library object item (".obj")
// holds an int32 count and that many records. Each tab of the styles pane
// stands for one group of settings: a new style takes the group from the
// current object into a fresh object, and applying a style copies the group
// from the style object into its targets. The groups are lists of the member
// table's labels, so the copies walk data, not code.

#include "platform/framework/Collections.h"
#include "platform/framework/String.h"

#include <vector>

class CDrawObject;

// The styles pane's tabs.
enum StyleTab {
    kStyleTabColor = 0,
    kStyleTabTransp = 1,
    kStyleTabBevel = 2,
    kStyleTabEffect = 3,
    kStyleTabStyle = 4,
    kStyleTabLights = 5,
    kStyleTabPaint = 6,
    kStyleTabArrows = 7,
    kStyleTabObjects = 8,
    kStyleTabMisc = 9,
};

// Reads the one record of a style file into scratch (a fresh object).
// False when the file cannot be opened or its record is damaged or cut
// short: a style read in part is never applied, so the caller then leaves
// its targets as they are and throws scratch away.
bool ReadStyleFile(const CString& path, CDrawObject& scratch);
// Writes the style object's record into a new file put in place of path;
// false (the old file as it was) when anything failed.
bool WriteStyleFile(const CString& path, CDrawObject& style);
// The library object file: count, then the records in the given order.
bool WriteLibraryObjectFile(const CString& path, const std::vector<CDrawObject*>& objects);

// The style object of a tab, made from the current object: a fresh object
// with the object defaults that takes the tab's group (tabs 0 to 3; tabs 1
// to 3 with their own plain fill colour), or a full copy on any other tab;
// then its sample shape: a circle in (0, 0, 65, 65), or "AB" for a text.
void MakeStyleObject(CDrawObject& style, const CDrawObject& current, int tab);

// Copies the tab's group from the style object into target (tab 6 is no
// style record and copies nothing), with the bevel and light rule after the
// Bevel and Lights tabs and a colour swatch's text rewritten after the
// Color tab. The caller renders the target again. Answers the keyframe lane
// the change is recorded on: 3, 4, 5, 100 (all lanes), or 0 for none.
int ApplyStyleGroup(CDrawObject& target, const CDrawObject& style, int tab);

// What a style sets for new objects (or new texts) when nothing is selected:
// fill colours and texture, colour settings and the four bevel settings.
void CopyStyleDefaults(CDrawObject& target, const CDrawObject& style);

// The items of a folder with an extension, sorted as the library lists them.
void ListFolderItems(const CString& folder, const CString& extension, CStringArray& items);
