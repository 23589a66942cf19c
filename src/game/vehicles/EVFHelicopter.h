#pragma once
// The helicopters' equipment (function types 16 "Police PHC", 22 "Ambulance
// RHC" and 29 "TV Heli"), and the base of the technical rescue (102) and
// special-unit (301) helicopters. It does not fly: the flight actions move
// the vehicle. It adds what a helicopter shows and carries in the air:
//
// - the hover sway of the drawn model while airborne: a fixed step per
//   update (not per second), turning back at +-3 pitch and +-1.6 roll, on
//   the engine entity only, so physics and routing never see it;
// - the looping rotor sound, started while airborne and silent, and the
//   rotor dust effect "helidust01";
// - the rescue rope with a stretcher at its end (type 22 only; the rescue
//   and special-unit classes build their own): a camera-facing band 5 wide
//   from 40 above the vehicle, moved by the rope actions through
//   LowerRope / RaiseRope / HideRope. Its length follows the target only
//   while a rope action is current, by 200 x the frame time and without a
//   clamp. The person on the stretcher is held by identifier; the actions
//   hide the person and keep it in a transport place;
// - the searchlight spot, the landing and set-down tests and the
//   camera-under-helicopter icon (EVFHelicopter_Spot.cpp);
// - its save record and network state.
//
// Types 16 and 29 have no rope: rope operations on them are ignored. A
// last-sent copy (built without Init) starts no sound, makes no stretcher,
// and never stops the live helicopter's sound that its record names.
// Main thread only.

#include "game/vehicles/EVehicleFunction.h"
#include "game/vehicles/HoverSway.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

class EGenericObject;
class EPerson;
class ParticleEffect;
namespace saverecord
{
class Reader;
} // namespace saverecord
namespace kit
{
class Entity;
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

class EVFHelicopter : public EVehicleFunction
{
public:
    // The types of this class; 102 and 301 are the derived classes'.
    static constexpr int32_t kTypePolice = 16;
    static constexpr int32_t kTypeRescue = 22;
    static constexpr int32_t kTypeTv = 29;
    static constexpr int32_t kTypeTechnicalRescue = 102;
    static constexpr int32_t kTypeSpecialUnit = 301;

    // Hover sway, per update.
    static constexpr float kSwayPitchStep = 0.07f;
    static constexpr float kSwayRollStep = 0.025f;
    static constexpr float kSwayPitchLimit = 3.0f;
    static constexpr float kSwayRollLimit = 1.6f;
    static constexpr HoverSway kHoverSway{kSwayPitchStep, kSwayRollStep, kSwayPitchLimit, kSwayRollLimit};

    // Rotor sound.
    static constexpr const char* kRotorLoop = "mod:Audio/FX/Vehicles/Rotor01.wav";
    static constexpr const char* kRescueRotorLoop = "mod:Audio/FX/Vehicles/Thwrotor01.wav";
    static constexpr float kRotorVolume = 0.3f;
    static constexpr const char* kDustEffect = "helidust01";

    // Rope: the top hangs this far above its attachment, the band is
    // 2 x half width wide, the texture repeats every kRopeTextureLength.
    static constexpr float kRopeTopRise = 40.0f;
    static constexpr float kRopeHalfWidth = 2.5f;
    static constexpr float kRopeTextureLength = 50.0f;
    // The stretcher hangs this far below the rope end.
    static constexpr float kStretcherDrop = 40.0f;
    // Units per second of rope length.
    static constexpr float kRopeSpeed = 200.0f;
    // The let-down action moves the rope only beyond this height difference.
    static constexpr float kRopeDeadZone = 20.0f;
    // The rope end counts as arrived within this height difference.
    static constexpr float kRopeArrival = 40.0f;
    // RaiseRope with a person: the target lies this far below the vehicle.
    static constexpr float kRopePersonDrop = 100.0f;
    static constexpr float kRopeAboveVehicle = 30.0f;
    static constexpr const char* kRopeTexture = "mod:/Textures/helirope.dds";
    static constexpr const char* kRopeTechnique = "InitialPass_Diff";
    static constexpr int32_t kRopeVertexBytes = 24;
    static constexpr int32_t kRopeRenderStage = 8;
    static constexpr int32_t kRopeSortKey = 1;

