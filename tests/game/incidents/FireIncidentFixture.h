#pragma once
// What the fire incidents' tests share: a scene with a freeplay controller
// (not started), burnable plain objects, houses and open houses carrying
// fire objects, all entered in the scene grid, pedestrians of a gender, a
// parameter section built from keys, and draws of the shared generator
// looked at ahead of a start.

#include "../freeplay/FreeplayRulesFixture.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EPersonPrototype.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLXmlDocument.h"
#include "render/CoreTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fireincidenttest
{

using kit::Vector;

// The incident's element in a parameter file, with the keys given.
class Section
{
public:
    Section(const char* className, const std::string& keys)
    {
        const std::string xml = std::string("<") + className + ">" + keys + "</" + className + ">";
        const BLWString text(xml.c_str());
        mDocument.Parse(text.GetText());
    }
    const BLXmlElement* Get() const { return mDocument.RootElement(); }

private:
    BLXmlDocument mDocument;
};

inline const std::string kBaseKeys = R"(<Enabled value="1"/><AverageFrequency value="3"/><Worth value="5"/>)";

// One fire object of an object: where it sits relative to the object, and
// its state.
struct FireSpec
{
    float dx = 0.0f;
    bool inHouse = false;
    bool active = true;
    const char* material = "Standard";
};

// The first n draws of the shared generator after seeding it.
inline std::vector<int> DrawsAfter(uint32_t seed, int n)
{
    BLSRand(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(BLRand());
    BLSRand(seed);
    return out;
}

// The first seed from 1 on whose first n draws the test accepts; the
// generator is left seeded with it.
inline uint32_t SeedWhere(int n, const std::function<bool(const std::vector<int>&)>& accept)
{
    for (uint32_t seed = 1; seed < 100000; ++seed)
    {
        if (accept(DrawsAfter(seed, n)))
        {
            BLSRand(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
    return 0;
}

// A clock the test moves.
class FireTestClock : public ICoreTime
{
public:
    double GetCoreTime() const override { return mNow; }
    float GetFrameDelta() const override { return 0.0f; }
    double mNow = 100.0;
};

class FireIncidentTest : public freeplayrules::FreeplayRulesTest
{
protected:
    void SetUp() override
    {
        FreeplayRulesTest::SetUp();
        SetCoreTimeSource(&mClock);
        mFreeplay = Begin();
    }
    void TearDown() override
    {
        SetCoreTimeSource(nullptr);
        EFreeplay::ClearEventCreators();
        BLSRand(1);
        FreeplayRulesTest::TearDown();
    }

    // The incident with the square (0, 0)-(5000, 5000) as its area.
    template <typename T>
    static T& InArea(T& incident)
    {
        incident.SetArea(Vector(0.0f, 0.0f, 0.0f), Vector(5000.0f, 5000.0f, 0.0f));
        return incident;
    }

    // A generic object of the kind (kActorObject, kActorHouse,
    // kActorOpenHouse) at the point with a 20-unit box, its fire objects as
    // given, in the scene and its grid.
    EGenericObject* AddBurnable(int32_t kind, const Vector& at, const std::vector<FireSpec>& fires = {{}})
    {
        EGenericObject* object = nullptr;
        if (kind == kActorHouse)
            object = new EHouse();
        else if (kind == kActorOpenHouse)
            object = new EOpenHouse();
        else
            object = new EObject();
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetTransformRaw(at, object->GetRotation());
        object->ResetBoundingBox();
        object->ExtendBoundingBox(Vector(at.x - 10.0f, at.y - 10.0f, at.z, 1.0f),
                                  Vector(at.x + 10.0f, at.y + 10.0f, at.z + 100.0f, 1.0f));
        mScene->GetGrid().RemoveActor(object, true);
        mScene->GetGrid().InsertActor(object);
        for (const FireSpec& spec : fires)
            AddFireTo(object, Vector(at.x + spec.dx, at.y, at.z, 1.0f), spec);
        return object;
    }

    EFireObject* AddFireTo(EGenericObject* owner, const Vector& at, const FireSpec& spec)
    {
        auto* fire = new EFireObject(at, 20.0f, 40.0f, spec.material);
        EXPECT_EQ(mScene->AddActor(fire, false), fire);
        fire->SetOwner(owner);
        fire->SetInHouse(spec.inHouse);
        fire->SetActive(spec.active);
        // once in the grid, whatever the construction entered
        mScene->GetGrid().RemoveActor(fire, true);
        mScene->GetGrid().InsertActor(fire);
        owner->mFireObjects.push_back(fire);
        return fire;
    }

    // Every actor leaves the scene, the fire objects first (their owners
    // hold them).
    void ClearActors()
    {
        std::vector<EActor*> fires;
        std::vector<EActor*> others;
        const EScene::ActorMap& actors = mScene->GetActors();
        for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
            (EActor::AsFireObject(node->mValue) != nullptr ? fires : others).push_back(node->mValue);
        for (EActor* actor : fires)
            mScene->RemoveActor(actor);
        for (EActor* actor : others)
            mScene->RemoveActor(actor);
    }

    static EFireObject* FireOf(const EGenericObject* object, size_t index = 0)
    {
        return EActor::AsFireObject(object->mFireObjects.at(index));
    }

    EPersonPrototype* Prototype(int32_t gender)
    {
        mPrototypes.push_back(
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"person"), BLWString(u"person.k7p")));
        mPrototypes.back()->mGender = gender;
        return mPrototypes.back().get();
    }

    EPerson* AddPedestrian(const Vector& at, int32_t gender = 0)
    {
        auto* person = new EPerson(Prototype(gender));
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleCivilian);
        person->SetTransformRaw(at, person->GetRotation());
        person->ResetBoundingBox();
        person->ExtendBoundingBox(Vector(at.x - 10.0f, at.y - 10.0f, at.z, 1.0f),
                                  Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
        mScene->GetGrid().RemoveActor(person, true);
        mScene->GetGrid().InsertActor(person);
        return person;
    }

    // The controller counts the scene again (it does every five seconds).
    void CountScene()
    {
        mClock.mNow += 10.0;
        mFreeplay->RefreshStatistics();
    }

    // Loads the score keys of the file into the controller.
    void LoadScores(const std::string& keys)
    {
        mDir.Write("scores.xml", "<f>" + keys + "</f>");
        mFreeplay->LoadParameters(false, PathOf("scores.xml").GetText());
    }

    FireTestClock mClock;
    EFreeplay* mFreeplay = nullptr;
    std::vector<std::unique_ptr<EPersonPrototype>> mPrototypes;
};

} // namespace fireincidenttest
