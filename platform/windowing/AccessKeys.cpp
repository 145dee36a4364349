/*
 * Gives menu captions distinct access keys and checks captions for one. VsGiveAccessKeys reads the
 * texts of one menu level, lets VsWithAccessKeys choose the marks and writes back those that
 * changed. The choice works on a set of letters and digits already in use, folded to upper case.
 */
#include "platform/windowing/AccessKeys.h"
#include "platform/windowing/PopupsQt.h"

#include <QAction>
#include <QChar>
#include <QMenu>

#include <set>

namespace {

bool IsKeyCharacter(char16_t c)
{
    // Only ASCII letters and digits are chosen as new keys, so KeyOf can fold case with plain
    // arithmetic.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

char16_t KeyOf(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The caption's part before the shortcut.
int ShownLength(const CString& caption)
{
    const int tab = caption.Find(u'\t');
    return tab < 0 ? caption.GetLength() : tab;
}

// The position of the character the caption marks; -1 for none.
int MarkedAt(const CString& caption)
{
    const int length = ShownLength(caption);
    // Stops one short of the shown end, so a trailing '&' marks nothing. In "&&A&b" the pair is
    // stepped over and the result is 4, the 'b'.
    for (int i = 0; i + 1 < length; ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return i + 1;
        ++i;  // "&&"
    }
    return -1;
}

// Where a new mark goes: the first free word start, else the first free character.
int FreeKeyAt(const CString& caption, const std::set<char16_t>& used)
{
    const int length = ShownLength(caption);
    // With S taken, "Save As" gets its mark at the A of the second word; with S and A taken, the
    // second round settles on the v.
    for (const bool wordStartsOnly : {true, false}) {
        for (int i = 0; i < length; ++i) {
            const char16_t c = caption[i];
            const bool wordStart = i == 0 || !IsKeyCharacter(caption[i - 1]);
            if (IsKeyCharacter(c) && (wordStart || !wordStartsOnly) && !used.count(KeyOf(c)))
                return i;
        }
    }
    return -1;
}

}  // namespace

std::vector<CString> VsWithAccessKeys(const std::vector<CString>& captions)
{
    std::set<char16_t> used;
    // Existing marks are collected from the whole level first. Otherwise "Open" ahead of
    // "&Options" would take the O; this way it becomes "O&pen".
    for (const CString& caption : captions) {
        const int at = MarkedAt(caption);
        if (at >= 0)
            used.insert(KeyOf(caption[at]));
    }
    std::vector<CString> marked = captions;
    for (CString& caption : marked) {
        if (MarkedAt(caption) >= 0)
            continue;
        const int at = FreeKeyAt(caption, used);
        if (at < 0)
            continue;
        // Must come before the insertion, after which position at holds the '&' itself.
        used.insert(KeyOf(caption[at]));
        caption.Insert(at, u'&');
    }
    return marked;
}

void VsGiveAccessKeys(QMenu* menu)
{
    // Runs parallel to captions, with separators left out of both, so one index serves the two
    // lists below.
    std::vector<QAction*> entries;
    std::vector<CString> captions;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = action->text();
        entries.push_back(action);
        captions.emplace_back(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
    }
    const std::vector<CString> marked = VsWithAccessKeys(captions);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (marked[i] != captions[i])
            entries[i]->setText(QString::fromUtf16(marked[i].GetString(), marked[i].GetLength()));
    }
}

bool VsMarksAccessKey(const CString& caption)
{
    int at = caption.Find(u'&');
    while (at >= 0 && at + 1 < caption.GetLength() && caption[at + 1] == u'&') at = caption.Find(u'&', at + 2);
    // Decided by the first '&' that is not part of a pair; a later one is not looked at.
    return at >= 0 && at + 1 < caption.GetLength() && QChar(caption[at + 1]).isLetterOrNumber();
}
