#pragma once
// A mission's objectives: the goals the objectives dialog shows, each with
// a text id (such as "M03_OBJECTIVE_02"), a done flag and two counters that
// are written into the goal's text. Ids are compared without regard to
// case; the list is kept in that order. Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"

#include <cstdint>

// The objective text with its counters: the first "%d" takes count, the
// second target; every other '%' sequence (a third "%d" too) stays as it
// stands. The text is never handed to a printf-style formatter.
BLWString FormatObjectiveText(const BLWString& text, int32_t count, int32_t target);
// The same bounded form for a text with a name and a number (null: none):
// the first "%s" takes the name as plain text, the first "%d" the number;
// every other '%' sequence stays as it stands.
BLWString FormatNamedText(const BLWString& text, const BLWString& name, const int32_t* number);

class MissionObjective : public ISerializable
{
public:
    // The text is the string table's text of the id.
    explicit MissionObjective(const BLString& name);
    ~MissionObjective() override = default;

    // The text from the string table again, with the counters filled in.
    void Refresh();
    // Plays the done or open message when the flag changes.
    void SetDone(bool done);
    void SetCount(int32_t count) { mCount = count; }
    void SetTarget(int32_t target) { mTarget = target; }

    // Saved: done flag, id, text and the two message names; the counters
    // are not saved.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const BLString& GetName() const { return mName; }
    const BLWString& GetText() const { return mText; }
    bool IsDone() const { return mDone; }
    int32_t GetCount() const { return mCount; }
    int32_t GetTarget() const { return mTarget; }
    const BLString& GetOpenMessage() const { return mOpenMessage; }
    const BLString& GetDoneMessage() const { return mDoneMessage; }

private:
    BLString mName;
    BLWString mText;
    bool mDone = false;
    BLString mOpenMessage;
    BLString mDoneMessage;
    int32_t mCount = 0;
    int32_t mTarget = 0;
};

class MissionVariables : public ISerializable
{
public:
    using ObjectiveMap = BLMapTree<BLString, MissionObjective*>;

    MissionVariables() = default;
    ~MissionVariables() override;
    MissionVariables(const MissionVariables&) = delete;
    MissionVariables& operator=(const MissionVariables&) = delete;

    // A new objective; for an id already listed, the listed objective.
    MissionObjective* Create(const BLString& id);
    MissionObjective* CreateWithCounts(const BLString& id, int32_t count, int32_t target);
    void Set(const BLString& id, bool done);
    void SetCount(const BLString& id, int32_t count);
    void SetTarget(const BLString& id, int32_t target);
    // True for an id that is not listed.
    bool IsSet(const BLString& id) const;
    // True for an empty list.
    bool AreAllSet() const;
    void Remove(const BLString& id);
    void Clear();

    bool SerializeTo(EArchive* archive) override;
    // Adds the saved objectives to the list (it is not emptied first).
    bool SerializeFrom(EArchive* archive) override;

    MissionObjective* Find(const BLString& id) const;
    const ObjectiveMap& GetObjectives() const { return mObjectives; }

private:
    ObjectiveMap mObjectives;
};
