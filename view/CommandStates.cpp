// The rule table of the canvas view's command states.

#include "view/CommandStates.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr UiState U = UiState::Unchanged;
constexpr UiState B(bool on) { return on ? UiState::On : UiState::Off; }

// A rule of a true-or-false answer, and one that may also leave the item alone.
#define IF(expr) [](const CommandConditions& c, int arg) -> UiState { (void)c, (void)arg; return B(expr); }
#define RULE(expr) [](const CommandConditions& c, int arg) -> UiState { (void)c, (void)arg; return expr; }

constexpr CommandRule kNotSet = nullptr;
constexpr CommandRule kAlways = IF(true);

struct ToolButton {
    UINT id;
    int mode;
};

// Tool buttons that are always enabled and checked while their tool is the mode.
constexpr ToolButton kToolButtons[] = {
    {32771, 2},  {32779, 4},  {32780, 6},  {32782, 5},  {32787, 7},  {32793, 10}, {32795, 8},  {32799, 14},
    {32807, 15}, {32808, 3},  {32809, 17}, {32773, 11}, {32855, 23}, {33021, 30}, {33024, 31}, {33025, 32},
    {33045, 33}, {33047, 34}, {33048, 35}, {33049, 36}, {33144, 38}, {33223, 41},
};

std::vector<CommandStateRow> BuildRows()
{
    std::vector<CommandStateRow> rows;
    for (const ToolButton& tool : kToolButtons)
        rows.push_back({{tool.id}, kAlways, IF(c.mode == arg), tool.mode});

    // Tool buttons with further conditions.
    const std::vector<CommandStateRow> tools = {
        {{32796}, kNotSet, IF((c.mode == 0 || c.mode == 16) && c.page == 0)},
        // The zoom tool is checked in its mode only; no other state ever checks it.
        {{32777}, kNotSet, IF(c.mode == 1)},
        {{32946}, kNotSet, IF(c.mode == 27)},
        {{32792}, IF(c.edit), RULE(c.Capture() ? U : B(c.mode == 9))},
        {{33185}, IF(c.cur), IF(c.mode == 39)},
        {{33190}, IF(c.cur), IF(c.mode == 40)},
        {{32997}, IF(c.cur && (c.object.bitmap || c.object.package)), IF(c.mode == 29)},
        {{33142}, IF(c.cur), RULE(c.cur ? B(c.mode == 37) : U)},
        {{32774}, IF(c.cur && c.object.bitmap && c.object.bitmapFits), RULE(c.cur ? B(c.mode == 22) : U), 0,
         kNeedsBitmapFits},
        {{32797}, IF(c.cur && c.object.bitmap && c.object.bitmapFits), RULE(c.cur ? B(c.mode == 12) : U), 0,
         kNeedsBitmapFits},
        {{32798},
         IF(c.cur && (c.object.gradientKind != 0 || c.object.hasBitmap) &&
            (!c.object.bitmap || c.object.package || c.object.linked)),
         RULE(c.cur ? B(c.mode == 13) : U)},
        {{32775, 32831}, IF(c.cur && c.object.bitmap && !c.object.package), kNotSet},
    };

    // Commands on the current object, the selection or both.
    const std::vector<CommandStateRow> selection = {
        {{32788, 32790, 32791, 32813, 32814, 32815, 32816, 32911, 32914, 33082, 33189,
          33317, 33299, 33060, 33061, 33062, 33063, 33170},
         IF(c.cur), kNotSet},
        {{32817, 32826, 32861, 32862, 32867, 32853, 32903, 32976, 33143, 33312, 32956, 32965, 33173, 33174, 33175, 33206,
          32887, 33154, 33155},
         IF(c.Any()), kNotSet},
        // "Insert after Styles" and "Insert After Objects" have nothing to
        // insert: their panes' checks fail whatever is selected.
        {{33136, 33158}, IF(false), kNotSet},
        {{32827, 32832, 32833, 32834, 32835, 32842, 32843, 32848, 32849, 32892, 32897, 33037, 33038, 33039, 33040,
          33041, 33042, 33044},
         IF(c.sel >= 1), kNotSet},
        {{32838, 32893, 33002, 33003, 33004, 33005}, IF(c.edit && c.sel >= 1), kNotSet},
        {{33181}, IF(c.edit && c.sel >= 2), kNotSet},
        {{32993}, IF(!c.liquify && c.sel >= 1), kNotSet},
        {{32894}, IF(c.edit && c.group), kNotSet},
        {{33208, 33209, 33219, 32972, 33171, 33172, 33180, 33184, 33186}, IF(c.edit && c.Any()), kNotSet},
        {{33135}, IF(c.edit && c.cur), kNotSet},
        {{32778}, IF(c.Capture() ? c.history && c.historyItemSelected : c.cur || c.sel >= 1 || c.liquify || c.anim),
         kNotSet},
        // Copy takes the selection while editing, the finished capture otherwise.
        {{57634}, IF(c.edit ? c.cur || c.sel >= 1 : c.outputImage), kNotSet},
        // Cut is Copy then Delete, of the drawing's objects only.
        {{57635}, IF(c.edit && !c.liquify && (c.cur || c.sel >= 1)), kNotSet},
        {{32940}, IF(c.sel >= 1 || (c.cur && !c.object.package)), kNotSet},
        {{32957}, IF(c.cur ? c.object.package : c.sel >= 1), kNotSet},
        {{32941, 32942, 32974}, IF(c.cur && c.object.package), kNotSet},
        {{32943}, IF(c.cur && (c.object.package || c.object.linked)), kNotSet},
        {{33019}, IF(!c.liquify && ((c.cur && (!c.object.bitmap || c.object.package)) || c.sel >= 1)), kNotSet},
        {{32794}, IF(c.cur && (!c.object.bitmap || c.object.package)), kNotSet},
        {{33331}, IF(c.cur && c.edit), RULE(c.cur && c.edit ? B(c.object.unselectable) : U)},
    };

    // Commands on the current object's kind.
    const std::vector<CommandStateRow> kinds = {
        {{32881, 32888, 32889, 32890, 32900, 32949, 32950, 32951, 32954, 32967, 33169, 33195, 33196, 33202, 33226},
         IF(c.cur && c.object.hasBitmap), kNotSet},
        // Only what the crop and squeeze tools have done can be reset or kept.
        {{33188}, IF(c.cur && (c.object.cropped || c.object.squeezed)), kNotSet},
        {{33198}, IF(c.cur && c.object.bitmap && c.object.cropped), kNotSet},
        {{33229}, IF(c.cur && !c.object.hasBitmap), kNotSet},
        {{32829, 32840, 32844, 32901, 32902, 33008, 33010, 33204, 33207, 32968}, IF(c.cur && c.object.bitmap),
         kNotSet},
        {{32885}, IF(c.cur && c.object.bitmap && !c.object.bitmapFits), kNotSet, 0, kNeedsBitmapFits},
        {{32882, 33046}, IF(c.cur && !c.object.bitmap), kNotSet},
        {{32884}, IF(c.cur && c.object.originalFile), kNotSet},
        {{32988}, RULE(c.cur ? B(!c.object.bitmap) : U), kNotSet},
        {{32985}, IF(c.cur && c.object.bitmapAngle != 0), kNotSet},
        {{32999}, IF(c.cur && (c.object.bitmap || c.object.package)), kNotSet},
        {{32830}, IF(c.cur && ((c.object.bitmap && !c.object.package) || c.object.frameAnim)), kNotSet},
        {{33146}, IF(c.cur && c.object.paintLayer), kNotSet},
        {{32907},
         IF(!c.liquify && (!c.cur || (!c.object.bitmap && (c.object.hasBitmap || c.object.secondBitmap)))),
         kNotSet},
        {{33128}, IF(c.cur && c.object.transparencyGradient), kNotSet},
        {{33140, 33141}, IF(c.cur && !c.object.closed), kNotSet},
        {{33043}, IF(c.cur && (c.object.polynome || c.object.bezier || c.object.text)), kNotSet},
        {{33035}, IF(c.cur && c.object.polynome), kNotSet},
        {{33034, 33036}, IF(c.edit && c.cur && c.object.polynome), kNotSet},
        {{33007}, IF(c.edit && c.cur && !c.object.text && (c.object.bezier || c.object.polynome)), kNotSet},
        {{32836, 32860, 33372}, IF(c.cur && c.object.text), kNotSet},
        {{32869}, IF(c.cur && !c.object.text), kNotSet},
        {{33017}, IF(c.cur && (c.object.bezier || c.object.text || c.object.bitmap)), kNotSet},
        {{32837}, IF(c.cur && (c.object.bezier || c.object.text)), kNotSet},
        {{32891}, IF(c.cur && c.object.hasText), kNotSet},
        {{33030}, IF(!c.liquify && c.cur && c.object.polynome),
         RULE(!c.liquify && c.cur ? B(c.object.combineMode > 1) : U)},
        {{32992}, IF(!c.liquify && c.cur && c.object.polynome),
         RULE(!c.liquify && c.cur ? B(c.object.combineMode == 1) : U)},
        {{32991}, IF(!c.liquify && c.cur && c.object.polynome),
         RULE(!c.liquify && c.cur ? B(c.object.combineMode == 0) : U)},
        {{32856}, IF(c.cur), RULE(c.cur ? B(c.object.edgeMode == 1) : U)},
        {{32857}, IF(c.cur), RULE(c.cur ? B(c.object.edgeMode == 2) : U)},
        {{32858}, IF(c.cur), RULE(c.cur ? B(c.object.edgeMode == 3) : U)},
        // Its command stores mode 6; objects of older drawings carry 4.
        {{32859}, IF(c.cur), RULE(c.cur ? B(c.object.edgeMode == 4 || c.object.edgeMode == 6) : U)},
        {{32948}, IF(c.edit && c.cur), RULE(c.edit && c.cur ? B(c.object.colorCorrection) : U)},
        {{33319, 33320, 33321, 33322, 33323, 33324, 33325, 33326, 33327, 33328, 33329}, IF(c.cur && c.edit),
         kNotSet},
        {{33356, 33377}, IF(c.cur && c.object.frameAnim), kNotSet},
        {{33064}, IF(c.cur && c.object.subpictureNumber == 0), RULE(c.cur ? B(c.object.singleFrame) : U)},
        {{33065}, IF(c.cur && c.object.subpictureNumber == 0),
         RULE(c.cur ? B(!c.object.singleFrame && (c.object.subpicture1 || c.object.subpicture2)) : U)},
        {{33026, 33027, 33028}, IF(c.nodeIndex > -1), kNotSet},
        {{33029}, IF(c.nodeIndex > 0), kNotSet},
    };

    // Document, mode and clipboard commands.
    const std::vector<CommandStateRow> document = {
        // The newest snapshot is the drawing as it is: undo needs one more.
        {{57643}, IF(!c.liquify && c.undoCount > 1), kNotSet},
        {{57644}, IF(!c.liquify && c.redoCount > 0), kNotSet},
        {{57637}, IF(c.clipOwn || c.clipBitmap), kNotSet, 0, kNeedsClipboard},
        {{32973}, IF(c.edit && c.clipOwn), kNotSet, 0, kNeedsClipboard},
        {{32841}, IF(c.edit && c.cur && c.clipOwn), kNotSet, 0, kNeedsClipboard},
        {{32913}, IF(c.edit && c.cur && (c.clipOwn || c.clipDib)), kNotSet, 0, kNeedsClipboard},
        {{32895}, RULE(c.Capture() ? UiState::Off : U), kNotSet},
        {{32962}, RULE(c.Capture() ? UiState::Off : U), RULE(c.edit ? B(c.snapToGrid) : U)},
        {{32872}, IF(c.edit && !c.anim), kNotSet},
        {{33225, 32772, 32996, 57609, 33084}, IF(c.edit), kNotSet},
        {{33200, 57607, 33085, 32961, 33015}, kAlways, kNotSet},
        {{33011, 33013}, IF(c.packageEditor), kNotSet},
        {{33264}, IF(c.edit && !c.packageEditor), IF(c.anim)},
        {{33351}, IF(c.edit && !c.packageEditor), kNotSet},
        {{33271}, IF(c.edit && c.anim), IF(c.autoKeyframes)},
        {{33378}, IF(c.anim), kNotSet},
        {{33304}, IF(c.anim && c.edit), kNotSet},
        {{33385}, IF(c.anim), IF(c.timecodeShown)},
        {{32810}, IF(c.anim || !c.frameLocked), IF(c.anim ? c.animationFrameShown : c.fixedFrameShown)},
        {{33375}, kAlways, IF(c.animationFrameShown)},
        {{33052}, kNotSet, IF(c.editedSubpicture == 0)},
        {{33053}, IF(c.subpicturesShown), IF(c.editedSubpicture == arg), 1},
        {{33054}, IF(c.subpicturesShown), IF(c.editedSubpicture == arg), 2},
        {{33055}, IF(c.subpicturesShown), IF(c.editedSubpicture == arg), 3},
        {{33056}, IF(c.subpicturesShown), IF(c.editedSubpicture == arg), 4},
        {{33058}, kNotSet, IF(c.subpicturesShown)},
        {{32918, 32920, 32921, 32924, 32925}, IF(c.blueprint), kNotSet},
        {{32917}, IF(c.blueprint), IF(c.onionSkin)},
        {{32919}, IF(c.blueprint), IF(c.blueprintOnBack)},
        {{33020}, IF(c.slicesCount > 0), IF(c.slices)},
        {{32883}, kNotSet, IF(c.mateBorders)},
        {{33159}, kNotSet, IF(c.colorWheelShown)},
        {{32927}, kNotSet, IF(!c.lensesOff && !c.wireframe)},
        {{32928}, kNotSet, IF(c.lensesOff && !c.wireframe)},
        {{32969}, kNotSet, IF(c.wireframe)},
        {{33057}, kNotSet, IF(c.tvSafeArea)},
        {{32932, 32933, 32989}, IF(false), kNotSet},
        {{32908}, RULE(c.liquify ? UiState::Off : U), kNotSet},
    };

    // Capture-mode commands.
    const std::vector<CommandStateRow> capture = {
        {{33138, 33139}, IF(c.Capture()), kNotSet},
        // Quick Crop crops the capture there is.
        {{33132}, IF(c.Capture() && c.outputImage), kNotSet},
        {{33134}, IF(c.Capture()), IF(c.history)},
        {{33129}, IF(c.Capture() && c.outputImage), kNotSet},
        {{33133}, IF(c.capturedText), kNotSet},
        {{32875}, kNotSet, IF(c.regionButton)},
        {{32874}, kNotSet, IF(c.windowButton)},
        {{32876}, kNotSet, IF(c.minimizeBeforeCapture)},
    };

    for (const auto* group : {&tools, &selection, &kinds, &document, &capture})
        rows.insert(rows.end(), group->begin(), group->end());
    return rows;
}

#undef IF
#undef RULE

struct RowIndex {
    std::vector<CommandStateRow> rows = BuildRows();
    std::unordered_map<UINT, const CommandStateRow*> byId;
    RowIndex()
    {
        for (const CommandStateRow& row : rows) {
            for (UINT id : row.ids)
                byId.emplace(id, &row);
        }
    }
};

const RowIndex& Index()
{
    static const RowIndex index;
    return index;
}

}  // namespace

const std::vector<CommandStateRow>& CommandStateRows()
{
    return Index().rows;
}

const CommandStateRow* FindCommandStateRow(UINT id)
{
    const auto& byId = Index().byId;
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

CommandState ComputeCommandState(UINT id, const CommandConditions& conditions)
{
    CommandState state;
    const CommandStateRow* row = FindCommandStateRow(id);
    if (!row)
        return state;
    if (row->enable)
        state.enable = row->enable(conditions, row->arg);
    if (row->check)
        state.check = row->check(conditions, row->arg);
    return state;
}
