#pragma once
// A waiting point: where persons wait or gather, and where boats wait for
// their transporter (kinds 6 and 7).

#include "game/world/EActor.h"
#include "platform/kit/KitMath.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class EWaitingPoint : public EActor
{
public:
    EWaitingPoint() : EActor(kActorWaitingPoint) {}

    // Switched off, the point takes no more persons.
    void SetActive(bool active) { mActive = active; }
    bool IsActive() const { return mActive; }

    int32_t mKind = 0;
    bool mEnabled = true;

    // The editor's display of the point.
    void SetEditorVisible(bool visible) { mEditorVisible = visible; }
    bool IsEditorVisible() const { return mEditorVisible; }
    // The marker that shows a selected boat where to go; the flag tells a
    // ready transporter.
    void SetHighlight(bool show, bool transporter)
    {
        mHighlighted = show;
        mHighlightTransporter = transporter;
    }
    bool IsHighlighted() const { return mHighlighted; }
    bool IsTransporterHighlight() const { return mHighlightTransporter; }

    // Where the point stands, its radius and the radius from which it
    // draws persons.
    void SetPosition(const kit::Vector& position) { mPosition = position; }
    const kit::Vector& GetPosition() const { return mPosition; }
    void SetRadius(float radius) { mRadius = radius; }
    float GetRadius() const { return mRadius; }
    void SetCatchmentRadius(float radius) { mCatchmentRadius = radius; }
    float GetCatchmentRadius() const { return mCatchmentRadius; }
    // The object whose onlookers gather here, by identifier; -1 none.
    int32_t mOwnerId = -1;
    // The persons registered at the point, by identifier; adding one twice
    // or removing one that is absent changes nothing.
    void AddPerson(int32_t personId)
    {
        if (std::find(mPersonIds.begin(), mPersonIds.end(), personId) == mPersonIds.end())
            mPersonIds.push_back(personId);
    }
    void RemovePerson(int32_t personId) { std::erase(mPersonIds, personId); }
    bool HasPerson(int32_t personId) const
    {
        return std::find(mPersonIds.begin(), mPersonIds.end(), personId) != mPersonIds.end();
    }
    int32_t GetPersonCount() const { return static_cast<int32_t>(mPersonIds.size()); }
    // Set at creation: 0.5, and a random value 0..5.
    float mSetting = 0.0f;
    float mRandomValue = 0.0f;

    // ---- What stopping persons read (civilian behaviours)
    // The way persons at the point look (a unit vector).
    kit::Vector mDirection{1.0f, 0.0f, 0.0f, 0.0f};
    // The chance (0..1) that a passing person stops.
    float mProbability = 0.0f;
    // A stop lasts the minimum wait plus up to the variance, in seconds.
    float mMinWait = 0.0f;
    float mWaitVariance = 0.0f;
    // Kind 8: persons may sit here.
    uint8_t mSeating = 0;
    // ---- end of what stopping persons read

private:
    bool mActive = true;
    bool mEditorVisible = false;
    bool mHighlighted = false;
    bool mHighlightTransporter = false;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    float mRadius = 0.0f;
    float mCatchmentRadius = 0.0f;
    std::vector<int32_t> mPersonIds;
};
