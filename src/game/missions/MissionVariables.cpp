/*
 * Builds objective texts from the string table and keeps a mission's objectives in a map that owns
 * them through plain pointers. The setters look an objective up by its id, change it and, for the
 * counters, rebuild its text; an id that is not listed is ignored. A change of the done flag may
 * speak through the supervisor hook. Saving writes a count, then each key with its objective, and
 * loading reads them in that same order.
 */
#include "game/missions/MissionVariables.h"

#include "game/missions/MissionHooks.h"
#include "ge_baselib/StringsMetaList.h"

#include <string>
#include <vector>

namespace
{

// The longest objective text kept, as the wide formatter would cut it.
constexpr size_t kMaxTextUnits = 8192;

BLWString TableText(const BLString& id)
{
    // Lookup answers the key itself when no text is mapped: keep it alive.
    const BLWString key(id.GetText());
    const BLWString& text = StringsMetaList::GetInstance()->Lookup(key);
    std::u16string kept(text.GetText() != nullptr ? text.GetText() : u"");
    if (kept.size() > kMaxTextUnits)
        kept.resize(kMaxTextUnits);
    return BLWString(kept.c_str());
}

} // namespace

namespace
{

// The one bounded formatter of table texts: the first "%s" takes the name
// (when given) as plain text, the first numberCount "%d" take the numbers;
// every other '%' sequence stays as it stands. The result is cut at
// kMaxTextUnits.
BLWString FormatBounded(const BLWString& text, const BLWString* name, const int32_t* numbers,
                        int32_t numberCount)
{
    const char16_t* at = text.GetText() != nullptr ? text.GetText() : u"";
    std::u16string out;
    // Counts the numbers used so far and indexes the next one. With the numbers 2 and 5, "%d of %d
    // (%d)" becomes "2 of 5 (%d)": the third finds filled equal to numberCount and is copied as
    // plain text.
    int32_t filled = 0;
    // Without a name the slot counts as filled from the start, so "%s" is copied as it stands and
    // the null name is not touched below.
    bool nameFilled = name == nullptr;
    for (; *at != 0 && out.size() < kMaxTextUnits; ++at)
    {
        // at[0] is not the terminator here, so at[1] is at worst the terminator and still inside
        // the text.
        if (at[0] == u'%' && at[1] == u'd' && filled < numberCount)
        {
            const std::string number = std::to_string(numbers[filled]);
            out.append(number.begin(), number.end());
            ++filled;
            ++at;
            continue;
        }
        if (at[0] == u'%' && at[1] == u's' && !nameFilled)
        {
            // The name goes straight to the output and is not scanned, so a "%d" inside it takes
            // no number.
            if (name->GetText() != nullptr)
                out.append(name->GetText());
            nameFilled = true;
            ++at;
            continue;
        }
        out.push_back(*at);
    }
    // The loop tests the size only before each step, so one inserted name or number can pass the
    // limit.
    if (out.size() > kMaxTextUnits)
        out.resize(kMaxTextUnits);
    return BLWString(out.c_str());
}

} // namespace

BLWString FormatObjectiveText(const BLWString& text, int32_t count, int32_t target)
{
    const int32_t numbers[2] = {count, target};
    return FormatBounded(text, nullptr, numbers, 2);
}

BLWString FormatNamedText(const BLWString& text, const BLWString& name, const int32_t* number)
{
    return FormatBounded(text, &name, number, number != nullptr ? 1 : 0);
}

// The text starts as the raw table text, with any "%d" still in it until Refresh fills in the
// counters.
MissionObjective::MissionObjective(const BLString& name) : mName(name), mText(TableText(name)) {}

void MissionObjective::Refresh()
{
    // Starts from the table's text each time, because a text already filled in has no "%d" left to
    // take new numbers.
    mText = FormatObjectiveText(TableText(mName), mCount, mTarget);
}

void MissionObjective::SetDone(bool done)
{
    // Setting the same state again does nothing, so a caller may repeat it without repeating the
    // message.
    if (done == mDone)
        return;
    // The flag changes before the hook runs, so a hook that asks for the objective's state sees
    // the new one.
    mDone = done;
    const BLString& message = done ? mDoneMessage : mOpenMessage;
    const MissionHooks& hooks = GetMissionHooks();
    if (!message.IsEmpty() && hooks.playSupervisorMessage)
        hooks.playSupervisorMessage(BLWString(message.GetText()));
}

bool MissionObjective::SerializeTo(EArchive* archive)
{
    archive->WriteBool(mDone);
    archive->WriteString(mName);
    archive->WriteString(mText);
    archive->WriteString(mOpenMessage);
    archive->WriteString(mDoneMessage);
    return true;
}

