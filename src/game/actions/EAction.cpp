/*
 * Implements the base of the actions and the information record that describes one. The record is
 * an array of tagged words: a setter wipes a word and tags it with its kind, and a getter answers
 * a default when the kind does not fit. An action fills in its owner through GetInfo and empties
 * the words. Its saved state is the name, the owner's scene id and two flags, and reading must
 * follow the order of writing. Owners are saved as ids because a pointer means nothing after a
 * reload, so the scene is needed to turn them back into objects.
 */
#include "game/actions/EAction.h"

#include "game/scene/EScene.h"

namespace
{

// Raised before use, so the first action gets the id 1.
int32_t g_lastActionId = 0;

// GetText answers a reference, so its fallback must be an object that outlives the call.
const BLString g_noText;

// Answers -1 for a null object and also when there is no scene; SerializeFrom reads -1 back as no
// owner.
int32_t SceneIdOf(const EGenericObject* object)
{
    const EScene* scene = EScene::GetInstance();
    return object != nullptr && scene != nullptr ? scene->GetGenericObjectId(object) : -1;
}

} // namespace

// ---------------------------------------------------------------- information record

void EActionInfo::Clear()
{
    mOwner = nullptr;
    ClearWords();
}

void EActionInfo::ClearWords()
{
    for (EActionInfoWord& word : mWords)
        word = EActionInfoWord();
}

// Resets the whole word before tagging it, so that no text, number or pointer of an earlier kind
// stays behind. An index out of range gives null, and the setters then drop the value.
EActionInfoWord* EActionInfo::WordAt(int32_t index, EActionInfoKind kind)
{
    if (index < 0 || index >= kWordCount)
        return nullptr;
    EActionInfoWord& word = mWords[index];
    word = EActionInfoWord();
    word.mKind = kind;
    return &word;
}

// The kind must match exactly: after SetFloat(i, 1.5f), a GetInt(i) finds no word of its kinds and
// answers 0.
const EActionInfoWord* EActionInfo::WordOf(int32_t index, EActionInfoKind kind) const
{
    if (index < 0 || index >= kWordCount || mWords[index].mKind != kind)
        return nullptr;
    return &mWords[index];
}

void EActionInfo::SetInt(int32_t index, int32_t value)
{
    if (EActionInfoWord* word = WordAt(index, EActionInfoKind::kInt))
        word->mInt = value;
}

void EActionInfo::SetFloat(int32_t index, float value)
{
    if (EActionInfoWord* word = WordAt(index, EActionInfoKind::kFloat))
        word->mFloat = value;
}

void EActionInfo::SetFlag(int32_t index, bool value)
{
    if (EActionInfoWord* word = WordAt(index, EActionInfoKind::kFlag))
        word->mInt = value ? 1 : 0;
}

void EActionInfo::SetObjectId(int32_t index, int32_t id)
{
    if (EActionInfoWord* word = WordAt(index, EActionInfoKind::kObjectId))
        word->mInt = id;
}

void EActionInfo::SetObject(int32_t index, const EGenericObject* object)
{
    SetObjectId(index, SceneIdOf(object));
}

void EActionInfo::SetText(int32_t index, const BLString& text)
{
    if (EActionInfoWord* word = WordAt(index, EActionInfoKind::kText))
        word->mText = text;
}

void EActionInfo::SetFloatRef(int32_t index, float* field)
{
    // A null field still wipes the word but tags it kNone, so a word with a reference kind always
    // got a non-null pointer from these setters.
    EActionInfoWord* word =
        WordAt(index, field != nullptr ? EActionInfoKind::kFloatRef : EActionInfoKind::kNone);
    if (word != nullptr)
        word->mRef = field;
}

void EActionInfo::SetIntRef(int32_t index, int32_t* field)
{
    EActionInfoWord* word =
        WordAt(index, field != nullptr ? EActionInfoKind::kIntRef : EActionInfoKind::kNone);
    if (word != nullptr)
        word->mRef = field;
}

void EActionInfo::SetByteRef(int32_t index, uint8_t* field)
{
    EActionInfoWord* word =
        WordAt(index, field != nullptr ? EActionInfoKind::kByteRef : EActionInfoKind::kNone);
    if (word != nullptr)
        word->mRef = field;
}

float* EActionInfo::GetFloatRef(int32_t index) const
{
    const EActionInfoWord* word = WordOf(index, EActionInfoKind::kFloatRef);
    // The pointer is stored without its type; the cast is right only because the kind was checked
    // first.
    return word != nullptr ? static_cast<float*>(word->mRef) : nullptr;
}

