#pragma once
// What the effect dialogs that work on the current object ask of the canvas
// view: draw the object again with the dialog's settings, and end the
// Liquify session. The canvas view implements it.

class IEffectDialogServices {
public:
    virtual ~IEffectDialogServices() = default;
    // Renders the current object again and shows it, as a preview.
    virtual void RerenderCurrentObject() = 0;
    // The Liquify dialog's buttons: keep the warp, drop it, or take the
    // object's envelope away.
    virtual void ApplyLiquify() = 0;
    virtual void CancelLiquify() = 0;
    virtual void RemoveLiquifyEnvelope() = 0;
};
