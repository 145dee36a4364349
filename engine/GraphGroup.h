#pragma once
// A group (a circuit in the workspace texts): nodes under one name and one
// rectangle. Membership is kept at the nodes (their m_groupId); the group holds
// no member list. A group can be a plain frame, minimised to a black box, a
// device box with a face plate, and a mask group whose members' outputs are
// mixed with their inputs through one mask node.
//
// The fields are the group record: the master, the evaluation, the workspace
// drawing and the record routine read and write them directly.

#include "engine/GraphParameter.h"
#include "engine/imaging/QuickBitmap.h"

class CArchive;

namespace torvane {

class CGraphGroup {
public:
    // An id above this addresses a group: id - kIdBase.
    static constexpr int kIdBase = 1000000;
    // Entries shown to the panel: 0..9, or all twelve for a mask group.
    static constexpr int kLastShown = 9;
    static constexpr int kLastShownMask = 11;

    CGraphGroup();
    virtual ~CGraphGroup();
    CGraphGroup(const CGraphGroup&) = delete;
    CGraphGroup& operator=(const CGraphGroup&) = delete;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    // Parameter 0 becomes the name (an unbound edit box).
    void SetName(const CString& name);
    CString GetName() const { return m_name; }
    int GetMaskNodeId() const { return m_maskNodeId; }
    // The middle of the bottom edge of the outer rectangle.
    POINT GetSocketPoint() const;
    // One of 14 label colours by id, darker unless selected.
    COLORREF GetLabelColor(int selected) const;
    // After a record was read: a mask group shows all twelve entries.
    void ShowMaskEntries();
    // The group record of effect-graph files, both directions (GraphGroupRecord.cpp).
    void Serialize(CArchive& ar, int mode);

    RECT m_labelRect;
    RECT m_outerRect;
    int m_minimised;     // saved
    int m_deviceBox;     // saved
    COLORREF m_bodyColor;
    CQuickBitmap m_facePlate; // saved
    CGraphParameter m_params; // saved
    int m_reservedA;     // saved, not used
    BYTE m_maskChannel;  // saved: 0 the mask's intensity, 1 its alpha
    int m_maskNodeId;    // saved
    BYTE m_isMask;       // saved
    int m_maskState;     // 0 ok, 1 mask never produced, 2 no mask node, 3 waiting
    int m_reservedB;     // saved, not used
    CString m_name;      // saved
    int m_id;            // saved
};

} // namespace torvane
