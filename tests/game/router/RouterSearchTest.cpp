// The route search base, through a search of the test's own: weights by
// role, the request and loading constructors, the result hand-over and the
// save record with its damaged forms.

#include "game/router/ERouterSearch.h"

#include "../SceneTestFixture.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteTarget.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

// A search that finishes when told to.
class TestSearch : public ERouterSearch
{
public:
    using ERouterSearch::ERouterSearch;

    // Only adds up the budget and leaves the status alone, so a search stays computing until
    // Finish is called, however often it is run.
    void Compute(double budget) override { mBudget += budget; }
    int32_t GetResult(ERouterPath& path) override { return ReportResult(path); }
    using ERouterSearch::TakePathRoom;
    // Sets the base's status and path directly, without asking whether they agree; the tests use
    // this to pair a filled path with a status that says none was found.
    void Finish(int32_t status, const ERouterPath& path)
    {
        mStatus = status;
        mPath = path;
    }

    double mBudget = 0.0;
};

// Runs 100 along x and then 50 along y, which gives the length of 150 that the result tests expect
// from its three nodes.
ERouterPath SamplePath()
{
    ERouterPath path(ERouterPath::kTypePolyline);
    path.AppendPoint(Vector(0, 0, 0), 0.0f, 0);
    path.AppendPoint(Vector(100, 0, 0), 0.0f, 1);
    path.AppendPoint(Vector(100, 50, 0), 1.5707964f, 1);
    return path;
}

// Overwrites four bytes in place, in the machine's own byte order, so the record keeps its length
// and the later offsets stay valid. The caller must pass an offset with at least four bytes from
// there to the end.
void PatchInt(std::string& bytes, size_t offset, int32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

class RouterSearchTest : public SceneTest
{
protected:
    EPerson* PersonWith(int32_t role)
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        return person;
    }
    template <typename T>
    T* Add()
    {
        auto* actor = new T();
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }
    // Where the values of a search record start in a save file, and the
    // offsets of the base record's fields from there.
    size_t HeaderBytes()
    {
        // The probe adds no values, so the size of its record is just what SaveRecordOf puts in
        // front of them. The offsets below must be added to this size; they do not count from the
        // start of the bytes.
        const std::string empty = SaveRecordOf(mNothing);
        return empty.size();
    }
    static constexpr size_t kKindAt = 0;
    static constexpr size_t kTargetKindAt = 56;
    // with no target
    static constexpr size_t kFlagsAt = 60;
    // Like the flags offset, this holds only for a record whose target kind is 0: a target's own
    // data would follow the four bytes at 56 and push the later fields back. The weight takes
    // bytes 68 to 71, and the path starts at 72.
    static constexpr size_t kWeightAt = 68;
    static constexpr size_t kPathAt = 72;

    // Writes nothing.
    struct Nothing
    {
        bool SerializeTo(EArchive*) { return true; }
    } mNothing;
};

// Only two roles are singled out: animals weigh 1 and civilians 2. Other roles, actors that are
// not persons and a search without an object share the weight 5.
TEST_F(RouterSearchTest, WeightFollowsThePersonsRole)
{
    const struct
    {
        const char* who;
        EGenericObject* object;
        int32_t weight;
    } cases[] = {
        {"civilian", PersonWith(kPersonRoleCivilian), 2},
        {"animal", PersonWith(kPersonRoleAnimal), 1},
        {"squad", PersonWith(kPersonRoleSquad), 5},
        {"gangster", PersonWith(kPersonRoleGangster), 5},
        {"drowning", PersonWith(kPersonRoleDrowning), 5},
        {"vehicle", Add<EVehicle>(), 5},
        {"object", Add<EObject>(), 5},
        {"nobody", nullptr, 5},
    };
    for (const auto& c : cases)
    {
        const TestSearch search(ERouterSearch::kKindLocal, c.object, Vector(1, 2, 3), Matrix3(), nullptr, 0);
        EXPECT_EQ(search.GetWeight(), c.weight) << c.who;
        EXPECT_EQ(search.GetObjectId(), c.object != nullptr ? c.object->GetId() : -1) << c.who;
    }
}

