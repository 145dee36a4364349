// The after-capture presets file: versions 10 and 12 read with the defaults
// of the fields they lack, version 14 written, damaged files refused whole.
#include "animation/UserDiffData.h"
#include "app/CapturePreset.h"

#include "common/ScratchFolder.h"
#include "platform/framework/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace capture_preset_test {

using Bytes = std::vector<unsigned char>;

// Little-endian fields as the file has them.
struct Writer {
    Bytes bytes;
    Writer& Int(int v)
    {
        // The value is made unsigned before shifting, so negative numbers split cleanly too: -12
        // becomes F4 FF FF FF.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i)));
        return *this;
    }
    Writer& Ints(std::initializer_list<int> values)
    {
        for (int v : values) Int(v);
        return *this;
    }
    Writer& Double(double v)
    {
        unsigned char raw[8];
        // Copies the eight bytes in the machine's own order, which matches the file's order on a
        // little-endian machine.
        std::memcpy(raw, &v, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
        return *this;
    }
    // The framework's Unicode string: marker, length byte, UTF-16 units.
    Writer& Name(const char* ascii)
    {
        // "One" becomes FF FE FF 03 and then 4F 00 6E 00 65 00. A single length byte holds only
        // short names, as 0xFF in its place announces a longer length field.
        bytes.insert(bytes.end(), {static_cast<unsigned char>(0xFF), static_cast<unsigned char>(0xFE), static_cast<unsigned char>(0xFF), static_cast<unsigned char>(std::strlen(ascii))});
        for (const char* p = ascii; *p; ++p) bytes.insert(bytes.end(), {static_cast<unsigned char>(*p), static_cast<unsigned char>(0)});
        return *this;
    }
    // The fields every version has, for one preset.
    Writer& Common(const char* name)
    {
        // The order of these calls is the file's order. The fields after the name are 20 integers
        // and one double, 88 bytes in all, so a record named "One" takes 98.
        Name(name).Ints({1, 1, 1, 40});           // border, shadow, sharpen on and amount
        Ints({1, 3, 50, 640, 480, 1});            // variant A
        Ints({1, 1, 0, 1, 1}).Double(1.5);        // photo filters, four flags, gamma
        return Ints({0, 1, -20, 15, 99});         // auto level, desaturate, three amounts
    }
};

std::vector<CapturePreset> Read(Bytes bytes)
{
    // The file works on the caller's buffer without copying it. Taking bytes by value keeps that
    // buffer alive until the archive and the file are gone.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return ReadCapturePresets(ar);
}

Bytes Written(const std::vector<CapturePreset>& presets)
{
    CMemFile file;
    {
        // The archive buffers what it writes and hands over the rest when it is destroyed, so its
        // scope must end before the file's bytes are read.
        CArchive ar(&file, CArchive::store);
        WriteCapturePresets(ar, presets);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// Compares a preset with the values Writer::Common puts into the file, so the two must be changed
// together.
void ExpectCommon(const CapturePreset& p, const char16_t* name)
{
    EXPECT_EQ(p.name, CString(name));
    EXPECT_EQ(p.border, 1);
    EXPECT_EQ(p.sharpenAmount, 40);
    EXPECT_EQ(p.a, (CaptureResizeVariant{1, 3, 50, 640, 480, 1}));
    EXPECT_EQ(p.filters.brightnessOn, 0);
    EXPECT_EQ(p.filters.gammaOn, 1);
    EXPECT_EQ(p.filters.gamma, 1.5);
    EXPECT_EQ(p.filters.desaturateOn, 1);
    EXPECT_EQ(p.filters.contrastAmount, -20);
    EXPECT_EQ(p.filters.boostAmount, 99);
    // What no version before 13 has.
    EXPECT_EQ(p.crispOn, 0);
    EXPECT_EQ(p.crispAmount, 0);
    EXPECT_EQ(p.b, (CaptureResizeVariant{0, 0, 100, 320, 200, 0}));
    EXPECT_EQ(p.c, (CaptureResizeVariant{0, 0, 100, 320, 200, 0}));
}

TEST(CapturePresets, AFileWithoutVersionIsVersionTenWithoutButtonizeAndFeather)
{
    Writer w;
    // A first number that is not negative is the count itself, here 2, and the records follow
    // directly.
    w.Int(2).Common("One").Common("Two");
    const std::vector<CapturePreset> read = Read(w.bytes);
    ASSERT_EQ(read.size(), 2u);
    ExpectCommon(read[0], u"One");
    ExpectCommon(read[1], u"Two");
    EXPECT_EQ(read[1].buttonize, 0);
    EXPECT_EQ(read[1].feather, 0);
}

TEST(CapturePresets, VersionTwelveReadsButtonizeAndFeatherAndIsWrittenAsFourteen)
{
    Writer w;
    // A negative first number is the version with its sign turned, and the count comes after it.
    // The last two integers are the fields that version 12 adds to each record.
    w.Ints({-12, 1}).Common("Mine").Ints({1, 1});
    const std::vector<CapturePreset> read = Read(w.bytes);
    ASSERT_EQ(read.size(), 1u);
    ExpectCommon(read[0], u"Mine");
    EXPECT_EQ(read[0].buttonize, 1);
    EXPECT_EQ(read[0].feather, 1);

    Writer expected;
    expected.Ints({-14, 1}).Common("Mine").Ints({1, 1});   // buttonize, feather
    expected.Ints({0, 0}).Ints({0, 0, 100, 320, 200, 0});   // crisp, variant B
    expected.Ints({0, 0, 100, 320, 200, 0});                // variant C
    // Comparing the bytes pins the layout itself, which reading back alone could not do, since a
    // reader and a writer with the same mistake would still agree.
    EXPECT_EQ(Written(read), expected.bytes);
    EXPECT_EQ(Read(Written(read)), read);
}

TEST(CapturePresets, VersionFourteenKeepsEveryField)
{
    CapturePreset p;
    // U+20AC needs both bytes of its UTF-16 unit, so a name narrowed to single bytes on the way
    // would not survive.
    p.name = u"\u20AC full";
    p.crispOn = 1;
    p.crispAmount = 33;
    p.b = {1, 2, 60, 800, 600, 1};
    p.c = {1, 4, 70, 1024, 768, 0};
    p.filters.gamma = 0.25;
    p.feather = 1;
    // The default preset comes second, so a field too many or too few in the first record would
    // shift it and show up.
    const std::vector<CapturePreset> presets{p, CapturePreset{}};
    EXPECT_EQ(Read(Written(presets)), presets);
}

TEST(CapturePresets, DamagedFilesRaiseTheArchiveExceptionAndLeaveTheListAsItWas)
{
    std::vector<Bytes> damaged;
    damaged.push_back(Writer().Ints({-14, 0x7FFFFFFF}).bytes);           // a count the bytes cannot hold
    damaged.push_back(Writer().Ints({-15, 0}).bytes);                    // a version from the future
    damaged.push_back(Writer().Ints({-5}).bytes);                        // a negative count
    damaged.push_back(Writer().Ints({-12, 1}).Common("Cut").bytes);      // a record cut short
    // Two bytes are too few even for the first integer.
    damaged.push_back(Bytes{0x01, 0x00});
    ScratchFolder scratch;
    const CString path = scratch.ChildC("presets.lib");
    for (const Bytes& bytes : damaged) {
        EXPECT_THROW(
            {
                try {
                    Read(bytes);
                } catch (CException* e) {
                    // The framework throws its exceptions as pointers that the catcher must
                    // delete. Throwing a standard exception afterwards gives EXPECT_THROW a type
                    // to match without leaking the first.
                    e->Delete();
                    throw std::runtime_error("damaged");
                }
            },
            std::runtime_error);
        // The stream is a temporary, so it is closed at the end of the statement and the file is
        // complete before it is loaded.
        std::ofstream(path.ToUtf8(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Starts with one named entry, so a failed load that clears or partly fills the list is
        // noticed.
        std::vector<CapturePreset> presets(1);
        presets[0].name = u"Kept";
        EXPECT_FALSE(LoadCapturePresetsFile(path, presets));
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets[0].name, CString(u"Kept"));
    }
}

TEST(CapturePresets, TheFileLiesInThePresetFolderAndIsReplacedWhole)
{
    ScratchFolder scratch;
    // The override is global to the program, so it is set to an empty string again at the end of
    // the test.
    CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
    const CString path = CapturePresetsPath(true);
    EXPECT_TRUE(path.Right(12) == CString(u"/presets.lib")) << path.ToUtf8();
    CapturePreset p;
    p.name = u"A";
    ASSERT_TRUE(SaveCapturePresetsFile(path, {p}));
    // Saves a longer list over the first file. Reading back 2 presets, and not 1 or 3, shows that
    // the second save replaced the first.
    ASSERT_TRUE(SaveCapturePresetsFile(path, {p, p}));
    std::vector<CapturePreset> read;
    ASSERT_TRUE(LoadCapturePresetsFile(path, read));
    EXPECT_EQ(read.size(), 2u);
    CUserDiffData::SetDocumentsFolderOverride(CString());
}

}  // namespace capture_preset_test
