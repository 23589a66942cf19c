#pragma once
// What the tests of carrying and setting down share: the technical work
// fixture's running game (four ticks a second), prototypes and persons,
// plus plain objects with boxes, a mission that records the pull and
// pick-up notices, the voice table, and the debug lines recorded.

#include "TechnicalWorkFixture.h"
#include "game/objects/EObject.h"
#include "game/scene/EPersonPrototype.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "ge_baselib/BLWorldQuery.h"

#include <memory>
#include <string>
#include <vector>

namespace carrying
{

// Records the notices of pulling and picking up.
class CarryMission : public boarding::BoardingMission
{
public:
    void OnPulled(EGenericObject* object) override { pulled.push_back(IdOf(object)); }
    void OnPullAttached(EGenericObject* object) override { attached.push_back(IdOf(object)); }
    void OnPickedUp(EGenericObject* object) override { pickedUp.push_back(IdOf(object)); }
    static int32_t IdOf(const EGenericObject* object) { return object != nullptr ? object->GetId() : -1; }
    std::vector<int32_t> pulled;
    std::vector<int32_t> attached;
    std::vector<int32_t> pickedUp;
};

// A debug line as the drawing hook received it.
struct Line
{
    kit::Vector from;
    kit::Vector to;
    uint8_t r, g, b, a;
};

// A plain object whose animations the test records.
class Thing : public EObject
{
public:
    using EObject::EObject;
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        EObject::PlayAnimation(name, looped, immediate, wait);
    }
    bool IsAnimationFinished() const override { return finished; }
    // The forces physics received.
    void ApplyForceToAllBodies(const kit::Vector& force) override { forces.push_back(force); }
    std::vector<std::string> played;
    std::vector<kit::Vector> forces;
    bool finished = true;
};

} // namespace carrying

class CarryingTest : public TechnicalWorkTest
{
protected:
    void SetUp() override
    {
        TechnicalWorkTest::SetUp();
        mCarryMission = new carrying::CarryMission();
        mGame->SetMission(mCarryMission);
        mMission = mCarryMission;
        if (EVoiceTable::GetInstance() == nullptr)
        {
            EVoiceTable::Create();
            mOwnVoices = true;
        }
        if (EGameSound::GetInstance() == nullptr)
            EGameSound::Create();
        GetWorldHooks().drawLine3D = [this](const kit::Vector& from, const kit::Vector& to, uint8_t r,
                                            uint8_t g, uint8_t b, uint8_t a, float) {
            mLines.push_back({from, to, r, g, b, a});
        };
    }
    void TearDown() override
    {
        GetWorldHooks().drawLine3D = nullptr;
        TechnicalWorkTest::TearDown();
        if (mOwnVoices)
            EVoiceTable::Destroy();
    }

    // A plain object at the point with a box of the half width and height.
    // Moving it later gives it the box its own placement makes.
    carrying::Thing* AddThing(const kit::Vector& at, float half = 20.0f, float height = 100.0f)
    {
        auto* object = Add(new carrying::Thing(), at);
        Box(*object, at, half, height);
        object->played.clear();
        return object;
    }
    // A person prototype known under the path.
    EPrototype* KnowPersonPrototype(const std::string& path)
    {
        auto prototype = std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"known person"),
                                                            BLWString(path.c_str()));
        EPrototype* raw = prototype.get();
        mOwnedPrototypes.push_back(std::move(prototype));
        mKnown[path] = raw;
        EPrototypeManager::GetInstance()
            ->GetDirectory(raw->GetType(), BLWString(u"known"))
            .Insert(BLWString(path.c_str()), raw);
        return raw;
    }
    // Forgets a prototype that the test made known.
    void Forget(const std::string& path)
    {
        const auto found = mKnown.find(path);
        if (found == mKnown.end())
            return;
        auto& entries =
            EPrototypeManager::GetInstance()->GetDirectory(found->second->GetType(), BLWString(u"known"));
        if (auto* entry = entries.Find(BLWString(path.c_str())))
            entry->mValue = nullptr;
        mKnown.erase(found);
    }
    // The game clock moves on by the ticks (a quarter second each).
    void Ticks(int32_t count)
    {
        for (int32_t n = 0; n < count; ++n)
        {
            mClock.now += 0.25;
            mGame->GetClock().Tick();
        }
    }
    // The scene's objects (actor type 2) with the name.
    std::vector<EGenericObject*> ObjectsNamed(const char16_t* name) const
    {
        std::vector<EGenericObject*> found;
        const EScene::ActorMap& all = mScene->GetGenericObjects();
        for (auto* node = all.First(); node != nullptr; node = all.Next(node))
        {
            if (node->mValue->GetName().EqualsNoCase(name))
                found.push_back(EActor::AsGenericObject(node->mValue));
        }
        return found;
    }
    int32_t VoiceCount() const { return EVoiceTable::GetInstance()->GetRequestCount(); }
    const EVoiceTable::Request& LastVoice() const { return EVoiceTable::GetInstance()->GetLastRequest(); }
    static bool Near(const kit::Vector& a, const kit::Vector& b, float tolerance = 1e-3f)
    {
        return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
               std::fabs(a.z - b.z) < tolerance;
    }

    carrying::CarryMission* mCarryMission = nullptr;
    bool mOwnVoices = false;
    std::vector<carrying::Line> mLines;
};