TEST_F(RouterSearchTest, RequestHoldsItsOwnCloneOfTheTarget)
{
    EObject* crate = Add<EObject>();
    crate->SetTerrainClass(3);
    auto target = std::make_unique<EPositionTarget>(Vector(50, 60, 0), 1.0f);
    target->SetRadiusSq(0, 400.0f);
    // The start position goes in with a w of 0 and is expected back with 1, so the constructor has
    // to make it a proper point instead of keeping it as given.
    TestSearch search(ERouterSearch::kKindStreet, crate, Vector(1, 2, 3, 0),
                      MatrixFromEuler(Vector(90, 0, 0)), target.get(), 0x41);
    // The original is destroyed before the first look at the search's target, so the checks below
    // can only hold if the search owns a separate object.
    target.reset();
    ASSERT_NE(search.GetTarget(), nullptr);
    EXPECT_EQ(search.GetTarget()->GetType(), ERouteTarget::kTypePosition);
    EXPECT_TRUE(search.GetTarget()->GetPosition(0)->IsNear(Vector(50, 60, 0), 0.0f));
    EXPECT_FLOAT_EQ(static_cast<const EPositionTarget*>(search.GetTarget())->GetRadiusSq(), 400.0f);
    EXPECT_EQ(search.GetKind(), 2);
    EXPECT_EQ(search.GetObject(), crate);
    EXPECT_EQ(search.GetTerrainClass(), 3);
    EXPECT_EQ(search.GetStartPosition().w, 1.0f);
    EXPECT_TRUE(search.GetStartRotation().IsNear(MatrixFromEuler(Vector(90, 0, 0)), 0.0f));
    EXPECT_EQ(search.GetFlags(), 0x41);
    EXPECT_EQ(search.GetStatus(), ERouterSearch::kStatusComputing);
    EXPECT_EQ(search.GetPath().GetNodeCount(), 0);

    // The constructor that takes just a kind makes a search to be filled from a record. Until then
    // it holds neutral values: no object and the id -1, terrain class 20, no target, weight 5, and
    // status 5, which is the value of kStatusComputing.
    const TestSearch loading(ERouterSearch::kKindHelicopter);
    EXPECT_EQ(loading.GetKind(), 3);
    EXPECT_EQ(loading.GetObject(), nullptr);
    EXPECT_EQ(loading.GetObjectId(), -1);
    EXPECT_EQ(loading.GetTerrainClass(), 20);
    EXPECT_EQ(loading.GetTarget(), nullptr);
    EXPECT_EQ(loading.GetFlags(), 0);
    EXPECT_EQ(loading.GetStatus(), 5);
    EXPECT_EQ(loading.GetWeight(), 5);
    EXPECT_TRUE(loading.GetStartRotation().IsNear(Matrix3(), 0.0f));
    EXPECT_TRUE(loading.GetStartPosition().IsNear(Vector(0, 0, 0), 0.0f));
}

TEST_F(RouterSearchTest, ResultReachesTheCallerOnlyOnceFound)
{
    TestSearch search(ERouterSearch::kKindLocal, nullptr, Vector(), Matrix3(), nullptr, 0);
    search.Compute(0.004);
    EXPECT_DOUBLE_EQ(search.mBudget, 0.004);
    // This path differs from the sample in type and size, one curve point against three polyline
    // points, so a write to it while nothing is found would show in the checks.
    ERouterPath callers(ERouterPath::kTypeCurve);
    callers.AppendPoint(Vector(7, 7, 7), 0.0f, 0);
    search.Finish(ERouterSearch::kStatusComputing, SamplePath());
    EXPECT_EQ(search.GetResult(callers), 5);
    EXPECT_EQ(callers.GetType(), ERouterPath::kTypeCurve);
    EXPECT_EQ(callers.GetNodeCount(), 1);
    search.Finish(ERouterSearch::kStatusNoPath, SamplePath());
    EXPECT_EQ(search.GetResult(callers), 0);
    EXPECT_EQ(callers.GetNodeCount(), 1);
    // A path that was cut short counts as a result too: both statuses fill the caller's path and
    // are returned as they are, so a caller that minds a partial route must tell 3 from 4.
    for (int32_t found : {ERouterSearch::kStatusFound, ERouterSearch::kStatusCutShort})
    {
        ERouterPath result;
        search.Finish(found, SamplePath());
        EXPECT_EQ(search.GetResult(result), found);
        EXPECT_EQ(result.GetNodeCount(), 3);
        EXPECT_FLOAT_EQ(result.GetLength(), 150.0f);
    }
}

