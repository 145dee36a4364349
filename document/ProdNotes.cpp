/*
 * Shows and edits a project's six note texts and the flag for showing them on load. The caller
 * fills m_strNotes and m_bShowOnLoad, the data exchange moves them to the controls, and OK moves
 * them back. The table of edit ids ties each text to its control, and both loops over the edits
 * depend on its order.
 */
#include "document/ProdNotes.h"

#include <cstring>

namespace {

// The edit of each note text, in the order of CProdNotes::m_strNotes.
const int kNoteEdits[6] = {CProdNotes::IDC_AUTHOR, CProdNotes::IDC_PROJECT, CProdNotes::IDC_COPYRIGHT,
                           CProdNotes::IDC_VERSION, CProdNotes::IDC_DATE, CProdNotes::IDC_NOTES};

const VsDialogTemplate& NotesTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CProdNotes::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 236, 215, u"Production Notes",
                           nullptr, 0, {}};
        const DWORD line = ES_AUTOHSCROLL | WS_TABSTOP;
        // Tab order follows this list, so Project comes before Author here although the texts are
        // stored the other way round; kNoteEdits makes up for the difference.
        d.items = {
            VsLText(u"Project", IDC_STATIC, 7, 9, 28, 8),
            VsEditText(CProdNotes::IDC_PROJECT, 36, 7, 133, 14, line),
            VsLText(u"Author:", IDC_STATIC, 7, 26, 28, 8),
            VsEditText(CProdNotes::IDC_AUTHOR, 36, 23, 133, 14, line),
            VsLText(u"(c)", IDC_STATIC, 7, 42, 28, 8),
            VsEditText(CProdNotes::IDC_COPYRIGHT, 36, 40, 133, 14, line),
            VsLText(u"Ver:", IDC_STATIC, 175, 10, 22, 8),
            VsEditText(CProdNotes::IDC_VERSION, 198, 7, 31, 14, line),
            VsLText(u"Date:", IDC_STATIC, 174, 27, 23, 8),
            VsEditText(CProdNotes::IDC_DATE, 198, 25, 31, 14, line),
            VsEditText(CProdNotes::IDC_NOTES, 7, 62, 222, 134,
                       ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP),
            VsCheckBox(u"Display on project load", CProdNotes::IDC_SHOW_ON_LOAD, 7, 201, 120, 10,
                       BS_AUTOCHECKBOX | WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 179, 42, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(NotesTemplate());

} // namespace

CProdNotes::CProdNotes(CWnd* parent) : CDialog(&NotesTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CProdNotes::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The same loop serves both directions, filling the edits on opening and reading them on OK.
    for (int i = 0; i < 6; ++i) DDX_Text(dx, kNoteEdits[i], m_strNotes[i]);
    DDX_Check(dx, IDC_SHOW_ON_LOAD, m_bShowOnLoad);
}

BOOL CProdNotes::OnInitDialog()
{
    // The edits are attached first, so that the WM_SETFONT message below has a window to reach.
    for (int i = 0; i < 6; ++i) m_edits[i].SubclassDlgItem(kNoteEdits[i], this);
    // The three fields a reader looks for first stand out by colour (0x00BBGGRR).
    m_edits[0].SetBkColor(0xD0D0C0);
    m_edits[1].SetBkColor(0xC0C0D0);
    // Red 0xFF, green 0xFF and blue 0xE6 make a pale yellow.
    m_edits[5].SetBkColor(0xE6FFFF);
    LOGFONT font{};
    // A negative height asks for the height of the characters, 14 units, without the internal
    // leading of the cell.
    font.lfHeight = -14;
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = 0x20;
    // The size includes the closing null: 6 characters of 2 bytes, 12 in all.
    std::memcpy(font.lfFaceName, u"Arial", sizeof(u"Arial"));
    // The edit does not own the font it is sent, so the font is a member that lives as long as the
    // dialog. If it can't be created, the edit keeps the dialog's font.
    if (m_notesFont.CreateFontIndirect(&font))
        m_edits[5].SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_notesFont.GetSafeHandle()), TRUE);
    return CDialog::OnInitDialog();
}
