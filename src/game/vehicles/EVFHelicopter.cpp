// The helicopter equipment: Init, the per-frame calls, the hover sway, the
// rotor sound and dust, destruction, the save record and the network state.
// The stretcher rope is in EVFHelicopter_Rope.cpp, the searchlight, the
// spot tests and the overhead icon in EVFHelicopter_Spot.cpp.

#include "game/vehicles/EVFHelicopter.h"

#include "audio/AHelper.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPHelicopterEvents.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/ParticleManager.h"

#include <cmath>

namespace
{

// Damage kind of a fall: the person on the stretcher of a wreck.
constexpr int32_t kFallDamage = 3;

// The particle manager owns the effects and may already have removed one, so a stored pointer is
// checked with IsLive before any use. The result doubles as the answer: null means the effect must
// not be touched, and otherwise it is the manager to call DestroyEffect on.
ParticleManager* LiveParticles(const ParticleEffect* effect)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    return particles != nullptr && effect != nullptr && particles->IsLive(effect) ? particles : nullptr;
}

// A sound name from a save restarts only from the program's own data.
bool IsDataSoundName(const BLString& name)
{
    const char* text = name.GetText();
    if (text == nullptr)
        return false;
    // Compares without regard to the case of ASCII letters; the prefix itself must be given in
    // lower case. "BASE:x" passes, since each capital is lowered before the comparison. "mo" fails
    // against "mod:" at its terminator, so nothing past the end of the text is read.
    auto startsWith = [text](const char* prefix)
    {
        for (size_t k = 0; prefix[k] != '\0'; ++k)
        {
            const char c = text[k];
            if (c == '\0')
                return false;
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != prefix[k])
                return false;
        }
        return true;
    };
    return startsWith("base:") || startsWith("mod:");
}

} // namespace

EVFHelicopter::EVFHelicopter(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFHelicopter::~EVFHelicopter()
{
    // Handle and copy state are taken before the release. ReleaseHelicopter stops the sound on
    // this machine alone, and the handle is needed once more afterwards for StopSample.
    const int32_t handle = mRotorSound;
    const bool copy = IsCopy();
    EVFHelicopter::ReleaseHelicopter();
    // the networked stop as well, so that the clients lose the loop too
    if (handle > 0 && !copy)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSample(handle);
    }
    mRopeMeshObject.reset();
    mRopeMesh.reset();
}

bool EVFHelicopter::BuildingCopy()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

bool EVFHelicopter::IsCopy() const
{
    // Either condition is enough. The scene's flag also covers equipment without a vehicle, where
    // the vehicle cannot be asked.
    return (mVehicle != nullptr && mVehicle->IsNetCopy()) || BuildingCopy();
}

const char* EVFHelicopter::RotorLoopFor() const
{
    // Every type other than the technical rescue gets the common loop, the stretcher-carrying
    // kTypeRescue included.
    return mType == kTypeTechnicalRescue ? kRescueRotorLoop : kRotorLoop;
}

// ---- Init and the per-frame calls ----

bool EVFHelicopter::Init()
{
    if (ParticleManager* particles = LiveParticles(mDustEffect))
        particles->DestroyEffect(mDustEffect);
    mDustEffect = nullptr;
    // Zero stands for no sound, so the next UpdateRotorSound in the air finds nothing playing and
    // starts the loop.
    mRotorSound = 0;
    mRopePersonId = -1;
    if (mType == kTypeRescue)
    {
        // Rope and stretcher are built here but stay hidden, matching mRopeActive, which is
        // cleared below for every type.
        MakeRopeMesh(mRopeMesh, mRopeMeshObject);
        SetRopeVisible(false);
        RecreateStretcher();
        ShowStretcher(false);
    }
    else
    {
        // only the ambulance helicopter carries a stretcher
        mRopeMeshObject.reset();
        mRopeMesh.reset();
        DropStretcher();
    }
    mRopeActive = false;
    mRopeLength = 0.0f;
    return true;
}

