#pragma once
// The map's conditions: each compares a mission counter or a trigger's
// third flag with a value. They live in two lists of one Conditions object,
// an all-of list and an any-of list; the map file carries them in the
// conditions chunk after the scene chunk, the save game in the game
// controller's part.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.
//
// Conditions chunk, little-endian:
//   int32 version (256; a reader refuses above 256)
//   int32 count of both lists
//   per condition, the any-of list first, then the all-of list:
//     int32 condition version (260; a reader refuses above 260)
//     narrow mName                      from 258
//     int32 mCompare
//     mSubject: wide from 260, narrow before
//     int32 mSource, int32 mValue
//     int32 mAllOf                      from 257 (older: 1)
//     narrow mText, byte mFlag          from 259
// Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"

#include <cstdint>
#include <memory>
#include <vector>

class BLFile;

inline constexpr int32_t kConditionsChunkVersion = 256;
inline constexpr int32_t kConditionVersion = 260;
inline constexpr int32_t kConditionFirstWithListSelector = 257;
inline constexpr int32_t kConditionFirstWithName = 258;
inline constexpr int32_t kConditionFirstWithText = 259;
inline constexpr int32_t kConditionFirstWithWideSubject = 260;

class Condition : public ISerializable
{
public:
    // How the value is compared.
    enum Compare : int32_t
    {
        kCompareNone = 0, // not met, nothing compared
        kCompareEqual = 1,
        kCompareNotEqual = 2,
        kCompareLess = 3,
        kCompareGreater = 4,
        kCompareNever = 5,
    };
    // What is compared.
    enum Source : int32_t
    {
        kSourceCounter = 0, // the running mission's counter named by the subject
        kSourceTrigger = 1, // the third flag of the triggers named by the subject
    };

    Condition() = default;

    // The save record through the archive's typed values.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // One condition of the map chunk. The reader refuses versions above 260
    // and damaged records, and changes nothing then.
    bool WriteMapRecord(BLFile* file) const;
    bool ReadMapRecord(BLFile* file);

    // Whether the condition holds now; mNotMet keeps the inverse where the
    // comparison ran.
    bool Evaluate();

    // saved
    BLString mName;
    int32_t mCompare = kCompareEqual;
    BLWString mSubject;
    int32_t mSource = kSourceCounter;
    int32_t mValue = 0;
    // 1: the all-of list, 0: the any-of list
    int32_t mAllOf = 1;
    bool mNotMet = false;
    bool mFlag = false;
    BLString mText;

private:
    // Sets mNotMet from the comparison of v with mValue; answers whether it
    // is met.
    bool CompareWith(int32_t v);
};

class Conditions : public BLSingleton<Conditions>, public ISerializable
{
public:
    using List = std::vector<std::unique_ptr<Condition>>;

    Conditions() = default;
    // Deletes every condition.
    ~Conditions() override = default;

    // The chunk; false for a null file or a failed write.
    bool WriteMapChunk(BLFile* file) const;
    // Reads the chunk and puts each condition into the list its mAllOf
    // names. A null file, a newer chunk, a refused or damaged condition or
    // a count the file cannot hold gives false and leaves both lists as they
    // were.
    bool ReadMapChunk(BLFile* file);

    // The any-of list first, then the all-of list, then the two results.
    // The reader fills the lists by position, whatever a condition's mAllOf
    // says; it replaces both lists when the whole record was read, and
    // changes nothing otherwise.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    void Clear();
    Condition* AddAllOf();
    Condition* AddAnyOf();
    // Deletes the condition from the list its mAllOf names (1 all-of, 0
    // any-of); any other value, or a condition not in that list, changes
    // nothing.
    void Remove(Condition* condition);

    // An empty all-of list is met; an empty any-of list is not.
    bool EvaluateAllOf();
    bool EvaluateAnyOf();

    const List& GetAllOf() const { return mAllOfList; }
    const List& GetAnyOf() const { return mAnyOfList; }
    bool IsAllOfMet() const { return mAllOfMet; }
    bool IsAnyOfMet() const { return mAnyOfMet; }

private:
    // saved
    List mAllOfList;
    bool mAnyOfMet = false;
    bool mAllOfMet = false;
    List mAnyOfList;
};
