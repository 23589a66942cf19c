#pragma once
// What the technical rescue helicopter (type 102, EVFRescueHelicopter) and
// the special-unit helicopter (type 301, EVFPoliceHelicopter) share beside
// the helicopter's equipment: a second rope that lets persons down and lifts
// them up, the lift arm made from the prototype's last "liftarm" child, the
// strap at the second rope's end, their save record and network state.
//
// Both ropes hang from attachment points in the vehicle's frame, their tops
// 40 above those points; the stretcher hangs at the stretcher rope's end.
// A rope's length follows its target only while one of its actions is the
// vehicle's current action and its end is more than 20 from the target
// height. A step of the second rope never carries its end past the target
// height: a long frame cannot step it across the window in which the rope
// actions see it arrive.
//
// The persons on the second rope are held by identifier; one the scene no
// longer knows counts as none. Destruction releases the helicopter's part
// (rotor sound, dust, stretcher and its rope) as well as the second rope,
// the lift arm and the strap. Main thread only.

#include "game/vehicles/EVFHelicopter.h"

#include <cstdint>
#include <memory>

class EObject;
class EPrototype;

class EVFTwinRopeHelicopter : public EVFHelicopter
{
public:
    static constexpr const char* kInitialStretcher =
        "mod:/Models/Objects/ObjectChildren/fgr_t_stretcher01.MODEL";
    static constexpr const char* kStrapPrototype = "mod:Prototypes/Objects/ObjectChildren/fgr_t_strap01.k7p";
    static constexpr const char16_t* kLiftArmChild = u"liftarm";
    // The stretcher rope's attachment in the vehicle's frame (both types).
    static constexpr float kRope1OffsetX = 33.0f;
    static constexpr float kRope1OffsetY = -55.0f;
    static constexpr float kRopeOffsetZ = 35.0f;

    // Release of this class (which covers the helicopter's part), then the
    // helicopter's destructor.
    ~EVFTwinRopeHelicopter() override;

    // ---- Equipment operations
    // Both ropes hidden, the stretcher "fgr_t_stretcher01" hidden, the lift
    // arm and the strap (hidden, free height) as parts.
    bool Init() override;
    bool Update() override;
    // Update without the rope lengths.
    bool UpdateReplica() override;
    // The person on the stretcher is set down injured, the wreck falls by
    // physics, everything is released and the second rope's persons are
    // cleared.
    void OnDestroyed() override;
    // The second rope, the lift arm and the strap, and the helicopter's
    // part.
    void Release() override;
    // The helicopter's record, then the second rope's.
    bool SerializeTo(EArchive* archive) override;
    // The helicopter's fields, then the second rope's: active (2), length
    // (tolerance 1; 2 above 50), person B and person A (references: 2; in
    // mode 1 the identifier and, for a person, its position and rotation).
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void InterpolateNetworkState() override;
    // ---- end of equipment operations

    // ---- Second rope
    // Mesh object and strap hidden, the rope inactive.
    void HideRope2();
    virtual bool IsRope2AtTarget() const = 0;
    // Both ropes' geometry, the strap, the stretcher and the persons on the
    // second rope (each class its own way).
    virtual void UpdateRopes() = 0;
    // One step of the second rope's length while one of its actions is
    // current.
    void UpdateRope2Length();
    // One step of the stretcher rope's length: under either stretcher rope
    // action, beyond 20 from the target.
    void UpdateStretcherRopeLength();
    // The lift arm at its place on the vehicle.
    void UpdateLiftArm();
    bool IsRope2Visible() const;
    const kit::MeshBuffer* GetRope2Mesh() const { return mRope2Mesh.get(); }
    EPerson* GetRope2PersonA() const;
    EPerson* GetRope2PersonB() const;
    EObject* GetLiftArm() const { return mLiftArm; }
    EObject* GetStrap() const { return mStrap; }
    // ---- end of second rope

    // ---- Fields, in order
    std::shared_ptr<kit::MeshBuffer> mRope2Mesh;
    std::shared_ptr<kit::MeshBufferObject> mRope2MeshObject;
    bool mRope2Active = false;
    float mRope2Length = 0.0f;
    // attachments in the vehicle's frame
    kit::Vector mRope1Offset;
    kit::Vector mRope2Offset;
    kit::Vector mRope2Top{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mRope2Bottom{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mRope2Target{0.0f, 0.0f, 0.0f, 1.0f};
    // persons on the second rope by identifier; -1 none
    int32_t mRope2PersonAId = -1;
    int32_t mRope2PersonBId = -1;
    // owned parts, also on the part list; null none
    EObject* mLiftArm = nullptr;
    EObject* mStrap = nullptr;
    kit::Vector mLiftArmPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mLiftArmRotation;
    // the second rope's working vectors of the band
    kit::Vector mRope2Side{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mRope2View{0.0f, 0.0f, 0.0f, 1.0f};
    // ---- end of the fields

protected:
    EVFTwinRopeHelicopter(EVehicle* vehicle, int32_t type, const kit::Vector& rope2Offset);

    // The current action moves the second rope.
    virtual bool IsRope2Action() const = 0;
    // Units per second of the second rope: longer while its end is above
    // the target, else shorter.
    virtual float Rope2Speed(bool lengthen) const = 0;

    // The top of a rope hanging from the attachment: the vehicle's position
    // plus its rotation applied to the offset, raised by 40.
    kit::Vector RopeTop(const kit::Vector& offset) const;
    // The stretcher rope from its attachment down by its length, drawn
    // halfWidth to each side, then SetRopeVisible(true); only while active.
    void LayStretcherRope(float halfWidth);
    // The second rope's ends (not drawn).
    void LayRope2();
    // The second rope's band from its ends, 2.5 to each side, shown.
    void DrawRope2();
    // The stretcher at the stretcher rope's end while that rope is active.
    void HangStretcher();
    void ShowStrap(bool visible);
    void ShowRope2(bool visible);
    // The identifier of a person on the rope the scene still knows; -1
    // otherwise.
    static int32_t LivePersonId(int32_t id);
    // The person's height set, its horizontal position and rotation kept;
    // entity only.
    static void SetPersonHeight(EPerson* person, float height);

private:
    void ReleaseSecondRope();
    void MakeParts();
    EObject* MakePartObject(EPrototype* prototype);
    void UpdateRotorSoundPosition();
    void ReadRecordTail(saverecord::Reader& read) override;
    void ApplyRecordTail() override;
    bool ReadRope2Person(EArchive* stream, int32_t id, int32_t& field);

    // the second rope's record as read, applied with the helicopter's
    struct Rope2Record
    {
        bool active = false;
        float length = 0.0f;
        kit::Vector top, bottom, target;
        int32_t personA = -1;
        int32_t personB = -1;
        kit::Vector liftArmPosition;
        kit::Matrix3 liftArmRotation;
    };
    Rope2Record mRead;
};
