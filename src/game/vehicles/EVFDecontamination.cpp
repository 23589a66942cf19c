// The decontamination unit: ten seconds of game time per start, the
// progress bar over the vehicle, the passengers sent out clean, its save
// record and its network state.

#include "game/vehicles/EVFDecontamination.h"

#include "audio/AHelper.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/EScreenMask.h"
#include "game/world/SaveRecordIO.h"
#include "platform/kit/KitCamera.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr uint32_t kBarRenderHook = 0x200000u;
constexpr int32_t kBarOrder = -1;
// The bar's anchor: the centre raised by this share of the box's height.
constexpr float kBarLift = 0.6f;
// The frame is 42 x 10 pixels around the anchor; the bar starts 1 pixel in
// and is 40 pixels long when full.
constexpr float kFrameHalfWidth = 21.0f;
constexpr float kFrameHalfHeight = 5.0f;
constexpr float kBarStart = 20.0f;
constexpr float kBarHalfHeight = 4.0f;
constexpr float kBarLength = 40.0f;
// The host's score category of a decontaminated person.
constexpr int32_t kDecontaminatedScore = 14;
constexpr int32_t kContaminationKinds = 3;
// A person of this life state or above is injured.
constexpr int32_t kInjuredLifeState = 1;
constexpr float kProgressTolerance = 0.5f;

// Screen pixels to GUI units.
void ScaleToGui(float& x, float& y)
{
    const ObjectHooks& hooks = GetObjectHooks();
    if (!hooks.guiScale)
        return;
    float sx = 1.0f;
    float sy = 1.0f;
    hooks.guiScale(sx, sy);
    x *= sx;
    y *= sy;
}

kit::Vector BarAnchor(const EVehicle& vehicle)
{
    kit::Vector anchor = vehicle.GetCenter();
    anchor.z += kBarLift * (vehicle.GetBoxMax().z - vehicle.GetBoxMin().z);
    return anchor;
}

// A typed unsigned byte; false unless it arrived whole.
bool ReadByte(EArchive* archive, uint8_t& value)
{
    const int32_t result = archive->ReadUChar(&value);
    return result == 1 || result == 8;
}

void StopLoop(int32_t handle)
{
    if (handle == 0)
        return;
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(handle);
}

} // namespace

EVFDecontamination::EVFDecontamination(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFDecontamination::~EVFDecontamination()
{
    DeleteBar();
    // a unit deleted while it works stops its sample; a last-sent copy only
    // holds the number of the live unit's sample
    if (mDeployed != 0 && !mVehicle->IsNetCopy())
        StopLoop(mSoundHandle);
}

int32_t EVFDecontamination::PlayLoop() const
{
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return 0;
    const kit::Vector& at = mVehicle->GetPosition();
    return sound->PlaySample3D(BLWString(kSample), at.x, at.y, at.z, true);
}

void EVFDecontamination::Start()
{
    mProgress = 0.0f;
    mDeployed = 1;
    mVehicle->SetCommandable(false, 0);
    const AHelper* audio = AHelper::GetInstance();
    if (mSoundHandle != 0 && audio != nullptr && audio->IsSampleActive(mSoundHandle))
        return;
    if (audio != nullptr && audio->IsSuspended())
        return;
    mSoundHandle = PlayLoop();
}

void EVFDecontamination::LetPassengersOut()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    QOR::Game* game = RunningGame();
    EFreeplay* freeplay = EFreeplay::GetController();
    // leaving changes the places: walk a copy
    const std::vector<int32_t> places = mVehicle->mTransportPlaces;
    for (int32_t id : places)
    {
        if (id == 0)
            continue;
        EPerson* person = scene->GetPerson(id);
        if (person == nullptr || person->HasAction("EActionLeaveCar"))
            continue;
        for (int32_t kind = 0; kind < kContaminationKinds; ++kind)
            person->Decontaminate(kind);
        if (person->mLifeState < kInjuredLifeState && freeplay != nullptr && !person->mPathName.IsEmpty())
            person->SetPathByWideName(person->mPathName, true, 0.0f);
        const EAction* head = person->GetCurrentAction();
        if (!InReplicaGame() && (head == nullptr || head->IsInterruptible()))
        {
            EVehicle* vehicle = mVehicle;
            ActionPush::PushByName(*person, 4, "EActionLeaveCar",
                                   [vehicle](EAction& action, EGenericObject* owner)
                                   { return action.InitWithObject(owner, vehicle, -1, -1); });
        }
        const EFreeplay::IncidentRecord* incident =
            freeplay != nullptr ? freeplay->GetCurrentIncident() : nullptr;
        if (person->mCulpritId >= 0 && incident != nullptr && person->mCulpritId == incident->mId)
            person->mCulpritId = -1;
        if (game != nullptr && game->IsHost())
        {
            if (EPlayerInfo* player = game->GetPlayerSlot(mVehicle->GetOwner()))
                player->AddScore(kDecontaminatedScore);
        }
    }
}