int32_t* EActionInfo::GetIntRef(int32_t index) const
{
    const EActionInfoWord* word = WordOf(index, EActionInfoKind::kIntRef);
    return word != nullptr ? static_cast<int32_t*>(word->mRef) : nullptr;
}

uint8_t* EActionInfo::GetByteRef(int32_t index) const
{
    const EActionInfoWord* word = WordOf(index, EActionInfoKind::kByteRef);
    return word != nullptr ? static_cast<uint8_t*>(word->mRef) : nullptr;
}

EActionInfoKind EActionInfo::GetKind(int32_t index) const
{
    return index >= 0 && index < kWordCount ? mWords[index].mKind : EActionInfoKind::kNone;
}

int32_t EActionInfo::GetInt(int32_t index) const
{
    // These three kinds share mInt, so a flag reads as 0 or 1 and an object reads as its id.
    for (EActionInfoKind kind : {EActionInfoKind::kInt, EActionInfoKind::kFlag, EActionInfoKind::kObjectId})
    {
        if (const EActionInfoWord* word = WordOf(index, kind))
            return word->mInt;
    }
    return 0;
}

float EActionInfo::GetFloat(int32_t index) const
{
    const EActionInfoWord* word = WordOf(index, EActionInfoKind::kFloat);
    return word != nullptr ? word->mFloat : 0.0f;
}

bool EActionInfo::GetFlag(int32_t index) const
{
    const EActionInfoWord* word = WordOf(index, EActionInfoKind::kFlag);
    // A plain int also counts as a flag when it is not 0, but an object id does not, so its word
    // reads as false.
    if (word == nullptr)
        word = WordOf(index, EActionInfoKind::kInt);
    return word != nullptr && word->mInt != 0;
}

int32_t EActionInfo::GetObjectId(int32_t index) const
{
    const EActionInfoWord* word = WordOf(index, EActionInfoKind::kObjectId);
    return word != nullptr ? word->mInt : -1;
}

const BLString& EActionInfo::GetText(int32_t index) const
{
    const EActionInfoWord* word = WordOf(index, EActionInfoKind::kText);
    return word != nullptr ? word->mText : g_noText;
}

// ---------------------------------------------------------------- action

EAction::EAction() : mId(++g_lastActionId) {}

bool EAction::Init(EGenericObject* owner)
{
    mOwner = owner;
    return true;
}

void EAction::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    // Wipes what an earlier use of the record left in the words; the owner set above is not
    // touched by this call.
    info->ClearWords();
}

bool EAction::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteString(mName);
    // Only the name, this id and the two flags are written. The action's own mId is not, so a
    // restored action keeps the number its constructor gave it.
    archive->WriteInt(SceneIdOf(mOwner));
    archive->WriteBool(mInterruptible);
    archive->WriteBool(mStarted);
    return true;
}

bool EAction::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // An empty name and a name that could not be read look alike here; the
    // values behind it tell a cut-short record.
    BLString name;
    archive->ReadString(&name);
    int32_t ownerId = -1;
    bool interruptible = true;
    bool started = false;
    // The values are read into locals and in the order SerializeTo wrote them. A failed read
    // returns before any member is assigned, so the action keeps its former state.
    if (archive->ReadInt(&ownerId) <= 0 || archive->ReadBool(&interruptible) <= 0 ||
        archive->ReadBool(&started) <= 0)
        return false;
    const EScene* scene = EScene::GetInstance();
    mName = name;
    // The id is looked up once, here, so the owner must already be in the scene under that id.
    mOwner = scene != nullptr && ownerId != -1 ? scene->GetGenericObject(ownerId) : nullptr;
    mInterruptible = interruptible;
    mStarted = started;
    return true;
}

bool EAction::InitWithName(EGenericObject* owner, const char* name)
{
    // The qualified call runs this class's Init even when a derived class has its own.
    EAction::Init(owner);
    mName = BLString(name != nullptr ? name : "");
    return true;
}

bool EAction::IsClass(const char* className) const
{
    if (className == nullptr)
        return false;
    // the class's name compared where it stands, without a copy
    const char* own = GetClassName();
    // A missing class name is compared as an empty string, so that null does not reach
    // CompareNoCase.
    if (own == nullptr)
        return BLString().EqualsNoCase(className);
    return BLString::CompareNoCase(own, className) == 0;
}
