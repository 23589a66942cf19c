#include "game/actions/EScriptActions.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/world/EActorTypes.h"

#include <cstring>

namespace
{

EActionRegistrar s_wait("EActionWait");
EActionRegistrar s_nop("EActionNOP");
EActionRegistrar s_tag("EActionTag");
EActionRegistrar s_switchAnim("EActionSwitchAnim");

// The tag that makes a person follow itself, compared exactly.
constexpr const char* kMagnetoTag = "magneto";

float TickTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

EMission* RunningMission()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

} // namespace

uint8_t EActionWait::StaticTypeId()
{
    return s_wait.GetTypeId();
}

bool EActionWait::Init(EGenericObject* owner, float seconds)
{
    EAction::Init(owner);
    mDuration = seconds;
    return true;
}

int32_t EActionWait::Update()
{
    mElapsed += TickTime();
    return mElapsed >= mDuration ? kActionDone : kActionRunning;
}

uint8_t EActionNOP::StaticTypeId()
{
    return s_nop.GetTypeId();
}

uint8_t EActionTag::StaticTypeId()
{
    return s_tag.GetTypeId();
}

int32_t EActionTag::Update()
{
    // BLString compares without case: the tag is compared as plain text
    const char* tag = GetTag().GetText() != nullptr ? GetTag().GetText() : "";
    if (mOwner != nullptr && mOwner->GetType() == kActorPerson && std::strcmp(tag, kMagnetoTag) == 0)
    {
        EPerson* person = static_cast<EPerson*>(mOwner);
        person->SetFollowTarget(person->GetId());
    }
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->OnTag(mOwner, tag) : kActionDone;
}

uint8_t EActionSwitchAnim::StaticTypeId()
{
    return s_switchAnim.GetTypeId();
}

bool EActionSwitchAnim::Init(EGenericObject* owner, const BLString& animation, bool waitForEnd)
{
    EAction::Init(owner);
    mAnimation = animation;
    mWaitForEnd = waitForEnd;
    mStartPending = true;
    return true;
}

int32_t EActionSwitchAnim::Update()
{
    if (mStartPending)
    {
        if (mOwner != nullptr)
            mOwner->PlayAnimation(mAnimation, 1, 0, 0);
        mStartPending = false;
    }
    if (!mWaitForEnd)
        return kActionDone;
    return mOwner == nullptr || mOwner->IsAnimationFinished() ? kActionDone : kActionRunning;
}