bool EVFHelicopter::Update()
{
    // A wreck gets no per-frame work at all, which is why OnDestroyed has to release the sound,
    // the dust and the rope itself. The result is true here too, so an early return does not
    // report a failure.
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    if (!IsLanded())
    {
        UpdateHoverSway();
        UpdateSearchlight();
    }
    UpdateRotorSound();
    ReleaseFinishedDust();
    if (mRopeActive)
    {
        UpdateRopeLength();
        UpdateRopeMesh();
        UpdateStretcherRotation();
    }
    UpdateOverheadIcon();
    return true;
}

bool EVFHelicopter::UpdateReplica()
{
    // Differs from Update in that no rotor loop is started and no rope length is computed: the
    // length moves in InterpolateNetworkState, and the searchlight follows the received spot.
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    if (!IsLanded())
    {
        UpdateHoverSway();
        FollowSearchlightSpot();
    }
    ReleaseFinishedDust();
    // the length comes from the network state here
    if (mRopeActive)
        UpdateRopeMesh();
    UpdateStretcherRotation();
    UpdateOverheadIcon();
    return true;
}

// ---- Sway, sound and dust ----

void EVFHelicopter::UpdateHoverSway()
{
    // The two angles and their steps carry the sway from frame to frame, and the save record holds
    // all four, so a loaded helicopter resumes its sway where it left off.
    kHoverSway.Advance(mSwayPitch, mSwayPitchStep, mSwayRoll, mSwayRollStep);
    HoverSway::Turn(mVehicle->GetEntity(), mVehicle->GetRotation(), mSwayPitch, mSwayRoll);
}

void EVFHelicopter::PlayRotorSound(const BLString& name, bool looped)
{
    AHelper* audio = AHelper::GetInstance();
    EGameSound* sound = EGameSound::GetInstance();
    // The old sound must be dealt with while mRotorSound and mRotorSoundLooped still describe it;
    // both are overwritten below. Only looped sounds are attached to the vehicle, so only they are
    // detached.
    if (mRotorSound > 0 && audio != nullptr && audio->IsSampleActive(mRotorSound))
    {
        if (mRotorSoundLooped)
            mVehicle->DetachSound(mRotorSound);
        if (sound != nullptr)
            sound->StopSample(mRotorSound);
    }
    const kit::Vector& at = mVehicle->GetPosition();
    mRotorSound =
        sound != nullptr ? sound->PlaySample3D(BLWString(name.GetText()), at.x, at.y, at.z, looped) : 0;
    if (audio != nullptr && mRotorSound != 0)
        audio->SetSampleVolume(mRotorSound, kRotorVolume);
    // Name and loop flag are stored even when no sound could be started and the handle is 0.
    // SerializeTo writes them in either case.
    mRotorSoundName = name;
    mRotorSoundLooped = looped;
    if (looped && mRotorSound != 0)
        mVehicle->AttachSound(mRotorSound);
}

void EVFHelicopter::UpdateRotorSound()
{
    // landing does not stop a playing loop; it only starts none
    if (IsLanded())
        return;
    const AHelper* audio = AHelper::GetInstance();
    // With audio absent or suspended no start is attempted. The check is repeated each frame, so
    // the loop begins once audio is back and the helicopter is in the air.
    if (audio == nullptr || audio->IsSuspended())
        return;
    // A handle alone does not prove that the sound still plays. A loop that has ended leaves its
    // number behind, and the activity test then lets a new one start.
    if (mRotorSound > 0 && audio->IsSampleActive(mRotorSound))
        return;
    PlayRotorSound(BLString(RotorLoopFor()), true);
}

void EVFHelicopter::ReleaseFinishedDust()
{
    // The live check has to come first: IsFinished is called through the stored pointer, which may
    // refer to an effect the manager has already removed.
    if (ParticleManager* particles = LiveParticles(mDustEffect);
        particles != nullptr && mDustEffect->IsFinished())
    {
        particles->DestroyEffect(mDustEffect);
        mDustEffect = nullptr;
    }
}

