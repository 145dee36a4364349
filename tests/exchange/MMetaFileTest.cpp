// The enhanced-metafile holder: its record with and without a metafile,
// creation by class name, and stored sizes that lie.

#include "exchange/MMetaFile.h"

#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace m_meta_file_test {

using Bytes = std::vector<BYTE>;

void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(BYTE(v >> (8 * i)));
}

// A complete enhanced metafile: its header record (a 20 × 10 picture) and the end record.
Bytes SmallEmf()
{
    Bytes b;
    // type, size, bounds, frame (0.01 mm), signature, version, bytes, records,
    // handles, description, palette entries, device pixels, device millimetres
    const uint32_t header[] = {1,   88, 0, 0, 19, 9, 0,    0,    508, 254, 0x464D4520, 0x10000,
                               108, 2,  1, 0, 0,  0, 1000, 1000, 254, 254};
    for (uint32_t v : header) Put32(b, v);
    const uint32_t eof[] = {14, 20, 0, 16, 20};
    for (uint32_t v : eof) Put32(b, v);
    return b;
}

Bytes Store(CMMetaFile& holder)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        holder.Serialize(ar);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// False when the archive refused the bytes.
bool Load(CMMetaFile& holder, Bytes bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        holder.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

TEST(MMetaFileTest, WithoutAMetafileItStoresTheBlockAndZero)
{
    CMMetaFile holder;
    for (int i = 0; i < CMMetaFile::kBlockBytes; ++i) holder.m_block[i] = BYTE(i + 1);
    const Bytes stored = Store(holder);
    ASSERT_EQ(stored.size(), 28u);
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(stored[23], 24);
    EXPECT_EQ(Bytes(stored.begin() + 24, stored.end()), Bytes(4, 0));
}

TEST(MMetaFileTest, TheMetafileAndBlockComeBackUnchanged)
{
    const Bytes emf = SmallEmf();
    CMMetaFile holder;
    holder.m_block[5] = 0xAB;
    ASSERT_TRUE(holder.SetMetafileBytes(emf.data(), emf.size()));
    const Bytes stored = Store(holder);
    EXPECT_EQ(stored.size(), 28 + emf.size());

    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CMMetaFile"));
    auto* loaded = dynamic_cast<CMMetaFile*>(made.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CMMetaFile")->m_wSchema, 0x80000001u);
    ASSERT_TRUE(Load(*loaded, stored));
    EXPECT_EQ(loaded->GetMetafileBytes(), emf);
    EXPECT_EQ(loaded->m_block[5], 0xAB);

    // Loading again replaces the metafile; a record without one keeps it.
    Bytes other = stored;
    other[5] = 0xCD;
    ASSERT_TRUE(Load(*loaded, other));
    EXPECT_EQ(loaded->m_block[5], 0xCD);
    EXPECT_EQ(loaded->GetMetafileBytes(), emf);
    CMMetaFile empty;
    ASSERT_TRUE(Load(*loaded, Store(empty)));
    EXPECT_TRUE(loaded->HasMetafile());
}

TEST(MMetaFileTest, SizesBeyondTheArchiveAreRefusedAndForeignBytesKeptOut)
{
    Bytes hostile(24, 0);
    Put32(hostile, 0xFFFFFFF0u);
    hostile.resize(hostile.size() + 64, 0);
    CMMetaFile holder;
    EXPECT_FALSE(Load(holder, hostile));
    EXPECT_FALSE(holder.HasMetafile());
    EXPECT_FALSE(Load(holder, Bytes(20, 0)));

    Bytes foreign(24, 0);
    Put32(foreign, 8);
    foreign.resize(foreign.size() + 8, 0x55);
    EXPECT_TRUE(Load(holder, foreign));
    EXPECT_FALSE(holder.HasMetafile());
}

}  // namespace m_meta_file_test
