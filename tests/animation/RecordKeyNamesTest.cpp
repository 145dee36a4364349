/*
 * Checks the two directions between key codes and their names, first with tables and then over the
 * codes 1 to 255, where a shown name must type back as the same code or be refused with 0.
 */
#include "animation/RecordKeyNames.h"

#include <gtest/gtest.h>

TEST(RecordKeyNames, ShowsCodesByName)
{
    // Codes without a name show as hex digits: 121 is 0x79, 5 becomes "05". From 0xF1 to 0xF9 a
    // prefix is added, since a bare "f1" would read as the function key.
    const struct {
        int code;
        const char16_t* shown;
    } cases[] = {
        {118, u"F7"},   {119, u"F8"},     {13, u"Enter"}, {91, u"Win"}, {106, u"NUM *"}, {190, u"OEM ."},
        {65, u"A"},     {48, u"0"},       {60, u""},      {121, u"79"}, {5, u"05"},      {0x1234, u"1234"},
        {0xF1, u"0xf1"}, {0xF9, u"0xf9"}, {0xFA, u"fa"},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordKeyName(c.code), c.shown) << c.code;
}

TEST(RecordKeyNames, TakesTypedTextBackAsCodes)
{
    const struct {
        const char16_t* typed;
        int code;
    } cases[] = {
        {u"f7", 118},     {u"F12", 123},  {u"return", 13}, {u"Ctrl", 17}, {u"win", 92}, {u"+", 107},
        {u"0x41", 65},    {u"0X7a", 122}, {u"a", 65},      {u"7", 55},
        // Refused: F10's shown form, names that are shown only, and empty or odd text.
        {u"79", 0},       {u"oem .", 0},  {u"", 0},        {u"0x", 0},    {u"F10", 0},  {u"ab", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordKeyCode(c.typed), c.code) << CString(c.typed).ToUtf8();
}

TEST(RecordKeyNames, AShownNameIsNeverTypedBackAsAnotherKey)
{
    for (int code = 1; code < 256; ++code) {
        // Both Windows keys show as "Win", which types back as the right one.
        if (code == 91)
            continue;
        // Code 118 shows as "F7" and returns 118; 121 shows as "79" and returns 0, which is
        // allowed.
        const int back = RecordKeyCode(RecordKeyName(code));
        EXPECT_TRUE(back == code || back == 0) << code << " shown as " << RecordKeyName(code).ToUtf8() << " gives " << back;
    }
}