bool EVFDecontamination::Update()
{
    if (mVehicle->mDestroyed != 0)
        return true;
    if (mDeployed == 0)
    {
        if (mVehicle->GetNumTransported() >= 1)
            LetPassengersOut();
        return true;
    }
    mProgress += TickSeconds();
    // the end waits until the vehicle stands still
    if (mProgress > kDuration && !mVehicle->mKinematic && mVehicle->IsPhysicsSettled())
    {
        LetPassengersOut();
        DeleteBar();
        mDeployed = 0;
        StopLoop(mSoundHandle);
        mSoundHandle = 0;
        mVehicle->SetCommandable(true, 0);
        return true;
    }
    if (mProgress > kDuration)
    {
        HideBar();
        return true;
    }
    MakeBar();
    float x = 0.0f;
    float y = 0.0f;
    if (!kit::GetMainRenderContext().Project2D(BarAnchor(*mVehicle), x, y))
    {
        HideBar();
        return true;
    }
    ScaleToGui(x, y);
    DrawBar(x, y);
    return true;
}

bool EVFDecontamination::UpdateReplica()
{
    if (mVehicle->mDestroyed != 0)
        return true;
    if (mDeployed == 0)
    {
        DeleteBar();
        return true;
    }
    MakeBar();
    float x = 0.0f;
    float y = 0.0f;
    // nothing changes while the point does not project
    if (kit::GetMainRenderContext().Project2D(BarAnchor(*mVehicle), x, y))
        DrawBar(x, y);
    return true;
}

void EVFDecontamination::MakeBar()
{
    // the frame first: masks draw in the order they were made
    if (mFrame == nullptr)
        mFrame = std::make_unique<EScreenMask>(true, kBarRenderHook, kBarOrder);
    if (mBar == nullptr)
        mBar = std::make_unique<EScreenMask>(false, kBarRenderHook, kBarOrder);
}

void EVFDecontamination::DrawBar(float x, float y)
{
    mFrame->SetRect(x - kFrameHalfWidth, y - kFrameHalfHeight, x + kFrameHalfWidth, y + kFrameHalfHeight, 130,
                    130, 235, 255);
    const float length = kBarLength * std::min(mProgress / kDuration, 1.0f);
    mBar->SetRect(x - kBarStart, y - kBarHalfHeight, x - kBarStart + length, y + kBarHalfHeight, 0, 0, 220,
                  255);
    mFrame->Show();
    mBar->Show();
}

void EVFDecontamination::HideBar()
{
    if (mBar != nullptr)
        mBar->Hide();
    if (mFrame != nullptr)
        mFrame->Hide();
}

void EVFDecontamination::DeleteBar()
{
    mBar.reset();
    mFrame.reset();
}

bool EVFDecontamination::SerializeTo(EArchive* archive)
{
    return archive->WriteFloat(mProgress) > 0 && archive->WriteUChar(mDeployed) > 0 &&
           archive->WriteInt(mSoundHandle) > 0;
}

bool EVFDecontamination::SerializeFrom(EArchive* archive)
{
    saverecord::Reader read(archive);
    float progress = 0.0f;
    uint8_t deployed = 0;
    int32_t handle = 0;
    read.Float(progress);
    if (read.Ok() && !ReadByte(archive, deployed))
        read.Fail();
    read.Int(handle);
    if (!read.Ok())
        return false;
    mProgress = progress;
    mDeployed = deployed;
    mSoundHandle = handle;
    // the sample played when the game was saved
    const EScene* scene = EScene::GetInstance();
    if (handle != 0 && (scene == nullptr || !scene->IsBuildingNetworkCopy()))
        mSoundHandle = PlayLoop();
    return true;
}

int32_t EVFDecontamination::WriteNetworkState(EArchive* stream, int32_t mode)
{
    EVFDecontamination* sent = vehiclenet::SentEquipment<EVFDecontamination>(*this);
    if (sent == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    write.Byte(mDeployed, sent->mDeployed, 2);
    write.Float(mProgress, sent->mProgress, kProgressTolerance);
    return write.Result();
}

void EVFDecontamination::ReadNetworkState(EArchive* stream)
{
    vehiclenet::Reader read(stream);
    if (read.Byte(mDeployed))
        mVehicle->SetCommandable(mDeployed == 0, 0);
    // no interpolation: the received value is the value
    read.Float(mProgress, mProgress);
}
