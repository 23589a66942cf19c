#pragma once
// A skeletal rig that the vehicle tests lend to objects in place of their own
// entity: a model with sequences of one second each, a clock that the test
// moves (install Now as the timer's clock source), and every object's own
// entity given back at the end.

#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/PrototypeAnimation.h"
#include "game/world/EAnimationPlayer.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitTimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AnimationRig
{
public:
    // A prototype animation entry of mode 0 (played once) for a sequence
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

    // The rig's model, with sequences of one second each in the order given.
    std::shared_ptr<kit::Model> Make(const std::vector<const char*>& names)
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
        {
            auto sequence = std::make_shared<kit::AnimSequence>();
            sequence->mName = name;
            sequence->mKind = kit::AnimKind::Skeletal;
            sequence->mLength = 1.0f;
            set->mSequences.push_back(sequence);
        }
        model->AddSequenceSet(set);
        mEntity.SetModel(model);
        return model;
    }

    // The object shows the rig until GiveBack.
    void Lend(EGenericObject& object)
    {
        mLent.emplace_back(&object, object.GetEntity());
        object.SetEntity(&mEntity);
        object.mAnimationPlayer.Init(&mEntity, false, true);
    }
    void GiveBack()
    {
        for (auto& [object, own] : mLent)
            object->SetEntity(own);
        mLent.clear();
    }

    // Moves the clock and the rig's animations on.
    void Step(float seconds)
    {
        mNow += seconds;
        kit::GetTimer().Update();
        mEntity.HandleAnimations(seconds);
    }
    double Now() const { return mNow; }

private:
    double mNow = 0.0;
    kit::Entity mEntity;
    std::vector<std::pair<EGenericObject*, kit::Entity*>> mLent;
};
