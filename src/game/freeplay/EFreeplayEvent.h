#pragma once
// EFreeplayEvent: the base of the freeplay incidents. The freeplay
// controller owns one instance of every incident class for the whole game,
// reads each instance's parameters from the freeplay parameter files (the
// incident's class name is its element's name under "events"), asks it how
// often it may start, triggers it, checks it on each of its updates, books
// its end and saves it. The incident classes fill in the scheduling
// operations and use the helpers here: the parameter readers, the position
// test, the running number, the start and end bookkeeping, the
// prototype-name tests and the person search. Main thread only.
//
// The scheduling operations (GetFrequency, Trigger, CheckStatus) are the
// incident classes' own; the base answers as an incident that never starts.

#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <vector>

class BLXmlElement;
class EGenericObject;
class EPerson;

class EFreeplayEvent : public ISerializable
{
public:
    // The class name is the incident's key in the parameter files.
    explicit EFreeplayEvent(const BLWString& className = BLWString());
    ~EFreeplayEvent() override = default;
    EFreeplayEvent(const EFreeplayEvent&) = delete;
    EFreeplayEvent& operator=(const EFreeplayEvent&) = delete;

    // The save record: the text keys, the area (x, y, z of each corner),
    // the parameters, the counters and the running state. SerializeFrom
    // changes nothing unless the whole record arrives.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // An incident's record: the base's record, then the incident's own tail,
    // which readTail reads and takes only when the whole tail arrived (true).
    // When the tail falls short the base's part is put back as it was, the
    // archive is marked failed and the answer is false.
    bool SerializeFromWithTail(EArchive* archive, const std::function<bool()>& readTail);