TEST_F(RouterSearchTest, AHandedOverResultMovesIntoTheCallerAndItsRoomServesALaterResult)
{
    // The points added here give the path room of its own, which the hand-over leaves with the
    // search in exchange for the result. An empty path would leave nothing for a later search to
    // take.
    ERouterPath callers(ERouterPath::kTypeCurve);
    for (int32_t i = 0; i < 5; ++i)
        callers.AppendPoint(Vector(7.0f * static_cast<float>(i), 7, 7), 0.0f, 0);
    {
        // The inner block ends this search before the later one asks for room, because its old
        // room becomes available for reuse when it is destroyed.
        TestSearch search(ERouterSearch::kKindLocal, nullptr, Vector(), Matrix3(), nullptr, 0);
        // not found: the caller's path stays as it is
        for (int32_t status : {ERouterSearch::kStatusComputing, ERouterSearch::kStatusNoPath})
        {
            search.Finish(status, SamplePath());
            EXPECT_EQ(search.HandOverResult(callers), status);
            EXPECT_EQ(callers.GetType(), ERouterPath::kTypeCurve);
            EXPECT_EQ(callers.GetNodeCount(), 5);
        }
        search.Finish(ERouterSearch::kStatusCutShort, SamplePath());
        EXPECT_EQ(search.HandOverResult(callers), ERouterSearch::kStatusCutShort);
        EXPECT_EQ(callers.GetType(), ERouterPath::kTypePolyline);
        ASSERT_EQ(callers.GetNodeCount(), 3);
        EXPECT_FLOAT_EQ(callers.GetLength(), 150.0f);
        EXPECT_TRUE(callers.GetNode(2).mPosition.IsNear(Vector(100, 50, 0), 0.0f));
    }
    // the search ended holding the caller's old room; a later one takes a
    // kept room, empty, for its result
    TestSearch later(ERouterSearch::kKindLocal, nullptr, Vector(), Matrix3(), nullptr, 0);
    EXPECT_EQ(later.GetPath().GetRoomBytes(), 0u);
    later.TakePathRoom();
    EXPECT_GT(later.GetPath().GetRoomBytes(), 0u);
    EXPECT_EQ(later.GetPath().GetNodeCount(), 0);
    EXPECT_EQ(later.GetPath().GetCurveCount(), 0);
}