void EVFHelicopter::StartRotorDust(const kit::Vector& offset)
{
    // The event goes out before the local particle manager is looked up, so clients get their dust
    // even if this machine has none. A client that runs this method queues nothing, as it is not
    // the serving side. The event carries the vehicle's identifier and not the offset.
    if (InNetworkGame() && InServingGame())
        RunningGame()->QueueEventToClients(new MPStartHeliDustEffectEvent(mVehicle->GetId()));
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    // At most one dust effect belongs to a helicopter: a new start replaces one that is still
    // running.
    if (LiveParticles(mDustEffect) != nullptr)
        particles->DestroyEffect(mDustEffect);
    mDustEffect = particles->CreateEffect(kDustEffect);
    if (mDustEffect != nullptr)
        mDustEffect->SetPosition(mVehicle->GetPosition() + offset);
}

// ---- Destruction ----

void EVFHelicopter::SetDownRopePersonOnWreck()
{
    EScene* scene = EScene::GetInstance();
    // Both -1 (set by Init) and 0 (set below) mean that nobody is on the stretcher, so the test is
    // for identifiers above 0.
    EPerson* person = mRopePersonId > 0 && scene != nullptr ? scene->GetPerson(mRopePersonId) : nullptr;
    if (person != nullptr)
    {
        mVehicle->RemoveTransported(person);
        const kit::Vector& at = mVehicle->GetPosition();
        // The person keeps the wreck's x and y, but the height is the vehicle's height offset and
        // not its own z. With the helicopter at (10, 20, 15) and an offset of 2, the person is put
        // at (10, 20, 2).
        kit::Vector position(at.x, at.y, mVehicle->GetHeightOffset());
        kit::Matrix3 rotation = mVehicle->GetRotation();
        person->PlaceCustom(position, rotation);
        person->SetTransform(position, rotation);
        person->InjureBy(kFallDamage, nullptr);
        person->Show();
        person->SetVehicle(nullptr);
        // Clearing the identifier makes a second call skip the person, who is then neither moved
        // nor injured again.
        mRopePersonId = 0;
    }
    // Applies with or without a person on the rope.
    mVehicle->SetPlacement(EGenericObject::kPlacementPhysics);
}

void EVFHelicopter::OnDestroyed()
{
    // The person has to be off the vehicle before Release, which drops the stretcher.
    SetDownRopePersonOnWreck();
    Release();
    mParts.clear();
}

void EVFHelicopter::Release()
{
    ReleaseHelicopter();
}

// Shared by Release and the destructor. The dust pointer is nulled and the rope pointers are
// reset, so the destructor can run this again after OnDestroyed.
void EVFHelicopter::ReleaseHelicopter()
{
    AHelper* audio = AHelper::GetInstance();
    // a last-sent copy names the live helicopter's sound: that one plays on
    if (mRotorSound > 0 && !IsCopy() && audio != nullptr && audio->IsSampleActive(mRotorSound))
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSampleLocal(mRotorSound);
    }
    if (ParticleManager* particles = LiveParticles(mDustEffect))
        particles->DestroyEffect(mDustEffect);
    mDustEffect = nullptr;
    DropStretcher();
    // Hidden while the pointer still exists. The mesh object then goes before the mesh, the same
    // order as in Init and the destructor.
    ShowMeshObject(mRopeMeshObject.get(), false);
    mRopeMeshObject.reset();
    mRopeMesh.reset();
}

// ---- Save record ----

bool EVFHelicopter::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    const AHelper* audio = AHelper::GetInstance();
    // A handle whose sound has ended is saved as 0, so that loading does not restart a sound that
    // was no longer playing.
    const bool playing = mRotorSound > 0 && audio != nullptr && audio->IsSampleActive(mRotorSound);
    archive->WriteString(mRotorSoundName);
    archive->WriteBool(mRotorSoundLooped);
    archive->WriteInt(playing ? mRotorSound : 0);
    archive->WriteInt(mRopePersonId);
    // The flag written next tells the reader whether an effect block follows. A pointer to an
    // effect that is no longer live counts as no dust.
    ParticleEffect* dust = LiveParticles(mDustEffect) != nullptr ? mDustEffect : nullptr;
    archive->WriteBool(dust != nullptr);
    if (dust != nullptr)
        archive->WriteParticleEffect(dust);
    archive->WriteFloat(mSwayPitch);
    archive->WriteFloat(mSwayPitchStep);
    archive->WriteFloat(mSwayRoll);
    archive->WriteFloat(mSwayRollStep);
    saverecord::WriteVector(archive, mSpotPosition);
    archive->WriteFloat(mRopeLength);
    saverecord::WriteVector(archive, mRopeTop);
    saverecord::WriteVector(archive, mRopeBottom);
    saverecord::WriteVector(archive, mRopeSide);
    saverecord::WriteVector(archive, mRopeView);
    archive->WriteBool(mRopeActive);
    saverecord::WriteVector(archive, mRopeTarget);
    return true;
}