bool MissionObjective::SerializeFrom(EArchive* archive)
{
    // Read into a local, so a failed read leaves mDone as it was.
    bool done = mDone;
    if (archive->ReadBool(&done) <= 0)
        return false;
    mDone = done;
    // These reads follow the order of SerializeTo; a change to one needs the same change to the
    // other. The text comes back with its numbers already written in, while the counters keep the
    // values they had.
    archive->ReadString(&mName);
    archive->ReadString(&mText);
    archive->ReadString(&mOpenMessage);
    archive->ReadString(&mDoneMessage);
    return true;
}

MissionVariables::~MissionVariables()
{
    Clear();
}

MissionObjective* MissionVariables::Find(const BLString& id) const
{
    const ObjectiveMap::Node* node = mObjectives.Find(id);
    return node != nullptr ? node->mValue : nullptr;
}

MissionObjective* MissionVariables::Create(const BLString& id)
{
    // An id already listed answers the listed objective, untouched; the
    // new one is freed rather than handed out unlisted.
    if (MissionObjective* listed = Find(id))
        return listed;
    auto* objective = new MissionObjective(id);
    if (mObjectives.Insert(id, objective) == nullptr)
    {
        delete objective;
        return nullptr;
    }
    return objective;
}

MissionObjective* MissionVariables::CreateWithCounts(const BLString& id, int32_t count, int32_t target)
{
    // For an id already listed, the listed objective takes the counters.
    MissionObjective* objective = Create(id);
    if (objective == nullptr)
        return nullptr;
    objective->SetCount(count);
    objective->SetTarget(target);
    // Runs after both counters are set, so the text is built once and with both numbers.
    objective->Refresh();
    return objective;
}

void MissionVariables::Set(const BLString& id, bool done)
{
    if (MissionObjective* objective = Find(id))
        objective->SetDone(done);
}

void MissionVariables::SetCount(const BLString& id, int32_t count)
{
    if (MissionObjective* objective = Find(id))
    {
        objective->SetCount(count);
        objective->Refresh();
    }
}

void MissionVariables::SetTarget(const BLString& id, int32_t target)
{
    if (MissionObjective* objective = Find(id))
    {
        objective->SetTarget(target);
        objective->Refresh();
    }
}

bool MissionVariables::IsSet(const BLString& id) const
{
    const MissionObjective* objective = Find(id);
    return objective == nullptr || objective->IsDone();
}

bool MissionVariables::AreAllSet() const
{
    for (const ObjectiveMap::Node* node = mObjectives.First(); node != nullptr; node = mObjectives.Next(node))
    {
        if (!node->mValue->IsDone())
            return false;
    }
    return true;
}

void MissionVariables::Remove(const BLString& id)
{
    ObjectiveMap::Node* node = mObjectives.Find(id);
    if (node == nullptr)
        return;
    // The map does not free its values, so the pointer is taken before the entry goes. The
    // objective is deleted last, which keeps id valid during the removal even if the caller passed
    // the objective's own GetName().
    MissionObjective* objective = node->mValue;
    mObjectives.Remove(id);
    delete objective;
}

void MissionVariables::Clear()
{
    // The keys are copied during the walk and removed after it, since removing an entry while
    // walking would pull the node from under Next.
    std::vector<BLString> ids;
    for (ObjectiveMap::Node* node = mObjectives.First(); node != nullptr; node = mObjectives.Next(node))
    {
        delete node->mValue;
        node->mValue = nullptr;
        ids.push_back(node->mKey);
    }
    for (const BLString& id : ids)
        mObjectives.Remove(id);
}

bool MissionVariables::SerializeTo(EArchive* archive)
{
    archive->WriteCount(static_cast<uint32_t>(mObjectives.GetCount()));
    for (ObjectiveMap::Node* node = mObjectives.First(); node != nullptr; node = mObjectives.Next(node))
    {
        archive->WriteString(node->mKey);
        if (!node->mValue->SerializeTo(archive))
            return false;
    }
    return true;
}

bool MissionVariables::SerializeFrom(EArchive* archive)
{
    uint32_t count = 0;
    if (archive->ReadCount(&count) <= 0)
        return false;
    for (uint32_t index = 0; index < count; ++index)
    {
        BLString key;
        archive->ReadString(&key);
        auto* objective = new MissionObjective(key);
        if (!objective->SerializeFrom(archive))
        {
            // Frees only the entry that failed; objectives read before it stay in the list.
            delete objective;
            return false;
        }
        // An id already listed keeps its objective and the loaded one is dropped. It is still read
        // in full first, so that the archive stands at the next entry.
        if (Find(key) != nullptr || mObjectives.Insert(key, objective) == nullptr)
            delete objective;
    }
    return true;
}
