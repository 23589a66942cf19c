// The map writer's order of generic objects: by prototype path, then by
// identifier, whatever the prototypes' places in memory.

#include "../objects/KindTestFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace
{

class MapWriterOrderTest : public KindTest
{
protected:
    // Two prototypes built into two fixed slots of one block: with
    // `alphaFirst` alpha takes the lower slot, otherwise beta does, so that
    // two runs hold the same prototypes in opposite memory order.
    void MakePrototypes(bool alphaFirst)
    {
        DropPrototypes();
        EPrototype* slots[2] = {reinterpret_cast<EPrototype*>(mSlots),
                                reinterpret_cast<EPrototype*>(mSlots) + 1};
        mAlpha = new (slots[alphaFirst ? 0 : 1]) EPrototype(
            0, BLWString(u""), BLWString(u"Alpha"), BLWString(u"mod:Prototypes/Objects/Test/alpha.k7p"));
        mBeta = new (slots[alphaFirst ? 1 : 0]) EPrototype(
            0, BLWString(u""), BLWString(u"Beta"), BLWString(u"mod:Prototypes/Objects/Test/beta.k7p"));
        for (EPrototype* prototype : {mAlpha, mBeta})
            prototype->mModelName = BLWString(u"mod:Models/Objects/crate.model");
    }
    void DropPrototypes()
    {
        mScene->Clear();
        for (EPrototype** prototype : {&mAlpha, &mBeta})
        {
            if (*prototype != nullptr)
                (*prototype)->~EPrototype();
            *prototype = nullptr;
        }
    }

    // The same scene each time: objects of both prototypes, interleaved by
    // identifier; each object's own record is kept by identifier.
    std::string WriteScene()
    {
        mRecords.clear();
        for (int32_t id = 40; id < 44; ++id)
        {
            auto* made = static_cast<EGenericObject*>(mScene->CreateObject(id % 2 == 1 ? mAlpha : mBeta, id));
            EXPECT_NE(made, nullptr);
            if (made == nullptr)
                continue;
            made->SetPosition(kit::Vector(100.0f * static_cast<float>(id), 50.0f, 0.0f));
            mRecords.push_back({id, WriteRecord(*made)});
        }
        BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("map.bin"), BLFM_WRITE, false, 0);
        EXPECT_TRUE(mScene->SaveMap(out));
        BLFileSystem::GetInstance()->Close(out);
        return ReadFile("map.bin");
    }

    void TearDown() override
    {
        DropPrototypes();
        KindTest::TearDown();
    }

    alignas(EPrototype) unsigned char mSlots[2 * sizeof(EPrototype)];
    EPrototype* mAlpha = nullptr;
    EPrototype* mBeta = nullptr;
    std::vector<std::pair<int32_t, std::string>> mRecords;
};

TEST_F(MapWriterOrderTest, OneSceneWritesTheSameBytesWhateverOrderItsPrototypesLieIn)
{
    MakePrototypes(true);
    const std::string first = WriteScene();
    MakePrototypes(false);
    const std::string second = WriteScene();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);

    // alpha's objects (odd identifiers) come first, each group in identifier
    // order
    std::vector<std::pair<size_t, int32_t>> found;
    for (const auto& [id, record] : mRecords)
    {
        const size_t at = first.find(record);
        ASSERT_NE(at, std::string::npos) << id;
        found.push_back({at, id});
    }
    std::sort(found.begin(), found.end());
    std::vector<int32_t> order;
    for (const auto& entry : found)
        order.push_back(entry.second);
    EXPECT_EQ(order, (std::vector<int32_t>{41, 43, 40, 42}));

    // and the file reads back with every object under its prototype
    mScene->Clear();
    Know("mod:Prototypes/Objects/Test/alpha.k7p", mAlpha);
    Know("mod:Prototypes/Objects/Test/beta.k7p", mBeta);
    BLFile* in = BLFileSystem::GetInstance()->Open(OsPath("map.bin"), BLFM_READ, false, 0);
    ASSERT_TRUE(mScene->LoadMap(in));
    BLFileSystem::GetInstance()->Close(in);
    for (int32_t id = 40; id < 44; ++id)
    {
        EGenericObject* back = mScene->GetGenericObject(id);
        ASSERT_NE(back, nullptr) << id;
        EXPECT_EQ(back->GetPrototype(), id % 2 == 1 ? mAlpha : mBeta) << id;
    }
}

} // namespace
