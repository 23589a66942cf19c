/*
 * Implements the waiting, tagging and animation steps that other actions queue to build a
 * sequence. Each Update answers running to keep its place or done to let the next action follow;
 * the tag passes on the mission's answer instead. Waits and animation switches save their progress
 * behind the common part, in matching WriteFields and ReadFields pairs, so a loaded sequence goes
 * on where it stood.
 */
#include "game/actions/EScriptActions.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <cstring>

namespace
{

// The tag that makes a person follow itself, compared exactly.
constexpr const char* kMagnetoTag = "magneto";

// Without a game the tick is 0, so a wait with a positive duration does not advance.
float TickTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

// The readers of the saved fields leave the value as it was when it did not
// arrive whole.
bool ReadFloatField(EArchive* archive, float& value)
{
    float read = 0.0f;
    if (!maprecord::ArchiveComplete(archive->ReadFloat(&read), 4))
        return false;
    value = read;
    return true;
}

bool ReadBoolField(EArchive* archive, bool& value)
{
    bool read = false;
    if (archive->ReadBool(&read) <= 0)
        return false;
    value = read;
    return true;
}

} // namespace

bool EActionWait::Init(EGenericObject* owner, float seconds)
{
    EAction::Init(owner);
    mDuration = seconds;
    return true;
}

void EActionWait::WriteFields(EArchive* archive) const
{
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mElapsed);
}

bool EActionWait::ReadFields(EArchive* archive)
{
    float duration = 0.0f;
    float elapsed = 0.0f;
    // Both values go through locals, so a record that ends after the duration does not leave a new
    // duration with an old elapsed time.
    if (!ReadFloatField(archive, duration) || !ReadFloatField(archive, elapsed))
        return false;
    mDuration = duration;
    mElapsed = elapsed;
    return true;
}

bool EActionWait::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    WriteFields(archive);
    return true;
}

bool EActionWait::SerializeFrom(EArchive* archive)
{
    return EAction::SerializeFrom(archive) && ReadFields(archive);
}

int32_t EActionWait::Update()
{
    // Added before the test, so the current tick counts: a wait of 1 second with ticks of 0.25 is
    // done in its fourth Update.
    mElapsed += TickTime();
    return mElapsed >= mDuration ? kActionDone : kActionRunning;
}

int32_t EActionTag::Update()
{
    // BLString compares without case: the tag is compared as plain text
    const char* tag = GetTag().GetText() != nullptr ? GetTag().GetText() : "";
    // The type is checked before the cast below. "Magneto" with a capital does not match and goes
    // to the mission only.
    if (mOwner != nullptr && mOwner->GetType() == kActorPerson && std::strcmp(tag, kMagnetoTag) == 0)
    {
        EPerson* person = static_cast<EPerson*>(mOwner);
        person->SetFollowTarget(person->GetId());
    }
    return MissionOnTag(mOwner, tag);
}

void EActionTag::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetText(0, GetTag());
}

bool EActionSwitchAnim::Init(EGenericObject* owner, const BLString& animation, bool waitForEnd)
{
    EAction::Init(owner);
    mAnimation = animation;
    mWaitForEnd = waitForEnd;
    mStartPending = true;
    return true;
}

// The flags must stay behind the name, as ReadFields relies on them to notice a cut-short record.
void EActionSwitchAnim::WriteFields(EArchive* archive) const
{
    archive->WriteString(mAnimation);
    archive->WriteBool(mWaitForEnd);
    archive->WriteBool(mStartPending);
}

bool EActionSwitchAnim::ReadFields(EArchive* archive)
{
    // The archives answer 0 both for an empty name and for one that did not
    // arrive whole: the two flags behind it tell a cut-short record.
    BLString animation;
    archive->ReadString(&animation);
    bool waitForEnd = false;
    bool startPending = false;
    if (!ReadBoolField(archive, waitForEnd) || !ReadBoolField(archive, startPending))
        return false;
    mAnimation = animation;
    mWaitForEnd = waitForEnd;
    mStartPending = startPending;
    return true;
}

bool EActionSwitchAnim::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    WriteFields(archive);
    return true;
}

bool EActionSwitchAnim::SerializeFrom(EArchive* archive)
{
    return EAction::SerializeFrom(archive) && ReadFields(archive);
}

void EActionSwitchAnim::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetText(0, mAnimation);
}

int32_t EActionSwitchAnim::Update()
{
    if (mStartPending)
    {
        if (mOwner != nullptr)
            mOwner->PlayAnimation(mAnimation, 1, 0, 0);
        // Cleared even without an owner, so the start is tried only once and later Updates just
        // wait.
        mStartPending = false;
    }
    // Done in the same Update that started the animation, which leaves it playing while the next
    // action runs.
    if (!mWaitForEnd)
        return kActionDone;
    // A missing owner counts as finished; otherwise the action would hold the list with nothing to
    // wait for.
    return mOwner == nullptr || mOwner->IsAnimationFinished() ? kActionDone : kActionRunning;
}