    // Searchlight: the default aim lies this far ahead; a followed object
    // nearer than kFollowRange and within kFollowAngle degrees of the
    // heading takes it; the spot glides this far per update.
    static constexpr float kSpotAhead = 500.0f;
    static constexpr float kFollowRange = 750.0f;
    static constexpr float kFollowAngle = 20.0f;
    static constexpr float kSpotGlide = 75.0f;
    static constexpr float kGlowRise = 100.0f;

    // Spot tests: movement classes of the route finder (10 persons on foot,
    // 12 helicopter landing) and the margins their volumes grow by.
    static constexpr int32_t kClassPerson = 10;
    static constexpr int32_t kClassLanding = 12;
    static constexpr float kLandingMargin = 8.0f;
    static constexpr float kPlaceMargin = 45.0f;
    static constexpr float kGroundSnapRise = 150.0f;

    // Overhead icon: helicopters farther than this from the scene camera
    // (horizontally) or the main camera do not count.
    static constexpr float kIconRange = 3000.0f;
    static constexpr float kIconCameraRange = 10000.0f;
    static constexpr float kIconHalfWidth = 24.0f;

    EVFHelicopter(EVehicle* vehicle, int32_t type);
    // Release; a sound the record still names is stopped once more (the
    // networked stop), except on a last-sent copy.
    ~EVFHelicopter() override;

    // ---- Equipment operations (EVFHelicopter.cpp)
    bool Init() override;
    bool IsAircraft() const override { return true; }
    bool Update() override;
    bool UpdateReplica() override;
    void OnDestroyed() override;
    void Release() override;
    bool SerializeTo(EArchive* archive) override;
    // A record cut short changes nothing and fails.
    bool SerializeFrom(EArchive* archive) override;
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void InterpolateNetworkState() override;
    // ---- end of equipment operations

    // ---- Added operations, overridden by the rescue and special-unit
    // helicopters
    // Shows or hides the rope band.
    virtual void SetRopeVisible(bool visible);
    virtual const char* GetEmptyStretcherModel() const;
    virtual const char* GetFullStretcherModel() const;
    // ---- end of added operations

    // ---- Sway, sound and dust (EVFHelicopter.cpp)
    void UpdateHoverSway();
    // Stops a sound that still plays, then plays the file looped or once at
    // the vehicle (networked when serving) at volume 0.3; a looped sound
    // follows the vehicle.
    void PlayRotorSound(const BLString& name, bool looped);
    // The airborne helicopter's rotor loop when none plays.
    void UpdateRotorSound();
    // "helidust01" at the vehicle's position plus the offset; a serving
    // machine of a network game tells its clients first.
    void StartRotorDust(const kit::Vector& offset);
    // Lets go of the rotor dust once its effect has played out.
    void ReleaseFinishedDust();
    // ---- end of sway, sound and dust

    // ---- Stretcher rope (EVFHelicopter_Rope.cpp)
    // The helicopter has a rope to lower (type 22, and the two classes with
    // a second rope).
    bool HasRope() const { return mRopeMeshObject != nullptr; }
    void LowerRope(const kit::Vector& target);
    // The target is the vehicle's position, 100 lower with a person on the
    // stretcher.
    void RaiseRope();
    void RaiseRopeAboveVehicle();
    bool IsRopeAtTarget() const;
    void HideRope();
    // Null takes the person off (-1); the stretcher shows the result.
    void AttachRopePerson(EPerson* person);
    bool HasRopePerson() const { return mRopePersonId > 0; }
    // The full stretcher with a person (not -1), else the empty one, made
    // anew at the origin.
    void RecreateStretcher();
    // One step of the rope length while a rope action is current.
    void UpdateRopeLength();
    // The band from 40 above the vehicle down by the length, then the
    // stretcher 40 below its end.
    void UpdateRopeMesh();
    // The stretcher takes the vehicle's rotation while the rope is active.
    void UpdateStretcherRotation();
    kit::Entity* GetStretcher() const { return mStretcher; }
    const kit::MeshBuffer* GetRopeMesh() const { return mRopeMesh.get(); }
    bool IsRopeVisible() const;
    // ---- end of stretcher rope

