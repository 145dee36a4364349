#include "animation/RecordKeyNames.h"


namespace {

struct KeyName {
    int code;
    const char16_t* shown;
    // Upper-case texts accepted for the code; the left-hand Win key and the
    // OEM punctuation keys are shown but cannot be typed.
    const char16_t* accepted[2];
};

const KeyName kKeyNames[] = {
    {8, u"Backspace", {u"BACKSPACE"}},
    {9, u"Tab", {u"TAB"}},
    {12, u"Clear", {u"CLEAR"}},
    {13, u"Enter", {u"ENTER", u"RETURN"}},
    {16, u"Shift", {u"SHIFT"}},
    {17, u"Control", {u"CONTROL", u"CTRL"}},
    {18, u"Alt", {u"ALT"}},
    {19, u"Pause", {u"PAUSE"}},
    {20, u"CapsLock", {u"CAPSLOCK"}},
    {33, u"PageUp", {u"PAGEUP"}},
    {34, u"PageDown", {u"PAGEDOWN"}},
    {35, u"End", {u"END"}},
    {36, u"Home", {u"HOME"}},
    {37, u"Left", {u"LEFT"}},
    {38, u"Up", {u"UP"}},
    {39, u"Right", {u"RIGHT"}},
    {40, u"Down", {u"DOWN"}},
    {41, u"Select", {u"SELECT"}},
    {43, u"Execute", {u"EXECUTE"}},
    {44, u"PrntScr", {u"PRNTSCR"}},
    {45, u"Insert", {u"INSERT"}},
    {46, u"Delete", {u"DELETE"}},
    {47, u"Help", {u"HELP"}},
    {91, u"Win", {}},
    {92, u"Win", {u"WIN"}},
    {106, u"NUM *", {u"*"}},
    {107, u"NUM +", {u"+"}},
    {109, u"NUM -", {u"-"}},
    {110, u"NUM .", {u"."}},
    {111, u"NUM /", {u"/"}},
    {112, u"F1", {u"F1"}},
    {113, u"F2", {u"F2"}},
    {114, u"F3", {u"F3"}},
    {115, u"F4", {u"F4"}},
    {116, u"F5", {u"F5"}},
    {117, u"F6", {u"F6"}},
    {118, u"F7", {u"F7"}},
    {119, u"F8", {u"F8"}},
    {120, u"F9", {u"F9"}},
    // F10 (121) has no name: it shows as "79" and cannot be typed back.
    {122, u"F11", {u"F11"}},
    {123, u"F12", {u"F12"}},
    {144, u"NumLock", {u"NUMLOCK"}},
    {145, u"Scroll", {u"SCROLL"}},
    {187, u"OEM +", {}},
    {188, u"OEM ,", {}},
    {189, u"OEM -", {}},
    {190, u"OEM .", {}},
};

bool IsDigitOrCapital(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

} // namespace

CString RecordKeyName(int code)
{
    for (const KeyName& key : kKeyNames)
        if (key.code == code)
            return CString(key.shown);
    if (IsDigitOrCapital(code))
        return CString(char16_t(code));
    if (code >= 58 && code <= 64)
        return CString();
    CString text;
    text.Format(u"%02x", unsigned(code));
    // "f1" ... "f9" (codes 0xF1 to 0xF9) would be typed back as the function
    // keys: these carry the prefix that keeps them their own.
    const int typedBack = RecordKeyCode(text);
    if (typedBack != 0 && typedBack != code)
        text = CString(u"0x") + text;
    return text;
}

int RecordKeyCode(const CString& typed)
{
    CString text = typed;
    text.MakeUpper();
    for (const KeyName& key : kKeyNames)
        for (const char16_t* accepted : key.accepted)
            if (accepted && text == accepted)
                return key.code;
    if (text.GetLength() == 1 && IsDigitOrCapital(text[0]))
        return text[0];
    if (text.GetLength() > 2 && text.Left(2) == u"0X") {
        // Hexadecimal digits up to the first other character; a code beyond
        // 16 bits is cut to its low word as the settings keep it.
        unsigned value = 0;
        for (int i = 2; i < text.GetLength(); ++i) {
            const char16_t c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                break;
            value = ((value << 4) | unsigned(digit)) & 0xFFFFFFu;
        }
        return int(value & 0xFFFF);
    }
    return 0;
}
