/*
 * Tests conditions against mission counters and trigger flags, and stores them in archives and map
 * files. Conditions owns two lists, one where every condition must hold and one where a single one
 * is enough, and mAllOf in each condition tells which list it belongs to. Evaluation goes from a
 * list to Condition::Evaluate, which fetches a number, and on to CompareWith, which judges it and
 * notes the outcome in mNotMet. Loading fills local objects first and takes them over at the end,
 * so a failed read keeps the former state.
 */
#include "game/world/Conditions.h"

#include "game/controller/Game.h"
#include "game/map/ETrigger.h"
#include "game/missions/EMission.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"

#include <algorithm>

using maprecord::ArchiveComplete;

namespace
{

// The smallest condition record: a version-256 one with empty texts
// (version, compare, narrow subject, source, value).
constexpr int64_t kMinConditionBytes = 4 + 4 + 5 + 4 + 4;

bool WriteList(EArchive* archive, const Conditions::List& list)
{
    // The count goes first because ReadList uses it to know how many conditions follow.
    archive->WriteInt(static_cast<int32_t>(list.size()));
    for (const std::unique_ptr<Condition>& condition : list)
        if (!condition->SerializeTo(archive))
            return false;
    return true;
}

// Conditions are made one by one as they are read, never reserved from the
// count, so a damaged count allocates no more than the archive holds.
bool ReadList(EArchive* archive, Conditions::List& list)
{
    int32_t count = 0;
    if (!ArchiveComplete(archive->ReadInt(&count), 4))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        auto condition = std::make_unique<Condition>();
        if (!condition->SerializeFrom(archive))
            return false;
        list.push_back(std::move(condition));
    }
    return true;
}

} // namespace

// --- Condition ---

bool Condition::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The order of these fields is the format, and SerializeFrom must read them in the same order.
    archive->WriteString(mName);
    archive->WriteInt(mCompare);
    archive->WriteString(mSubject);
    archive->WriteInt(mSource);
    archive->WriteInt(mValue);
    archive->WriteInt(mAllOf);
    archive->WriteString(mText);
    archive->WriteBool(mNotMet);
    archive->WriteBool(mFlag);
    return true;
}

bool Condition::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Reading into a local keeps this condition unchanged when the archive ends early.
    Condition read;
    archive->ReadString(&read.mName);
    if (!ArchiveComplete(archive->ReadInt(&read.mCompare), 4))
        return false;
    archive->ReadString(&read.mSubject);
    if (!ArchiveComplete(archive->ReadInt(&read.mSource), 4) ||
        !ArchiveComplete(archive->ReadInt(&read.mValue), 4) ||
        !ArchiveComplete(archive->ReadInt(&read.mAllOf), 4))
        return false;
    archive->ReadString(&read.mText);
    if (archive->ReadBool(&read.mNotMet) <= 0 || archive->ReadBool(&read.mFlag) <= 0)
        return false;
    *this = read;
    return true;
}

bool Condition::WriteMapRecord(BLFile* file) const
{
    // Records are written at the current version, so they carry the optional fields too. mNotMet
    // is left out, being a result that evaluation sets anew.
    return maprecord::WriteInt(file, kConditionVersion) && WriteStringToFile(file, mName) &&
           maprecord::WriteInt(file, mCompare) && WriteWStringToFile(file, mSubject) &&
           maprecord::WriteInt(file, mSource) && maprecord::WriteInt(file, mValue) &&
           maprecord::WriteInt(file, mAllOf) && WriteStringToFile(file, mText) &&
           maprecord::WriteByte(file, mFlag ? 1 : 0);
}

