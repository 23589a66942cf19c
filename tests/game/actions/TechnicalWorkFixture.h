#pragma once
// What the tests of the technical work actions share: the open-house
// fixture's running game (four ticks a second) and mission, a prototype
// manager that knows small prototypes by their device paths, a particle
// manager, persons whose animations the test finishes, and a mission that
// records the hooks of the technical work.

#include "../vehicles/ArchiveCuts.h"
#include "HouseActionsFixture.h"
#include "game/actions/EActionPush.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace techwork
{

// A person that records its animations and whose animation finishes when
// the test says so.
class WorkPerson : public EPerson
{
public:
    using EPerson::EPerson;
    void PlayIdleAnimation() override { played.emplace_back("<idle>"); }
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        EPerson::PlayAnimation(name, looped, immediate, wait);
    }
    bool IsAnimationFinished() const override { return finished; }
    std::vector<std::string> played;
    bool finished = true;
};

} // namespace techwork

class TechnicalWorkTest : public HouseActionsTest
{
protected:
    static constexpr const char* kBagPath = "mod:Prototypes/Objects/Equipment/thwbag.k7p";

    void SetUp() override
    {
        HouseActionsTest::SetUp();
        ASSERT_NE(EPrototypeManager::Create(), nullptr);
        if (ParticleManager::GetInstance() == nullptr)
        {
            ParticleManager::Create();
            mOwnParticles = true;
        }
    }
    void TearDown() override
    {
        mScene->Clear();
        if (EPrototypeManager* manager = EPrototypeManager::GetInstance())
        {
            for (const auto& [path, prototype] : mKnown)
            {
                auto& entries = manager->GetDirectory(prototype->GetType(), BLWString(u"known"));
                if (auto* entry = entries.Find(BLWString(path.c_str())))
                    entry->mValue = nullptr;
            }
        }
        EPrototypeManager::Destroy();
        if (mOwnParticles)
            ParticleManager::Destroy();
        HouseActionsTest::TearDown();
        mKnown.clear();
        mOwnedPrototypes.clear();
    }

    // A plain-object prototype (type 0) known under the device path.
    EPrototype* KnowObjectPrototype(const std::string& path)
    {
        auto prototype = std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"known object"),
                                                      BLWString(path.c_str()));
        EPrototype* raw = prototype.get();
        mOwnedPrototypes.push_back(std::move(prototype));
        mKnown[path] = raw;
        EPrototypeManager::GetInstance()
            ->GetDirectory(0, BLWString(u"known"))
            .Insert(BLWString(path.c_str()), raw);
        return raw;
    }
    void KnowBag() { KnowObjectPrototype(kBagPath); }

    // A squad person at the point, 180 high, in the scene and its grid.
    techwork::WorkPerson* Worker(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = Add(new techwork::WorkPerson(), at);
        person->SetRole(kPersonRoleSquad);
        Box(*person, at, 10.0f, 180.0f);
        person->played.clear();
        return person;
    }
    // A square box of the half width and the height standing on the point,
    // entered into the grid.
    void Box(EGenericObject& object, const kit::Vector& at, float half, float height)
    {
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(at.x - half, at.y - half, at.z, 1.0f),
                                 kit::Vector(at.x + half, at.y + half, at.z + height, 1.0f));
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }

    // The action's record in a save-game archive, read into a new action of
    // the class; null when the read refuses it.
    template <typename T>
    std::unique_ptr<T> RoundTrip(T& action)
    {
        {
            EArchive out;
            EXPECT_TRUE(out.Create(PathOf("action.arc"), nullptr, 0, 1));
            EXPECT_TRUE(action.SerializeTo(&out));
        }
        EArchive in;
        void* header = nullptr;
        int32_t length = 0;
        EXPECT_TRUE(in.Open(PathOf("action.arc"), &header, &length, 0, false));
        auto read = std::make_unique<T>();
        if (!read->SerializeFrom(&in))
            return nullptr;
        return read;
    }
    // Every cut of the record after its common part is refused.
    template <typename T>
    static void ExpectCutsRefused(T& action)
    {
        EMemoryArchive written;
        ASSERT_TRUE(action.SerializeTo(&written));
        T base;
        EMemoryArchive baseOnly;
        ASSERT_TRUE(base.EAction::SerializeTo(&baseOnly));
        for (int32_t bits = static_cast<int32_t>(baseOnly.GetSize());
             bits < static_cast<int32_t>(written.GetSize()); bits += 1)
        {
            T cut;
            EXPECT_FALSE(cut.SerializeFrom(archivecuts::Cut(written, bits).get())) << bits;
        }
    }

    bool mOwnParticles = false;
    std::map<std::string, EPrototype*> mKnown;
    std::vector<std::unique_ptr<EPrototype>> mOwnedPrototypes;
};
