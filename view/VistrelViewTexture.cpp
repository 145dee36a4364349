// The canvas view's texture animation: the current object's procedural
// texture blended between two Color keyframes, edited in "Animated Texture".

#include "animation/AnimateTextureDlg.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "platform/framework/Random.h"
#include "view/VistrelView.h"

#include <algorithm>

namespace {

// Texture engines count patterns from 1; 0 is none.
constexpr int kPatternCount = 13;
// A lower limit in frames: a timeline ending at frame 12 still gets 30, one ending at 80 gets 80.
constexpr int kShortestAnimation = 30;
// "Color Fill" that lets a texture show through the object's colour.
constexpr int kFullColorFill = 255;
constexpr int kHalfColorFill = 128;

// A keyframe's own texture, or the dialog's starting one when it has none.
TextureParams ParamsOf(const CKeyFR* key)
{
    // One nonzero parameter is enough to count as a texture of its own; an engine with all three
    // at zero falls back to the starting values.
    if (key && key->textureEngine > 0 && (key->textureP1 || key->textureP2 || key->textureP3))
        return TextureParams{{key->textureP1, key->textureP2, key->textureP3}};
    return CAnimateTextureDlg::kInitialParams;
}

// The engine is stored counting from 1, so callers add 1 to the dialog's number. A null key is
// accepted because the keyframe lookups can come back empty.
void WriteTexture(CKeyFR* key, int engine, const TextureParams& params)
{
    if (!key)
        return;
    key->textureEngine = engine;
    key->textureP1 = params.p[0];
    key->textureP2 = params.p[1];
    key->textureP3 = params.p[2];
}

}  // namespace

void CVistrelView::AnimateTexture(int trackId)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    StopPlayback();
    // The track id matters only when nothing is current; a current object wins even if it belongs
    // to another track.
    if (!currentObject && trackId > 0) {
        for (const auto& owned : doc->Objects)
            if (owned->TimelineTrackId == trackId) {
                SetCurrentObject(owned.get());
                break;
            }
    }
    CDrawObject* object = currentObject;
    if (!object)
        return;
    CAnimTimeline& timeline = doc->Timeline;
    bool added = false;
    int length = 0;
    // Answering No leaves before any keyframe or undo state is made. Yes puts keyframes on all
    // lanes at frame 0 and at the end frame.
    if (doc->AnimationMode && object->TimelineTrackId <= 0) {
        if (AfxMessageBox(u"This object has no animation, add keyframes?", MB_YESNO) != IDYES)
            return;
        length = std::max(kShortestAnimation, timeline.GetLastFrame());
        AddObjectKeyframe(object, 0, LANE_ALL);
        AddObjectKeyframe(object, length, LANE_ALL);
        added = true;
    }
    const int id = object->TimelineTrackId;
    // Reached without a track when animation mode is off, or when adding keyframes gave the object
    // none.
    if (id <= 0) {
        GetDocumentServices().shell->SetTimelineTarget(doc, object, -1);
        doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
        return;
    }

    timeline.EnableLane(id, LANE_COLOR, TRUE);
    // From counting from 1 to the dialog's count from 0, so -1 means the object has no texture
    // yet.
    int engine = object->GeneratedTexture - 1;
    if (engine < 0) {
        engine = static_cast<int>(static_cast<double>(VsRand()) / VS_RAND_MAX * kPatternCount);
        if (added)
            timeline.SetTextureEngine(id, engine + 1);
    }
    const int paneFrame = GetDocumentServices().shell->GetTimelineFrame();
    // Freshly added keyframes are edited at their end frame, otherwise the timeline pane's frame
    // is used.
    const int frame = added ? length : paneFrame;
    CKeyFR* from = timeline.FindPreviousKeyframe(frame, id, LANE_COLOR);
    CKeyFR* to = timeline.FindKeyframeAtOrAfter(frame, id, LANE_COLOR);
    // When both searches stop on the same keyframe, the end moves on to the next one, so the two
    // ends differ. Either may still be null, and the dialog then starts from its initial
    // parameters.
    if (from && to && from->frame == to->frame)
        to = timeline.FindNextKeyframe(frame, id, LANE_COLOR);

    CAnimateTextureDlg dialog(this);
    dialog.m_engine = engine;
    dialog.m_fromFrame = timeline.GetFirstFrame(id);
    dialog.m_toFrame = frame;
    dialog.m_params[CAnimateTextureDlg::FROM] = ParamsOf(from);
    dialog.m_params[CAnimateTextureDlg::TO] = ParamsOf(to);
    if (dialog.DoModal() == IDOK) {
        object->GeneratedTexture = dialog.m_engine + 1;
        // Remembered before the fill changes, because the keyframes below need the same answer.
        // Only a fill of exactly 255 drops to 128; other values are kept.
        const bool halfFill = object->ColorFill == kFullColorFill;
        if (halfFill)
            object->ColorFill = kHalfColorFill;
        // A missing end is created only after OK, then looked up again to get its pointer for
        // WriteTexture.
        if (!from) {
            AddObjectKeyframe(object, dialog.m_fromFrame, LANE_COLOR);
            from = timeline.FindKeyframe(dialog.m_fromFrame, id, LANE_COLOR);
        }
        if (!to) {
            AddObjectKeyframe(object, dialog.m_toFrame, LANE_COLOR);
            to = timeline.FindKeyframe(dialog.m_toFrame, id, LANE_COLOR);
        }
        for (CKeyFR* key : {from, to})
            if (key && halfFill)
                key->colorFill = kHalfColorFill;
        WriteTexture(from, dialog.m_engine + 1, dialog.m_params[CAnimateTextureDlg::FROM]);
        WriteTexture(to, dialog.m_engine + 1, dialog.m_params[CAnimateTextureDlg::TO]);
        timeline.SetLastEdit(id, paneFrame, LANE_COLOR);
    }
    // Cancel comes through here too, since keyframes may already have been added above. The single
    // undo state covers those and the dialog's changes together.
    GoToFrame(frame, 0);
    GetDocumentServices().shell->SetTimelineTarget(doc, object, -1);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
}
