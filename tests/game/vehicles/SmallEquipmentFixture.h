#pragma once
// What the small equipment tests share (spotlight, decontamination, hose
// connectors, moving part): a scene with the leave-car test action, an audio
// layer whose channels the tests start by hand, vehicle and part prototypes
// the test owns, a rig model whose animations an entity plays on demand, and
// cutting a written archive short.

#include "../SceneTestFixture.h"
#include "../actions/OrderLegTestActions.h"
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
        kit::GetTimer().SetClockSource([this] { return mNow; });
        mAnimSpeed = k7_animspeed.GetFloat();
        k7_animspeed.SetFloat(1.0f);
    }
    void TearDown() override
    {
        for (auto& [object, own] : mLentEntity)
            object->SetEntity(own);
        mLentEntity.clear();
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

    // ---- Animations: the rig plays the prototype's skeletal sequences.
    static std::shared_ptr<kit::AnimSequence> Sequence(const char* name, float length)
    {
        auto sequence = std::make_shared<kit::AnimSequence>();
        sequence->mName = name;
        sequence->mKind = kit::AnimKind::Skeletal;
        sequence->mLength = length;
        return sequence;
    }
    // A prototype animation entry of mode 0 (played once) for sequence
    // index of the rig's set.
    static void AddAnimation(EPrototype* prototype, const char* name, int32_t index)
    {
        PrototypeAnimation entry;
        entry.mName = name;
        entry.mKind = EAnimationPlayer::kKindSkeletal;
        entry.mSetIndex = 0;
        entry.mSequenceIndex = index;
        entry.mMode = 0;
        prototype->InsertAnimation(entry);
    }
    // The rig with sequences of one second each, in the order given.
    void MakeRig(const std::vector<const char*>& names)
    {
        auto model = std::make_shared<kit::Model>();
        EXPECT_TRUE(model->SetGeometry(
            "rig", {kit::Vector(0, 0, 0), kit::Vector(1, 0, 0), kit::Vector(0, 1, 0)}, {0, 1, 2}, {}));
        kit::Bone root;
        root.name = "Root";
        model->SetSkeleton(std::make_shared<kit::Skeleton>(std::vector<kit::Bone>{root}));
        auto set = std::make_shared<kit::AnimSequenceSet>();
        set->mSkeleton = model->GetSkeleton();
        for (const char* name : names)
            set->mSequences.push_back(Sequence(name, 1.0f));
        model->AddSequenceSet(set);
        mRigEntity.SetModel(model);
    }
    // The object shows the rig until the test ends, then its own entity
    // again.
    void LendRig(EGenericObject& object)
    {
        mLentEntity.emplace_back(&object, object.GetEntity());
        object.SetEntity(&mRigEntity);
        object.mAnimationPlayer.Init(&mRigEntity, false, true);
    }
    void Step(float seconds)
    {
        mNow += seconds;
        kit::GetTimer().Update();
        mRigEntity.HandleAnimations(seconds);
    }

    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    AHelper* mAudio = nullptr;
    double mNow = 0.0;
    float mAnimSpeed = 1.0f;
    kit::Entity mRigEntity;
    std::vector<std::pair<EGenericObject*, kit::Entity*>> mLentEntity;
};

} // namespace smallequip
