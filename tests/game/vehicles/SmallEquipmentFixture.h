#pragma once
// What the small equipment tests share (spotlight, decontamination, hose
// connectors, moving part): a scene with the leave-car test action, an audio
// layer whose channels the tests start by hand, vehicle and part prototypes
// the test owns, a rig model whose animations an entity plays on demand, and
// cutting a written archive short.

#include "../SceneTestFixture.h"
#include "../actions/OrderLegTestActions.h"
#include "AnimationRig.h"
#include "ArchiveCuts.h"
#include "audio/AHelper.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitTimer.h"

#include <memory>
#include <utility>
#include <vector>

namespace smallequip
{

using archivecuts::Cut;
using archivecuts::Readable;

// A vehicle whose prototype can be set without applying its type, as the
// save read finds a vehicle before it reads the equipment's record.
class TestVehicle : public EVehicle
{
public:
    using EVehicle::EVehicle;
    void TakePrototypeOnly(EPrototype* prototype) { mPrototype = prototype; }
};

class SmallEquipmentTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        if (AHelper::GetInstance() == nullptr)
            mAudio = AHelper::Create();
        kit::GetTimer().SetClockSource([this] { return mRig.Now(); });
        mAnimSpeed = k7_animspeed.GetFloat();
        k7_animspeed.SetFloat(1.0f);
    }
    void TearDown() override
    {
        mRig.GiveBack();
        // the scene's actors go before the prototypes they point at
        mScene->Clear();
        if (mAudio != nullptr)
            AHelper::Destroy();
        kit::GetTimer().SetClockSource(nullptr);
        k7_animspeed.SetFloat(mAnimSpeed);
        SceneTest::TearDown();
        mPrototypes.clear();
    }

    EVehiclePrototype* VehiclePrototype(int32_t type)
    {
        auto prototype = std::make_unique<EVehiclePrototype>(BLWString(u"vehicles"), BLWString(u"Unit"),
                                                             BLWString(u"mod:Prototypes/Vehicles/unit.k7p"));
        prototype->mTaskType = type;
        mPrototypes.push_back(std::move(prototype));
        return static_cast<EVehiclePrototype*>(mPrototypes.back().get());
    }
    EPrototype* PartPrototype(const char16_t* name)
    {
        mPrototypes.push_back(std::make_unique<EPrototype>(EPrototype::kTypeVehiclePart, BLWString(u"parts"),
                                                           BLWString(name), BLWString(u"mod:part.k7p")));
        return mPrototypes.back().get();
    }
    static EPrototypeChild* AddChild(EPrototype* owner, EPrototype* part, const char16_t* name,
                                     const kit::Vector& position,
                                     const kit::Matrix3& rotation = kit::Matrix3())
    {
        EPrototypeChild* child = owner->AddChild(part);
        child->mName = BLWString(name);
        child->SetPosition(position);
        child->SetRotation(rotation);
        return child;
    }
    // A vehicle of the prototype, registered with the scene.
    TestVehicle* AddVehicle(EPrototype* prototype, uint8_t creationFlag = 0)
    {
        auto* vehicle = new TestVehicle(prototype, creationFlag);
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        return vehicle;
    }
    // The scene's objects of that prototype.
    int32_t CountObjectsOf(const EPrototype* prototype) const
    {
        int32_t count = 0;
        const EScene::ActorMap& objects = mScene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
            count += static_cast<EGenericObject*>(node->mValue)->GetPrototype() == prototype ? 1 : 0;
        return count;
    }

    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    AHelper* mAudio = nullptr;
    float mAnimSpeed = 1.0f;
    AnimationRig mRig;
};

} // namespace smallequip