TEST_F(RouterSearchTest, RecordRoundTripKeepsObjectTargetAndTheSavedWeight)
{
    EPerson* walker = PersonWith(kPersonRoleCivilian);
    EObject* crate = Add<EObject>();
    crate->SetPosition(Vector(40, 0, 0));
    const ESightObjectTarget target(crate, 16, 200.0f);
    TestSearch search(ERouterSearch::kKindLocal, walker, Vector(5, 6, 7), MatrixFromEuler(Vector(30, 0, 0)),
                      &target, 0x300);
    search.Finish(ERouterSearch::kStatusCutShort, SamplePath());
    const std::string bytes = SaveRecordOf(search);

    // a role changed since does not change the saved share
    walker->SetRole(kPersonRoleSquad);
    TestSearch back(ERouterSearch::kKindLocal);
    ASSERT_TRUE(ReadSaveRecord(back, bytes));
    EXPECT_EQ(back.GetObject(), walker);
    EXPECT_EQ(back.GetObjectId(), walker->GetId());
    EXPECT_EQ(back.GetWeight(), 2);
    EXPECT_EQ(back.GetFlags(), 0x300);
    EXPECT_EQ(back.GetStatus(), 4);
    EXPECT_TRUE(back.GetStartPosition().IsNear(Vector(5, 6, 7), 0.0f));
    EXPECT_TRUE(back.GetStartRotation().IsNear(MatrixFromEuler(Vector(30, 0, 0)), 1e-6f));
    ASSERT_NE(back.GetTarget(), nullptr);
    EXPECT_EQ(back.GetTarget()->GetType(), 5);
    EXPECT_EQ(static_cast<const ESightObjectTarget*>(back.GetTarget())->GetObject(), crate);
    EXPECT_EQ(back.GetPath().GetNodeCount(), 3);
    // Writing the loaded search again gives the same bytes although the walker's present role
    // would weigh 5, so the stored 2 is what gets written and no field is lost or rounded on the
    // way.
    EXPECT_EQ(SaveRecordOf(back), bytes);

    // the object has gone by the time the game is loaded
    mScene->RemoveActor(walker);
    // An object that can no longer be found is no reason to refuse the record: the search loads
    // without it and has terrain class 20, as a search without an object does.
    TestSearch orphan(ERouterSearch::kKindLocal);
    ASSERT_TRUE(ReadSaveRecord(orphan, bytes));
    EXPECT_EQ(orphan.GetObject(), nullptr);
    EXPECT_EQ(orphan.GetTerrainClass(), 20);
}

TEST_F(RouterSearchTest, SearchWithoutTargetWritesZeroInItsPlace)
{
    EObject* crate = Add<EObject>();
    TestSearch search(ERouterSearch::kKindStreet, crate, Vector(1, 1, 1), Matrix3(), nullptr, 9);
    const std::string bytes = SaveRecordOf(search);
    const size_t at = HeaderBytes();
    int32_t kind = -1;
    int32_t targetKind = -1;
    int32_t flags = -1;
    std::memcpy(&kind, &bytes[at + kKindAt], 4);
    std::memcpy(&targetKind, &bytes[at + kTargetKindAt], 4);
    std::memcpy(&flags, &bytes[at + kFlagsAt], 4);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(targetKind, 0);
    EXPECT_EQ(flags, 9);
    TestSearch back(ERouterSearch::kKindStreet);
    ASSERT_TRUE(ReadSaveRecord(back, bytes));
    EXPECT_EQ(back.GetTarget(), nullptr);
    EXPECT_EQ(back.GetObject(), crate);
    EXPECT_EQ(back.GetFlags(), 9);
}

