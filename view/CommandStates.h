#pragma once
// The enabled and checked state of every canvas-view command, as data: a
// snapshot of the conditions the rules read (view, document, current object,
// clipboard) and one table of rows (ids, enable rule, check rule). The rules
// are a pure function of the snapshot; the view's side only fills the
// snapshot and hands the answer to the framework's CCmdUI.
//
// A row applies only to a command that has a command handler on the view's
// route (the view or its document): a command whose code has not been built
// stays disabled, as the framework leaves every unhandled command.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <vector>

class CCmdUI;
class CVistrelView;

// What a rule answers for one of the two states: no call (the item keeps
// what it had), or a call with false or true.
enum class UiState : signed char { Unchanged = -1, Off = 0, On = 1 };

struct CommandState {
    UiState enable = UiState::Unchanged;
    UiState check = UiState::Unchanged;
};

// The current object as the rules see it; meaningful only with cur.
struct ObjectConditions {
    bool bezier = false;
    bool bitmap = false;
    bool polynome = false;
    bool text = false;
    bool hasBitmap = false;
    bool package = false;
    bool closed = true;
    bool frameAnim = false;
    bool linked = false;
    // Read only for rows that ask (kNeedsBitmapFits): the test stores the
    // bitmap's size into the object.
    bool bitmapFits = false;
    int edgeMode = 0;
    int combineMode = 0;
    bool colorCorrection = false;
    bool originalFile = false;
    bool hasText = false;
    bool paintLayer = false;
    bool anchor = false;
    bool unselectable = false;
    int subpictureNumber = 0;
    bool singleFrame = false;
    bool subpicture1 = false;
    bool subpicture2 = false;
    int gradientKind = 0;
    bool transparencyGradient = false;
    int bitmapAngle = 0;
    bool secondBitmap = false;
    bool cropped = false;
    bool squeezed = false;
};

struct CommandConditions {
    // Document mode.
    bool edit = false;
    bool anim = false;
    bool packageEditor = false;
    // View.
    bool cur = false;
    int sel = 0;
    bool group = false;
    bool liquify = false;
    bool history = false;
    bool historyItemSelected = false;
    int mode = 0;
    int page = 0;
    int nodeIndex = -1;
    ObjectConditions object;
    // Clipboard (read only for rows that ask: kNeedsClipboard).
    bool clipOwn = false;
    bool clipBitmap = false;
    bool clipDib = false;
    // Document values.
    bool outputImage = false;
    bool capturedText = false;
    bool blueprint = false;
    bool blueprintOnBack = false;
    bool fixedFrameShown = false;
    bool frameLocked = false;
    bool animationFrameShown = false;
    int slicesCount = 0;
    bool autoKeyframes = false;
    int editedSubpicture = 0;
    bool subpicturesShown = false;
    int undoCount = 0;
    int redoCount = 0;
    // View settings.
    bool minimizeBeforeCapture = true;
    bool regionButton = false;
    bool windowButton = false;
    bool mateBorders = false;
    bool snapToGrid = false;
    bool onionSkin = false;
    bool colorWheelShown = false;
    bool timecodeShown = false;
    bool tvSafeArea = false;
    bool slices = false;
    bool lensesOff = false;
    bool wireframe = false;

    bool Any() const { return cur || sel >= 1; }
    bool Capture() const { return !edit; }
};

// What a row needs read beyond the cheap fields.
enum CommandNeeds : unsigned {
    kNeedsClipboard = 1,
    kNeedsBitmapFits = 2,
};

using CommandRule = UiState (*)(const CommandConditions& c, int arg);

struct CommandStateRow {
    std::vector<UINT> ids;
    CommandRule enable;
    CommandRule check;
    // A number the rules read (the tool mode of a tool button, a subpicture).
    int arg = 0;
    unsigned needs = 0;
};

// Every row; each id is in one row only.
const std::vector<CommandStateRow>& CommandStateRows();
// The row of a command; null when the view has no rule for it.
const CommandStateRow* FindCommandStateRow(UINT id);
// The states of the command under the conditions; both unchanged without a row.
CommandState ComputeCommandState(UINT id, const CommandConditions& conditions);

// The conditions of the view now; only the expensive parts a row needs are read.
CommandConditions ReadCommandConditions(CVistrelView& view, unsigned needs);
// Asks the rules for the command of cmdUI and sets what they answer; false
// when the view has no rule for the command.
bool ApplyCommandState(CVistrelView& view, CCmdUI* cmdUI);
