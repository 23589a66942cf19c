/*
 * Runs a timed use of a target, with a progress bar over it, as a sequence held in mStep. A person
 * who carries the equipment bag sets it down in steps 1 and 2 and takes it up again in steps 4 and
 * 5; other owners go from step 0 straight to step 3 and finish there. Step 3 counts the time and
 * reports a finished timed use to the running mission. The target is held by identifier and looked
 * up in each update, so the action fails as soon as the target is gone.
 */
#include "game/actions/EActionUse.h"

#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/EScreenMask.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitCamera.h"

#include <algorithm>

namespace
{

constexpr uint32_t kBarRenderHook = 0x200000u;
constexpr int32_t kBarOrder = -1;

float BoxHeight(const EActor& actor)
{
    return actor.GetBoxMax().z - actor.GetBoxMin().z;
}

// A game object is measured from its own position, other actors from the bottom of their box.
float HeightOf(const EActor& actor)
{
    if (const EGenericObject* object = dynamic_cast<const EGenericObject*>(&actor))
        return object->GetPosition().z;
    return actor.GetBoxMin().z;
}

} // namespace

EActionUse::EActionUse() = default;

EActionUse::~EActionUse() = default;

bool EActionUse::Init(EGenericObject* owner, EActor* target, float duration)
{
    EAction::Init(owner);
    if (target == nullptr)
        return false;
    mTargetId = target->GetId();
    mElapsed = 0.0f;
    // Lets a use with duration 0 last one more update in step 3 instead of ending at once.
    mKeepOneMore = true;
    mDuration = duration;
    mHasBag = false;
    mStep = 0;
    return true;
}

// Compares the middle of the person with the top of the target. A person 180 high on the same
// ground has its middle at 90: an object 40 high lies below that and gets "disarm_mine", one 100
// high gets "useobjmidloop". Targets that are not objects always get the latter.
const char* EActionUse::UseAnimation(const EPerson& person, const EActor& target) const
{
    if (target.GetType() == kActorObject &&
        person.GetPosition().z + 0.5f * BoxHeight(person) > HeightOf(target) + BoxHeight(target))
        return "disarm_mine";
    return "useobjmidloop";
}

void EActionUse::ShowBar(const EActor& target)
{
    // The two masks are made when first needed and then reused, so each update only moves them.
    if (mFrame == nullptr)
        mFrame = std::make_unique<EScreenMask>(true, kBarRenderHook, kBarOrder);
    if (mFill == nullptr)
        mFill = std::make_unique<EScreenMask>(true, kBarRenderHook, kBarOrder);
    float x = 0.0f;
    float y = 0.0f;
    // A target that cannot be projected has no place on the screen, so a bar from an earlier
    // update must be hidden.
    if (!kit::GetMainRenderContext().Project2D(target.GetCenter(), x, y))
    {
        HideBar();
        return;
    }
    mFrame->SetRect(x - 21.0f, y - 5.0f, x + 21.0f, y + 5.0f, 130, 130, 235, 255);
    // The fill lies inside the frame with a border of 1 on each side and grows from the left. At a
    // progress of 0.5 it reaches from x - 20 to x.
    mFill->SetRect(x - 20.0f, y - 4.0f, x - 20.0f + 40.0f * GetUseProgress(), y + 4.0f, 0, 0, 220, 255);
    mFrame->Show();
    mFill->Show();
}

// Either mask may still be null, as a use that never showed its bar has made none.
void EActionUse::HideBar()
{
    if (mFrame != nullptr)
        mFrame->Hide();
    if (mFill != nullptr)
        mFill->Hide();
}

// A duration of 0 or less gives 0 and avoids the division. The limit of 1 keeps the fill inside
// its frame in the last update, when the elapsed time has passed the duration.
float EActionUse::GetUseProgress() const
{
    if (mDuration <= 0.0f)
        return 0.0f;
    return std::min(mElapsed / mDuration, 1.0f);
}

void EActionUse::Stop(bool aborted)
{
    // A normal end needs nothing here, because Update has already played the idle animation and
    // taken up the bag.
    if (!aborted)
        return;
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return;
    person->PlayIdleAnimation();
    if (mHasBag)
        mBag.TakeUp(person);
}

