#pragma once
// The decontamination unit's equipment (function type 5): a person the
// enter-car action puts into a transport place starts ten seconds of
// decontamination (game time), during which the vehicle takes no commands
// and a progress bar floats over it; once the time is up and the vehicle
// stands still, everyone in the transport places leaves clean. A person who
// enters while the unit is idle leaves at once.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>
#include <memory>

class EScreenMask;

class EVFDecontamination : public EVehicleFunction
{
public:
    // Seconds of game time a decontamination takes.
    static constexpr float kDuration = 10.0f;
    static constexpr const char16_t* kSample = u"mod:Audio/FX/Vehicles/decontaminate.wav";

    EVFDecontamination(EVehicle* vehicle, int32_t type);
    // The bars go; a sample that still loops for this unit is stopped.
    ~EVFDecontamination() override;

    // Called by the enter-car action right after it put a person into a
    // transport place: the time starts again, the vehicle refuses commands
    // and the looping sample plays unless it still does.
    void Start();
    // Everyone in the transport places (a copy of the list) who is not
    // leaving already is cleaned and sent out.
    void LetPassengersOut();

    bool Update() override;
    bool UpdateReplica() override;
    // mProgress, mDeployed, mSoundHandle; a read handle that is not 0
    // starts the sample again (not for a last-sent copy).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // mDeployed (priority 2), then mProgress (tolerance 0.5, priority 1);
    // a received change of mDeployed switches the vehicle's commands.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;

    EScreenMask* GetBar() const { return mBar.get(); }
    EScreenMask* GetFrame() const { return mFrame.get(); }

    // seconds since the start
    float mProgress = 0.0f;
    uint8_t mDeployed = 0;
    // the looping sample, 0 none
    int32_t mSoundHandle = 0;

private:
    // The bar and its frame, made on first use (hidden).
    void MakeBar();
    // Both rectangles at the screen point, shown.
    void DrawBar(float x, float y);
    void HideBar();
    void DeleteBar();
    int32_t PlayLoop() const;

    std::unique_ptr<EScreenMask> mBar;
    std::unique_ptr<EScreenMask> mFrame;
};
