// The list's exchange with the parameter panel.

#include "engine/GraphParamKinds.h"
#include "engine/GraphParameter.h"
#include "engine/ParamPanel.h"

#include <algorithm>

namespace torvane {

void CGraphParameter::FillControl(IParamPanel* panel)
{
    if (!panel)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    const int count = static_cast<int>(m_entries.size());
    panel->SetCount(count);
    // A list shorter than lastShown shows what it has, and no panel item past
    // the last slot is ever addressed.
    int shown = m_lastShown > 0 ? std::min(m_lastShown + 1, count) : count;
    shown = std::min(shown, IParamPanel::kSlots);
    for (int i = 0; i < shown; ++i) {
        CGraphParamItem* entry = At(i);
        if (!entry)
            continue;
        if (entry->kind == kParamButton)
            entry->value = 0;
        panel->SetItemMark(i, entry->published);
        panel->SetItem(i, entry->text, entry->value, entry->min, entry->max, entry->kind, entry->extra);
    }
    // The panel takes counts below its slot count only: a list of 30 and
    // more entries shows its first 29 rather than nothing.
    panel->SetCount(std::min(shown, IParamPanel::kSlots - 1));
}

void CGraphParameter::UpdateFromControl(IParamPanel* panel)
{
    if (!panel)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    const int count = std::min(static_cast<int>(m_entries.size()), panel->GetCount());
    for (int i = 0; i < count; ++i) {
        CGraphParamItem* entry = At(i);
        if (!entry || entry->kind == kParamPlaceholder)
            continue;
        entry->value = panel->GetValue(i);
        if (entry->kind == kParamButton)
            panel->SetValue(i, 0);
        const int panelKind = panel->GetKind(i);
        if (ParamKindIs(panelKind, kKindText))
            entry->text = panel->GetText(i).Left(kMaxTextLength);
        if (ParamKindIs(panelKind, kKindExtraTravels))
            entry->extra = panel->GetExtra(i);
    }
}

} // namespace torvane