    // ---- Searchlight, spot tests and icon (EVFHelicopter_Spot.cpp)
    // The spot follows the aim while the vehicle's searchlight is on; off,
    // both rest at the vehicle.
    void UpdateSearchlight();
    // The replica's form: the received target.
    void FollowSearchlightSpot();
    // The spot glides 75 towards its target; the first light's glow takes
    // the offset towards it.
    void MoveSearchlightSpot();
    // The first of 0, 45, 90, 135 degrees at which the vehicle's volumes fit
    // at the position; -1 when none does or helicopters cannot land there.
    float FindLandingAngle(EGenericObject* surface, const kit::Vector& position) const;
    // Whether the object's volumes, grown by 45, fit on the ground at the
    // position.
    bool CanPlaceAt(EGenericObject* surface, EGenericObject* object, const kit::Vector& position) const;
    // CanPlaceAt for the person on the stretcher; false without one.
    bool CanLetDownRopePersonAt(EGenericObject* surface, const kit::Vector& position) const;
    // The ground below the helicopter is on screen, the helicopter is not.
    static bool IsOverheadOutOfView(const EVehicle* vehicle);
    // The last vehicle of the scene (by identifier) that is out of view
    // overhead; -1 none.
    static int32_t FindOverheadHelicopter();
    void UpdateOverheadIcon();
    // ---- end of searchlight, spot tests and icon

    // ---- Fields, in order
    // rotor sound handle; negative none
    int32_t mRotorSound = 0;
    // the person on the stretcher; -1 none (0 after OnDestroyed, also none)
    int32_t mRopePersonId = -1;
    // owned; null none
    ParticleEffect* mDustEffect = nullptr;
    float mSwayPitch = 0.0f;
    float mSwayPitchStep = kSwayPitchStep;
    float mSwayRoll = 0.0f;
    float mSwayRollStep = kSwayRollStep;
    kit::Vector mSpotPosition{0.0f, 0.0f, 0.0f, 1.0f};
    // presentation: never saved
    kit::Vector mSpotTarget{0.0f, 0.0f, 0.0f, 1.0f};
    // owned engine entity; null none
    kit::Entity* mStretcher = nullptr;
    float mRopeLength = 0.0f;
    kit::Vector mRopeTop{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mRopeBottom{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<kit::MeshBuffer> mRopeMesh;
    std::shared_ptr<kit::MeshBufferObject> mRopeMeshObject;
    // the rope quad's working vectors (side, view), kept for the record
    kit::Vector mRopeSide{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mRopeView{0.0f, 0.0f, 0.0f, 1.0f};
    bool mRopeActive = false;
    kit::Vector mRopeTarget{0.0f, 0.0f, 0.0f, 1.0f};
    BLString mRotorSoundName;
    bool mRotorSoundLooped = false;
    // the icon was shown when the last update began
    bool mOverheadIconShown = false;
    // ---- end of the fields

protected:
    // Release's body for the helicopter part; the derived classes' Release
    // and OnDestroyed call it beside their own.
    void ReleaseHelicopter();
    // A person on the stretcher is set down injured below the wreck, and the
    // wreck falls by physics.
    void SetDownRopePersonOnWreck();
    // The scene builds a last-sent copy now.
    static bool BuildingCopy();
    // This equipment belongs to a last-sent copy, or is being read as one:
    // the handles it names are the live helicopter's.
    bool IsCopy() const;
    // A rope band of four vertices (24 bytes each: position, texture
    // coordinates, colour) drawn as a strip, with its drawing object.
    static void MakeRopeMesh(std::shared_ptr<kit::MeshBuffer>& mesh,
                             std::shared_ptr<kit::MeshBufferObject>& object);
    // Fills the band from top to bottom, facing the camera, halfWidth to
    // each side, white; the texture runs from length / 50 at the top to 0.
    // side and view receive the last side vector and view vector.
    static void FillRopeBand(kit::MeshBuffer& mesh, const kit::Vector& top, const kit::Vector& bottom,
                             float halfWidth, kit::Vector& side, kit::Vector& view);
    static void ShowMeshObject(kit::MeshBufferObject* object, bool visible);
    // The rope length's step towards the target height by speed x the frame
    // time: longer while the end is above the target, else shorter.
    static float RopeStep(const kit::Vector& bottom, const kit::Vector& target, float speed);
    void ShowStretcher(bool visible);
    void DropStretcher();
    // A new stretcher of the model at the origin with no rotation, in place
    // of the old one; hidden while the rope is not active.
    void MakeStretcher(const char* model);
    // What a derived class saves after the helicopter's record: read into
    // the class's own holding place together with the helicopter's part (a
    // failed read anywhere changes nothing), applied once the helicopter's
    // part is.
    virtual void ReadRecordTail(saverecord::Reader& read) { (void)read; }
    virtual void ApplyRecordTail() {}
    // The sound file of the rotor loop for the type.
    const char* RotorLoopFor() const;
};