bool EVFHelicopter::SerializeFrom(EArchive* archive)
{
    // Fields are read in exactly the order SerializeTo writes them; a change to one needs the same
    // change in the other.
    if (archive == nullptr)
        return false;
    // read whole into a copy of the fields; nothing changes unless every
    // value arrived
    struct Record
    {
        BLString soundName;
        bool looped = false;
        int32_t sound = 0;
        int32_t personId = -1;
        bool dust = false;
        float pitch = 0.0f, pitchStep = 0.0f, roll = 0.0f, rollStep = 0.0f, length = 0.0f;
        kit::Vector spot, top, bottom, side, view, target;
        bool active = false;
    } r;
    // a last-sent copy is flagged before its record is read
    const bool copy = IsCopy();
    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* dust = nullptr;
    // Takes the saved effect state when no real effect could be created. The block must still be
    // consumed, or every value after it would be read from the wrong place.
    ParticleEffect dropped{std::string()};
    saverecord::Reader read(archive);
    read.Text(r.soundName);
    read.Bool(r.looped);
    read.Int(r.sound);
    read.Int(r.personId);
    read.Bool(r.dust);
    // Without the Ok test a record that has already failed could still create an effect.
    if (read.Ok() && r.dust)
    {
        // the effect is made anew and takes the saved state
        dust = particles != nullptr ? particles->CreateEffect(kDustEffect) : nullptr;
        // a memory archive (a network copy) carries no effect state; a save
        // file's block must be whole
        const int32_t state = archive->ReadParticleEffect(
            dust != nullptr ? static_cast<IParticleEffectState*>(dust) : &dropped);
        if (state <= 0 && dynamic_cast<EMemoryArchive*>(archive) == nullptr)
            read.Fail();
    }
    read.Float(r.pitch);
    read.Float(r.pitchStep);
    read.Float(r.roll);
    read.Float(r.rollStep);
    read.Vector(r.spot);
    read.Float(r.length);
    read.Vector(r.top);
    read.Vector(r.bottom);
    read.Vector(r.side);
    read.Vector(r.view);
    read.Bool(r.active);
    read.Vector(r.target);
    // The tail is read before anything is applied, so a failure in it also leaves this object
    // unchanged. ApplyRecordTail at the end is its counterpart.
    ReadRecordTail(read);
    if (!read.Ok())
    {
        // The new effect is the one thing made outside the record so far, so it is taken back on
        // failure. It can be non-null only if the manager exists.
        if (dust != nullptr)
            particles->DestroyEffect(dust);
        return false;
    }

    mRotorSoundName = r.soundName;
    mRotorSoundLooped = r.looped;
    // the saved handle only tells that a sound played: it is started anew
    // (never for a last-sent copy, and only from the program's own data)
    mRotorSound = 0;
    // A saved handle of 37, for example, is never used as a handle: it is above 0, so a sound is
    // started and PlayRotorSound stores whatever new handle it gets. That call finds mRotorSound
    // at 0 and so does not stop a stranger's sound under the old number.
    if (r.sound > 0 && !copy && mVehicle != nullptr && IsDataSoundName(r.soundName))
        PlayRotorSound(r.soundName, r.looped);
    mRopePersonId = r.personId;
    // The old dust goes only now that the whole record has been accepted.
    if (LiveParticles(mDustEffect) != nullptr)
        particles->DestroyEffect(mDustEffect);
    mDustEffect = dust;
    if (mDustEffect != nullptr && copy)
        mDustEffect->SetUpdateSkipped(true);
    mSwayPitch = r.pitch;
    mSwayPitchStep = r.pitchStep;
    mSwayRoll = r.roll;
    mSwayRollStep = r.rollStep;
    mSpotPosition = r.spot;
    mRopeLength = r.length;
    mRopeTop = r.top;
    mRopeBottom = r.bottom;
    mRopeSide = r.side;
    mRopeView = r.view;
    mRopeActive = r.active;
    mRopeTarget = r.target;
    // Comes after the person's identifier and the rope fields have been restored. A last-sent copy
    // holds values for comparison and gets no stretcher.
    if (mRopeActive && !copy && HasRope())
        RecreateStretcher();
    ApplyRecordTail();
    return true;
}