int32_t EActionUse::Update()
{
    EScene* scene = EScene::GetInstance();
    EActor* target = scene != nullptr ? scene->GetActor(mTargetId) : nullptr;
    if (target == nullptr || mOwner == nullptr)
        return kActionFailed;
    EPerson* person = EActor::AsPerson(mOwner);

    switch (mStep)
    {
    case 0:
        // The reach is tested only in this first step; later steps do not fail when the distance
        // grows.
        if (mOwner->GetDistance(target) > kReach)
            return kActionFailed;
        if (person != nullptr && person->GetEquipment() == EquipmentBag::kEquipment)
            mHasBag = true;
        if (mHasBag)
        {
            mOwner->PlayAnimation(BLString("putobj"), 1, 0, 0);
            mStep = 1;
        }
        else
        {
            if (person != nullptr)
                mOwner->PlayAnimation(BLString(UseAnimation(*person, *target)), 1, 0, 0);
            else
                mOwner->PlayAnimation(BLString("useobjmidloop"), 1, 0, 0);
            // Without a bag the steps that set it down are skipped.
            mStep = 3;
        }
        return kActionRunning;
    case 1:
        if (mOwner->IsAnimationFinished())
        {
            mOwner->PlayAnimation(BLString("putobj_b"), 1, 0, 0);
            // The bag changes hands between the two animations: "putobj" has ended and "putobj_b"
            // begins. Step 4 takes it up at the same moment.
            if (person != nullptr)
                mBag.SetDown(*person);
            mStep = 2;
        }
        return kActionRunning;
    case 2:
        if (mOwner->IsAnimationFinished())
        {
            mOwner->PlayAnimation(
                BLString(person != nullptr ? UseAnimation(*person, *target) : "useobjmidloop"), 1, 0, 0);
            mStep = 3;
        }
        return kActionRunning;
    case 3:
        // An untimed use shows no bar and reports nothing to the mission. Its first update here
        // clears mKeepOneMore, and the second one ends the action or goes on to step 4 for the
        // bag.
        if (mDuration == 0.0f)
        {
            if (!mKeepOneMore)
            {
                if (person != nullptr)
                    person->PlayIdleAnimation();
                if (!mHasBag)
                    return kActionDone;
                mOwner->PlayAnimation(BLString("putobj"), 1, 0, 0);
                mStep = 4;
            }
            mKeepOneMore = false;
            return kActionRunning;
        }
        mElapsed += TickSeconds();
        ShowBar(*target);
        if (EMission* mission = RunningMission())
        {
            // In mine mode the animation is started again whenever it has ended, so that it goes
            // on for as long as the use takes.
            if (mission->IsMineMode() && mOwner->IsAnimationFinished())
            {
                mOwner->PlayAnimation(BLString("idle"), 1, 0, 0);
                mOwner->PlayAnimation(BLString("disarm_mine"), 1, 0, 0);
            }
        }
        // While a timed use runs, the object carries the identifier of the one using it, written
        // anew in each update.
        if (target->GetType() == kActorObject)
        {
            if (EGenericObject* object = dynamic_cast<EGenericObject*>(target))
                object->mUserId = mOwner->GetId();
        }
        if (mElapsed > mDuration)
        {
            HideBar();
            // Called for a finished timed use in mine mode or not. The person is null for an owner
            // that is not a person, and the object is null for a target that is not a game object,
            // so the mission must expect both.
            if (EMission* mission = RunningMission())
                mission->OnMineDisarmed(person, dynamic_cast<EGenericObject*>(target));
            if (person != nullptr)
                person->PlayIdleAnimation();
            if (!mHasBag)
                return kActionDone;
            mOwner->PlayAnimation(BLString("putobj"), 1, 0, 0);
            mStep = 4;
        }
        return kActionRunning;
    case 4:
        if (mOwner->IsAnimationFinished())
        {
            mOwner->PlayAnimation(BLString("putobj_b"), 1, 0, 0);
            mBag.TakeUp(person);
            mStep = 5;
        }
        return kActionRunning;
    case 5:
        return mOwner->IsAnimationFinished() ? kActionDone : kActionRunning;
    default:
        return kActionRunning;
    }
}

void EActionUse::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
    // a mission may change the time the use takes while it runs
    info->SetFloatRef(1, const_cast<float*>(&mElapsed));
    info->SetFloatRef(2, const_cast<float*>(&mDuration));
}

bool EActionUse::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteBool(mKeepOneMore);
    archive->WriteFloat(mElapsed);
    archive->WriteFloat(mDuration);
    archive->WriteBool(mHasBag);
    archive->WriteInt(mStep);
    // Of the bag only this flag is saved; SerializeFrom has to set it down anew.
    archive->WriteBool(mBag.IsDown());
    return true;
}

bool EActionUse::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t targetId = -1;
    bool keepOneMore = true;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool hasBag = false;
    int32_t step = 0;
    bool bagDown = false;
    // The step is checked along with the reads, before the members below are written. A value
    // outside 0 to 5 would match no case in Update, and the action would run without end.
    if (!maprecord::ReadInt(archive, targetId) || !maprecord::ReadBool(archive, keepOneMore) ||
        !maprecord::ReadFloat(archive, elapsed) || !maprecord::ReadFloat(archive, duration) ||
        !maprecord::ReadBool(archive, hasBag) || !maprecord::ReadInt(archive, step) ||
        !maprecord::ReadBool(archive, bagDown) || step < 0 || step > 5)
        return false;
    mTargetId = targetId;
    mKeepOneMore = keepOneMore;
    mElapsed = elapsed;
    mDuration = duration;
    mHasBag = hasBag;
    mStep = step;
    // The owner must be known by now, since the bag is set down through the person; for an owner
    // that is not a person it is left out.
    if (bagDown)
    {
        if (EPerson* person = EActor::AsPerson(mOwner))
            mBag.SetDown(*person);
    }
    return true;
}