bool Condition::ReadMapRecord(BLFile* file)
{
    int32_t version = 0;
    // A record newer than this code is refused, since its layout is unknown, while older ones pass
    // through the version checks below.
    if (!maprecord::ReadInt(file, version) || version > kConditionVersion)
        return false;
    // fields the record does not carry keep the constructor's values
    Condition read;
    if (version >= kConditionFirstWithName && !ReadStringFromFile(file, read.mName))
        return false;
    if (!maprecord::ReadInt(file, read.mCompare))
        return false;
    if (!maprecord::ReadName(file, version >= kConditionFirstWithWideSubject, read.mSubject))
        return false;
    if (!maprecord::ReadInt(file, read.mSource) || !maprecord::ReadInt(file, read.mValue))
        return false;
    // Without this field the constructor's mAllOf stands, and that value then picks the list in
    // ReadMapChunk.
    if (version >= kConditionFirstWithListSelector && !maprecord::ReadInt(file, read.mAllOf))
        return false;
    if (version >= kConditionFirstWithText)
    {
        uint8_t flag = 0;
        if (!ReadStringFromFile(file, read.mText) || !maprecord::ReadByte(file, flag))
            return false;
        read.mFlag = flag != 0;
    }
    *this = read;
    return true;
}

// Puts v on the left and mValue on the right: with kCompareLess and mValue 3, a v of 2 is met and
// a v of 3 is not. An unknown comparison counts as not met.
bool Condition::CompareWith(int32_t v)
{
    bool met = false;
    switch (mCompare)
    {
    case kCompareEqual:
        met = v == mValue;
        break;
    case kCompareNotEqual:
        met = v != mValue;
        break;
    case kCompareLess:
        met = v < mValue;
        break;
    case kCompareGreater:
        met = v > mValue;
        break;
    default:
        // never met
        break;
    }
    mNotMet = !met;
    return met;
}

bool Condition::Evaluate()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // A condition that cannot be tested answers false but also clears mNotMet, so the flag
    // separates "not set up" from "tested and failed".
    if (mCompare == kCompareNone || game == nullptr || mSubject.IsEmpty())
    {
        mNotMet = false;
        return false;
    }
    if (mSource == kSourceCounter)
    {
        const EMission* mission = game->GetMission();
        // Without a mission nothing is compared, and mNotMet keeps the value of the previous
        // evaluation.
        if (mission == nullptr)
            return false;
        return CompareWith(mission->FindCounter(mSubject.ToNarrow()));
    }
    if (mSource == kSourceTrigger)
    {
        const EScene* scene = EScene::GetInstance();
        const EScene::ActorMap* triggers = scene != nullptr ? scene->GetMapOfKind(kActorTrigger) : nullptr;
        if (triggers == nullptr)
            return false;
        // the last trigger of that name decides
        bool found = false;
        bool met = false;
        for (const EScene::ActorMap::Node* node = triggers->First(); node != nullptr;
             node = triggers->Next(node))
        {
            // The cast relies on the map of this kind holding nothing but triggers.
            const auto* trigger = static_cast<const ETrigger*>(node->mValue);
            if (!trigger->GetName().EqualsNoCase(mSubject))
                continue;
            found = true;
            // The flag becomes 1 or 0 to fit the integer comparison. Each match overwrites both
            // met and mNotMet, so with "equal 1" and two triggers of that name whose flags are
            // set, then clear, the answer is false.
            met = CompareWith(trigger->GetFlag3() ? 1 : 0);
        }
        return found && met;
    }
    return false;
}

// --- Conditions ---

bool Conditions::WriteMapChunk(BLFile* file) const
{
    if (file == nullptr)
        return false;
    // One count covers both lists, because each record carries its own mAllOf.
    const int32_t count = static_cast<int32_t>(mAnyOfList.size() + mAllOfList.size());
    if (!maprecord::WriteInt(file, kConditionsChunkVersion) || !maprecord::WriteInt(file, count))
        return false;
    for (const List* list : {&mAnyOfList, &mAllOfList})
        for (const std::unique_ptr<Condition>& condition : *list)
            if (!condition->WriteMapRecord(file))
                return false;
    return true;
}