// ---- Network state ----

int32_t EVFHelicopter::WriteNetworkState(EArchive* stream, int32_t mode)
{
    // The counterpart holds the values last sent, and each field is written against it. Without
    // one there is nothing to compare with, and 0 is returned.
    EVFHelicopter* sent = vehiclenet::SentEquipment<EVFHelicopter>(*this);
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    write.Bool(mRopeActive, sent->mRopeActive);
    write.Float(mRopeLength, sent->mRopeLength, 1.0f, 50.0f);
    // the stretcher's person is a plain identifier: it goes in every
    // writing mode
    write.Int(mRopePersonId, sent->mRopePersonId);
    // the spot only counts while the searchlight is on
    const kit::Vector spot = mVehicle->IsSearchlightOn() ? mSpotTarget : sent->mSpotTarget;
    write.Vector(spot, sent->mSpotTarget, 1.0f, 100.0f);
    return write.Result();
}

void EVFHelicopter::ReadNetworkState(EArchive* stream)
{
    // On the receiving side the counterpart holds the values to move towards. The reads below must
    // keep the order of WriteNetworkState: rope flag, length, person, spot.
    EVFHelicopter* target = vehiclenet::SentEquipment<EVFHelicopter>(*this);
    if (target == nullptr || stream == nullptr)
        return;
    vehiclenet::Reader read(stream);
    if (read.Bool(target->mRopeActive) && mRopeActive != target->mRopeActive)
    {
        // Switching off hides both parts at once. When the rope is switched on, only the flag
        // changes here.
        if (!target->mRopeActive)
        {
            ShowStretcher(false);
            SetRopeVisible(false);
        }
        mRopeActive = target->mRopeActive;
    }
    // The received length goes into the counterpart, and InterpolateNetworkState brings the
    // visible rope to it step by step.
    read.Float(mRopeLength, target->mRopeLength);
    int32_t personId = -1;
    if (read.Int(personId))
    {
        const EScene* scene = EScene::GetInstance();
        // An identifier this machine's scene does not know becomes -1, so later code sees an empty
        // stretcher and not a person who cannot be found. The stretcher is rebuilt after this,
        // with the new identifier in place.
        mRopePersonId = scene != nullptr && scene->GetPerson(personId) != nullptr ? personId : -1;
        if (HasRope())
            RecreateStretcher();
    }
    // The spot is received straight into mSpotTarget, unlike the rope length, so the old value is
    // copied first to serve as the current one for the reader.
    kit::Vector previous = mSpotTarget;
    read.Vector(previous, mSpotTarget);
    // what a derived class reads after these fields must not start inside
    // a cut message
    if (!read.Ok())
        stream->MarkReadFailed();
}

void EVFHelicopter::InterpolateNetworkState()
{
    const EVFHelicopter* target = vehiclenet::SentEquipment<EVFHelicopter>(*this);
    if (target == nullptr)
        return;
    // Once both lengths are equal no further step is taken. UpdateReplica rebuilds the rope mesh
    // while the rope is active.
    if (mRopeLength != target->mRopeLength)
        mRopeLength = vehiclenet::InterpolateStep(mRopeLength, target->mRopeLength);
}
