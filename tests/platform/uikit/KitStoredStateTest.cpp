/*
 * Checks the text form of stored records, a count followed by groups of numbers, by writing and
 * reading it back and by feeding the parser damaged text.
 */
#include "platform/uikit/KitStoredState.h"

#include <gtest/gtest.h>

namespace kit_stored_state_test {

TEST(KitStoredState, RecordsRoundTripAndDamageIsRefused)
{
    const std::vector<std::vector<long long>> records = {{9, 76, 33001}, {0, 117, 33002}};
    const CString text = KitFormatStoredRecords(records);
    EXPECT_EQ(text, u"2;9,76,33001;0,117,33002");
    std::vector<std::vector<long long>> read;
    ASSERT_TRUE(KitParseStoredRecords(text, 3, 10, read));
    EXPECT_EQ(read, records);
    EXPECT_TRUE(KitParseStoredRecords(u"0", 3, 10, read));
    EXPECT_TRUE(read.empty());

    // Three numbers are expected per record and at most 10 records. Refused are, among others, a
    // count that does not match, an empty field, a sign, a blank, an 11-digit number and a
    // separator at the end.
    for (const char16_t* damaged :
         {u"", u";", u"2;9,76,33001", u"1;9,76,33001;1,2,3", u"1;9,76", u"1;9,76,33001,4", u"1;9,,33001",
          u"1;9,76,33001;", u"1;-9,76,33001", u"1;9,76,12345678901", u"11;1,1,1", u"99999999999", u"1;9 ,76,33001",
          u"1;9,76,33001,", u"x;9,76,33001"}) {
        EXPECT_FALSE(KitParseStoredRecords(damaged, 3, 10, read)) << CString(damaged).ToUtf8();
    }
    // The count bounds the work, not the text: a huge count with no records is refused at once.
    EXPECT_FALSE(KitParseStoredRecords(u"9999999999", 3, 10, read));
}

}  // namespace kit_stored_state_test