    // Sets the area from the map's effective bounds, 1000 inside them in x
    // and y. Called for every incident once the parameters are read;
    // incidents that look up map objects call the base first.
    virtual void Prepare();
    // After a saved game is loaded (Prepare does not run then): incidents
    // whose Prepare gathers map lists that their record does not hold
    // gather them again from the restored scene, without hiding, showing or
    // resetting anything. Nothing by default.
    virtual void RebuildMapLists() {}
    // The current frequency, from which the scheduler works out the chance
    // of picking the incident (frequency / 600 times its factors).
    virtual float GetFrequency() { return mAverageFrequency; }
    virtual BLWString GetTextId() const { return mTextId; }
    virtual BLWString SupervisorStart() const { return mSupervisorStart; }
    virtual BLWString SupervisorFinish() const { return mSupervisorFinish; }
    virtual bool IgnoresRatingLimit() { return false; }
    // 0: not started; 1: started, the incident books its start itself; any
    // other value: ready, the controller books the start at position. The
    // caller sets position to (0, 0, 0, 1) and object to null.
    virtual int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit)
    {
        (void)position;
        (void)object;
        (void)overLimit;
        return 0;
    }
    // Reads the common keys of the incident's element (see the .cpp); with
    // reset each key first takes its default. True only when "Enabled",
    // "AverageFrequency" and "Worth" were all there. Incidents that read
    // keys of their own call the base first.
    virtual bool LoadParameters(const BLXmlElement* element, bool reset);
    virtual int32_t GetScore() { return 0; }
    // Called on each controller update, active or not, after the countdown
    // step.
    virtual void CheckStatus() {}
    // Ends the incident, solved or lost; a second call books nothing.
    virtual void Finish(bool solved, bool announce);
    // ---- The training's camera flight ended (the controller tells the
    // running training); nothing for every other incident.
    virtual void EndCutscene() {}
    // ---- end of the training's camera flight

    // ---- The objects the incident points the player to while it runs
    // (the radar marks them): two lists, in the incident's own order. An
    // incident that points to nothing leaves both empty (the default).
    virtual void GetTargetLists(std::vector<EGenericObject*>& first,
                                std::vector<EGenericObject*>& second) const
    {
        (void)first;
        (void)second;
    }
    // ---- end of the target lists

    // ---- Parameter readers: the first child element named key, its
    // attribute "value"; the output is written only when the attribute is
    // there, and the answer tells whether it was. Integers and floats
    // convert as BLWtoi / BLWtof do; a bool is an integer above 0.
    static bool ReadIntParameter(const BLXmlElement* element, const char* key, int32_t& out);
    static bool ReadFloatParameter(const BLXmlElement* element, const char* key, float& out);
    static bool ReadBoolParameter(const BLXmlElement* element, const char* key, bool& out);
    static bool ReadTextParameter(const BLXmlElement* element, const char* key, BLWString& out);

    // The point lies in the area (x and y, borders included), is not inside
    // an area box's outline without being inside the box itself, and, when
    // missionArea is set, lies in the controller's mission area. z is not
    // compared with the area.
    bool IsPositionAllowed(const kit::Vector& point, bool missionArea) const;

    // Marks the incident active and gives it a running number from the
    // controller's counter: the number taken; 0 when it was already active
    // or kept a number of its own (nothing is drawn then).
    int32_t AssignRunningNumber();
    // One statistics count: self-booked after MarkSelfBooked, else started
    // or attempted.
    void RecordOutcome(bool started);
    void MarkSelfBooked() { mSelfBooked = true; }

    // ---- Prototype-name tests: the object's prototype name, any case,
    // against the fixed lists of civilians, gangsters and dogs.
    static bool IsCivilianPrototype(const EGenericObject* object);
    static bool IsGangsterPrototype(const EGenericObject* object);
    static bool IsDogPrototype(const EGenericObject* object);

    const BLWString& GetClassName() const { return mClassName; }
    void SetTextId(const BLWString& id) { mTextId = id; }
    void SetSupervisorStart(const BLWString& id) { mSupervisorStart = id; }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool MayAppearAsFirstEvent() const { return mMayAppearAsFirstEvent; }
    void SetMayAppearAsFirstEvent(bool first) { mMayAppearAsFirstEvent = first; }
    float GetAverageFrequency() const { return mAverageFrequency; }
    void SetAverageFrequency(float frequency) { mAverageFrequency = frequency; }
    float GetWorth() const { return mWorth; }
    void SetWorth(float worth) { mWorth = worth; }
    int32_t GetResolveValue() const { return mResolveValue; }
    void SetResolveValue(int32_t value) { mResolveValue = value; }
    // Seconds the controller adds to its pause between incidents after this
    // one started ("MinDurationBetweenEventsOffset").
    float GetRepeatOffset() const { return mRepeatOffset; }
    void SetRepeatOffset(float seconds) { mRepeatOffset = seconds; }
    // The incident's own time limit in seconds; -1 none.
    float GetCountdown() const { return mCountdown; }
    void SetCountdown(float seconds) { mCountdown = seconds; }
    // The controller's recent-events key is class name plus text id.
    bool IsRepeatKeyWithTextId() const { return mRepeatKeyWithTextId; }
    void SetRepeatKeyWithTextId(bool withTextId) { mRepeatKeyWithTextId = withTextId; }
    // Set by the scheduler when Trigger answered non-zero, until the start
    // is booked or the incident finishes.
    bool IsScheduledStart() const { return mScheduledStart; }
    void SetScheduledStart(bool scheduled) { mScheduledStart = scheduled; }
    int32_t GetStartedCount() const { return mStartedCount; }
    int32_t GetAttemptCount() const { return mAttemptCount; }
    int32_t GetSelfBookedCount() const { return mSelfBookedCount; }
    bool IsSelfBooked() const { return mSelfBooked; }

    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    // The number of this run of the incident; -1 none.
    int32_t GetRunningNumber() const { return mRunningNumber; }
    void SetRunningNumber(int32_t number) { mRunningNumber = number; }
    // The rectangle in which the incident may take place (x and y).
    void SetArea(const kit::Vector& minimum, const kit::Vector& maximum)
    {
        mAreaMin = minimum;
        mAreaMax = maximum;
    }
    const kit::Vector& GetAreaMin() const { return mAreaMin; }
    const kit::Vector& GetAreaMax() const { return mAreaMax; }

    // Where the incident was started (by the controller's StartEvent); the
    // origin until then. Not saved.
    const kit::Vector& GetStartPosition() const { return mStartPosition; }
    void SetStartPosition(const kit::Vector& position) { mStartPosition = position; }

private:
    // saved
    BLWString mTextId;
    BLWString mClassName;
    BLWString mSupervisorStart;
    BLWString mSupervisorFinish;
    kit::Vector mAreaMin{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mAreaMax{0.0f, 0.0f, 0.0f, 1.0f};
    bool mEnabled = false;
    bool mMayAppearAsFirstEvent = false;
    float mAverageFrequency = 10.0f;
    float mWorth = 10.0f;
    int32_t mResolveValue = 10000;
    bool mActive = false;
    int32_t mRunningNumber = -1;
    float mRepeatOffset = 0.0f;
    float mCountdown = -1.0f;
    bool mRepeatKeyWithTextId = false;
    int32_t mStartedCount = 0;
    int32_t mAttemptCount = 0;
    int32_t mSelfBookedCount = 0;
    bool mSelfBooked = false;
    bool mScheduledStart = false;
    // presentation (never saved)
    kit::Vector mStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
};

// The first person of the role type within radius of the position (3-D,
// the radius included) that is not the excluded object, not bound to a
// vehicle, not carried and without a carrier; null when none is. The
// candidates are the route finder's objects whose boxes meet the flat box
// of the radius at the position's height.
EPerson* FindPersonNear(const EGenericObject* excluded, const kit::Vector& position, float radius,
                        int32_t roleType);