bool Conditions::ReadMapChunk(BLFile* file)
{
    if (file == nullptr)
        return false;
    int32_t version = 0;
    if (!maprecord::ReadInt(file, version) || version > kConditionsChunkVersion)
        return false;
    int32_t count = 0;
    // The minimum size is 64 bits wide, so the product cannot overflow. At 21 bytes a record, a
    // count of 100 needs at least 2100 bytes left in the file, otherwise the chunk is refused
    // before anything is allocated.
    if (!maprecord::ReadInt(file, count) || count < 0 ||
        count * kMinConditionBytes > maprecord::BytesLeft(file))
        return false;
    List allOf;
    List anyOf;
    for (int32_t i = 0; i < count; ++i)
    {
        auto condition = std::make_unique<Condition>();
        if (!condition->ReadMapRecord(file))
            return false;
        (condition->mAllOf != 0 ? allOf : anyOf).push_back(std::move(condition));
    }
    // Both lists are replaced only after every record was read. The stored results mAllOfMet and
    // mAnyOfMet are not touched.
    mAllOfList.swap(allOf);
    mAnyOfList.swap(anyOf);
    return true;
}

bool Conditions::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Unlike the map chunk, each list has its own count here. The any-of list comes first but its
    // result flag comes last, and SerializeFrom follows the same order.
    if (!WriteList(archive, mAnyOfList) || !WriteList(archive, mAllOfList))
        return false;
    archive->WriteBool(mAllOfMet);
    archive->WriteBool(mAnyOfMet);
    return true;
}

bool Conditions::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    List anyOf;
    List allOf;
    bool allOfMet = false;
    bool anyOfMet = false;
    if (!ReadList(archive, anyOf) || !ReadList(archive, allOf) || archive->ReadBool(&allOfMet) <= 0 ||
        archive->ReadBool(&anyOfMet) <= 0)
        return false;
    mAnyOfList.swap(anyOf);
    mAllOfList.swap(allOf);
    mAllOfMet = allOfMet;
    mAnyOfMet = anyOfMet;
    return true;
}

void Conditions::Clear()
{
    // This destroys the conditions, so pointers obtained from AddAllOf or AddAnyOf become invalid.
    // The two result flags stay as they were.
    mAllOfList.clear();
    mAnyOfList.clear();
}

Condition* Conditions::AddAllOf()
{
    mAllOfList.push_back(std::make_unique<Condition>());
    // The selector must match the list, since Remove and the map chunk go by it.
    mAllOfList.back()->mAllOf = 1;
    // The list keeps ownership, and the pointer stays valid while the list grows because each
    // condition is allocated separately.
    return mAllOfList.back().get();
}

Condition* Conditions::AddAnyOf()
{
    mAnyOfList.push_back(std::make_unique<Condition>());
    mAnyOfList.back()->mAllOf = 0;
    return mAnyOfList.back().get();
}

void Conditions::Remove(Condition* condition)
{
    // The selector is read before the search, so the pointer must refer to a living condition.
    if (condition == nullptr || (condition->mAllOf != 0 && condition->mAllOf != 1))
        return;
    List& list = condition->mAllOf == 1 ? mAllOfList : mAnyOfList;
    const auto it =
        std::find_if(list.begin(), list.end(),
                     [condition](const std::unique_ptr<Condition>& c) { return c.get() == condition; });
    // Erasing destroys the condition, and one that is not in the list is ignored.
    if (it != list.end())
        list.erase(it);
}

bool Conditions::EvaluateAllOf()
{
    for (const std::unique_ptr<Condition>& condition : mAllOfList)
    {
        // Stops at the first failure, so the conditions after it keep their earlier mNotMet.
        if (!condition->Evaluate())
        {
            mAllOfMet = false;
            return false;
        }
    }
    // An empty list also ends here and counts as met.
    mAllOfMet = true;
    return true;
}

bool Conditions::EvaluateAnyOf()
{
    for (const std::unique_ptr<Condition>& condition : mAnyOfList)
    {
        if (condition->Evaluate())
        {
            mAnyOfMet = true;
            return true;
        }
    }
    // An empty list ends here as not met, the opposite of EvaluateAllOf.
    mAnyOfMet = false;
    return false;
}