TEST_F(RouterSearchTest, DamagedRecordsAreRefusedAndTheSearchKeepsWhatItHad)
{
    TestSearch search(ERouterSearch::kKindLocal, nullptr, Vector(1, 1, 1), Matrix3(), nullptr, 9);
    search.Finish(ERouterSearch::kStatusFound, SamplePath());
    const std::string good = SaveRecordOf(search);
    const size_t at = HeaderBytes();
    const auto patched = [&](size_t offset, int32_t value)
    {
        // Starts from a fresh copy of the good record for each case, so a case carries one wrong
        // value and its refusal cannot come from another.
        std::string bytes = good;
        PatchInt(bytes, at + offset, value);
        return bytes;
    };
    // a target of kind 3 whose radii are not one per position
    const EMultiPositionTarget list({Vector(1, 1, 1), Vector(2, 2, 2)});
    TestSearch withList(ERouterSearch::kKindLocal, nullptr, Vector(), Matrix3(), &list, 0);
    // The radii count of this record lies 56 + 4 + 4 + 4 + 24 + 4 + 4 = 100 bytes past the header.
    // Writing 1 there announces one radius for two positions, while the record stays as long as
    // before.
    std::string badList = SaveRecordOf(withList);
    // target kind, record kind, count 2, two vectors, the empty headings
    // and flags, then the radii count
    PatchInt(badList, at + kTargetKindAt + 4 + 4 + 4 + 24 + 4 + 4, 1);

    // The good record has no target, so its flags follow the target kind directly. With that kind
    // patched to 2, the reader takes the flags for the target's own record kind, finds 9 where 2
    // was announced and refuses.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"kind of another search", patched(kKindAt, 2)},
        {"target kind 6", patched(kTargetKindAt, 6)},
        {"negative target kind", patched(kTargetKindAt, -1)},
        {"target of another kind than announced", patched(kTargetKindAt, 2)},
        {"inconsistent target", badList},
        {"weight 0", patched(kWeightAt, 0)},
        {"negative weight", patched(kWeightAt, -4)},
    };
    for (const auto& c : cases)
    {
        // The flags of 77 differ from the record's 9, and the status and empty path differ from
        // its found path of three nodes, so a reader that stored fields before checking the rest
        // would be caught.
        TestSearch keeper(ERouterSearch::kKindLocal, nullptr, Vector(), Matrix3(), nullptr, 77);
        EXPECT_FALSE(ReadSaveRecord(keeper, c.bytes)) << c.name;
        EXPECT_EQ(keeper.GetFlags(), 77) << c.name;
        EXPECT_EQ(keeper.GetStatus(), 5) << c.name;
        EXPECT_EQ(keeper.GetPath().GetNodeCount(), 0) << c.name;
    }
    // Has to come before the cuts below, which do put this message on the console. Its absence
    // here shows that the cases above were refused for something other than the path.
    EXPECT_FALSE(mConsole->Has("ERouterSearch::SerializeFrom failed with !mPath.SerializeFrom"));

    // every cut refuses; a cut inside the path says so
    for (size_t length = at; length < good.size(); ++length)
    {
        TestSearch keeper(ERouterSearch::kKindLocal);
        EXPECT_FALSE(ReadSaveRecord(keeper, good.substr(0, length))) << "cut at " << length;
        EXPECT_EQ(keeper.GetFlags(), 0);
    }
    EXPECT_TRUE(mConsole->Has("ERouterSearch::SerializeFrom failed with !mPath.SerializeFrom"));
    // Makes sure the record goes on past the start of the path, so that some of the cuts above
    // really fell inside it.
    EXPECT_GT(good.size(), at + kPathAt);
}

// The committed sample: one search base record with a list target and a
// found path in a save-game file, made by the writer here. To regenerate it
// after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='RouterSearch*Sample*'
TEST_F(RouterSearchTest, TheCommittedSampleRecordLoads)
{
    const std::filesystem::path committed = vxtest::SourceDir() / "data/saverecords/route-search.bin";
    // the moving animal stands in the scene when the record is written and
    // when it is read
    EPerson* animal = PersonWith(kPersonRoleAnimal);
    // When samples are regenerated, the file is written first and then read as in any other run,
    // so the new sample passes through the same checks at once.
    if (vxtest::RegeneratingSamples())
    {
        EMultiPositionTarget list({Vector(100, 0, 0), Vector(100, 50, 0)});
        list.SetRadiusSqAll(400.0f);
        TestSearch search(ERouterSearch::kKindLocal, animal, Vector(0, 0, 0),
                          MatrixFromEuler(Vector(45, 0, 0)), &list, 0x21);
        search.Finish(ERouterSearch::kStatusFound, SamplePath());
        vxtest::WriteCommittedSample(committed, SaveRecordOf(search));
    }
    const std::string bytes = vxtest::ReadFileBytes(committed);
    ASSERT_FALSE(bytes.empty());
    TestSearch back(ERouterSearch::kKindLocal);
    ASSERT_TRUE(ReadSaveRecord(back, bytes));
    EXPECT_EQ(back.GetObject(), animal);
    EXPECT_EQ(back.GetWeight(), 1);
    EXPECT_EQ(back.GetFlags(), 0x21);
    EXPECT_EQ(back.GetStatus(), 3);
    ASSERT_NE(back.GetTarget(), nullptr);
    EXPECT_EQ(back.GetTarget()->GetPositionCount(), 2);
    EXPECT_EQ(back.GetPath().GetNodeCount(), 3);
    EXPECT_TRUE(back.GetStartRotation().IsNear(MatrixFromEuler(Vector(45, 0, 0)), 1e-6f));
    // written again, the record is the same
    EXPECT_EQ(SaveRecordOf(back), bytes);
}

} // namespace
