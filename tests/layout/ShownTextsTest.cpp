// The words a person reads in every menu, command and dialog template: menu
// captions follow one title-case rule; no shown text carries a word from the
// list of misspellings, Windows-only terms and internal names; no caption
// loses a lone "&" to the access-key marker.

#include "app/CommandTable.h"
#include "view/CanvasContextMenus.h"

#include "platform/windowing/DialogTemplate.h"
#include "platform/windowing/Menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace shown_texts_test {

// Words written in lower case inside a title: articles, conjunctions and
// short prepositions. The first word of a caption is capitalised whatever it is.
const std::set<std::string> kMinorWords = {"a",  "an", "and",  "as", "at",  "by",  "for", "from", "in",  "into",
                                           "of", "on", "onto", "or", "per", "the", "to",  "via",  "with"};

// Words and spellings that must not reach a person: misspellings found
// before, words of another desktop, and names only the code uses.
const char* const kBadWords[] = {
    "Selecion",      "Torroid",          "Mate ",
    "Ussage",        "increse",          "DIB",
    "Explorer",      "ScreenTip",        "Layered",
    "Polynome",      "F Color",          "B Color",
    "Registry",      "Recycle",          "My Documents",
    "Control Panel", "If you resizing",  "Try capture",
    "Alpha Exist",   "one time process", "combination that are",
    "has a text",    "Toolabars",        "StartUp",
    "Global NPR",    "'F' color",
};

std::string Utf8(const char16_t* text) { return CString(text).ToUtf8(); }

// The caption as shown: access-key markers taken out ("&&" stays one "&"),
// the key after a tab and a trailing "..." dropped.
std::string Shown(const std::string& caption)
{
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\t') break;
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    while (!shown.empty() && (shown.back() == '.' || shown.back() == ' ')) shown.pop_back();
    return shown;
}

// The words of a title; a plural ending "(s)" stays with its word.
std::vector<std::string> Words(std::string text)
{
    for (size_t at = text.find("(s)"); at != std::string::npos; at = text.find("(s)")) text.erase(at, 3);
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (c == ' ' || c == '(' || c == ')') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// What is wrong with the caption under the title-case rule; empty when right.
std::string TitleCaseFault(const std::string& caption)
{
    const std::vector<std::string> words = Words(Shown(caption));
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const char first = w[0];
        std::string lower = w;
        for (char& c : lower) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        const bool minor = kMinorWords.count(lower) != 0;
        if (first >= 'a' && first <= 'z' && (i == 0 || !minor)) return "\"" + w + "\" wants a capital";
        // A short word keeps its capital as the last word ("Convert To").
        if (first >= 'A' && first <= 'Z' && i > 0 && i + 1 < words.size() && minor)
            return "\"" + w + "\" is written in lower case inside a title";
    }
    return {};
}

// A single "&" before a space or at the end is an access-key marker with no
// letter: the menu or label shows nothing where the text meant "and".
bool LosesAmpersand(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\t') return true;
    }
    return false;
}

void CheckWords(const std::string& where, const std::string& text, std::vector<std::string>& faults)
{
    for (const char* bad : kBadWords)
        if (text.find(bad) != std::string::npos) faults.push_back(where + " \"" + text + "\" says \"" + bad + "\"");
    if (text.find("  ") != std::string::npos) faults.push_back(where + " \"" + text + "\" has a doubled blank");
}

void WalkMenu(const std::vector<VsMenuItemTemplate>& items, const std::string& path, std::vector<std::string>& faults)
{
    for (const VsMenuItemTemplate& item : items) {
        if (!item.text) continue;
        const std::string caption = Utf8(item.text);
        const std::string where = path + " > " + Shown(caption);
        if (const std::string fault = TitleCaseFault(caption); !fault.empty()) faults.push_back(where + ": " + fault);
        if (LosesAmpersand(caption)) faults.push_back(where + ": a lone \"&\" hides its character");
        CheckWords(where, caption, faults);
        WalkMenu(item.popup, where, faults);
    }
}

class ShownTexts : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterCommandTable();
        RegisterCanvasContextMenus();
    }
    void ExpectNone(const std::vector<std::string>& faults)
    {
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    }
};

TEST(ShownTextRules, TitleCaseAmpersandsAndBadWordsAreCaught)
{
    struct Case {
        const char* caption;
        bool titleCase;
        bool losesAmpersand;
    };
    const Case cases[] = {
        {"&Browse for Objects...", true, false},
        {"Browse For objects", false, false},
        {"Quick note", false, false},
        {"Text follow Path", false, false},
        {"Convert To", true, false},
        {"Convert To Bitmap", false, false},
        {"Snap to Grid\tCtrl+G", true, false},
        {"Texture Size && Rotation", true, false},
        {"Texture Size & Rotation", true, true},
        {"of Things", false, false},
        {"Copy &All", true, false},
        {"Reset Object Crop/Squeeze", true, false},
        {"Delete Keyframe(s)", true, false},
        {"Auto-Crop (by Edges)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(TitleCaseFault(c.caption).empty(), c.titleCase) << TitleCaseFault(c.caption);
        EXPECT_EQ(LosesAmpersand(c.caption), c.losesAmpersand);
    }
    std::vector<std::string> faults;
    CheckWords("x", "Copy Selecion  as DIB", faults);
    EXPECT_EQ(faults.size(), 3u);
}

TEST_F(ShownTexts, EveryMenuCaptionIsInTitleCaseAndSpelledRight)
{
    std::vector<std::string> faults;
    for (const UINT id : VsMenuTemplateIds())
        WalkMenu(VsFindMenuTemplate(id)->items, "menu " + std::to_string(id), faults);
    ExpectNone(faults);
}

TEST_F(ShownTexts, EveryCommandsCaptionPromptAndTipAreSpelledRight)
{
    std::vector<std::string> faults;
    int count = 0;
    const CommandRow* rows = CommandRows(count);
    for (int i = 0; i < count; ++i) {
        const std::string where = "command " + std::to_string(rows[i].id);
        const std::string caption = Utf8(rows[i].caption);
        if (const std::string fault = TitleCaseFault(caption); !fault.empty())
            faults.push_back(where + " \"" + caption + "\": " + fault);
        if (LosesAmpersand(caption)) faults.push_back(where + " \"" + caption + "\": a lone \"&\" hides its character");
        for (const char16_t* text : {rows[i].caption, rows[i].prompt, rows[i].tooltip})
            if (text) CheckWords(where, Utf8(text), faults);
    }
    ExpectNone(faults);
}

TEST_F(ShownTexts, EveryDialogTextIsSpelledRightAndKeepsItsAmpersands)
{
    std::vector<std::string> faults;
    for (const UINT id : VsDialogTemplateIds()) {
        const VsDialogTemplate& t = *VsFindDialogTemplate(id);
        const std::string where = "dialog " + std::to_string(id);
        if (t.caption) {
            CheckWords(where, Utf8(t.caption), faults);
            // A window's title is a title as a menu's caption is.
            if (const std::string fault = TitleCaseFault(Utf8(t.caption)); !fault.empty())
                faults.push_back(where + " \"" + Utf8(t.caption) + "\": " + fault);
        }
        for (const VsDialogItem& item : t.items) {
            if (!item.text || !*item.text) continue;
            const std::string text = Utf8(item.text);
            CheckWords(where + " control " + std::to_string(item.id), text, faults);
            if (LosesAmpersand(text))
                faults.push_back(where + " control " + std::to_string(item.id) + " \"" + text +
                                 "\": a lone \"&\" hides its character");
        }
    }
    ExpectNone(faults);
}

}  // namespace shown_texts_test
