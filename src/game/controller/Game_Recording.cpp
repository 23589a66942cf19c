// The developer recording and its replay: chosen objects, their starting
// state and every action pushed onto them, tick by tick, in two archive
// files; the replay puts the objects back and feeds the actions in again.
//
// Recording files are outside input when they are played: counts are
// checked against the bytes left, only the generic kinds are made, action
// class names must be the registry's and insert modes the list's, and any
// read that fails ends the replay. The action record itself has one writer,
// ActionPush::WriteRecord.

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMemory.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr const char* kRecExtension = ".rec";
constexpr const char* kRecaExtension = ".reca";
constexpr const char* kTickRecordEnd = "---";
constexpr const char* kActionTag = "action";
constexpr const char* kStepEnd = "endstep";
// Insert modes of EActionList::Insert.
constexpr int32_t kFirstInsertMode = 0;
constexpr int32_t kLastInsertMode = 5;
// The id written in place of a person's or vehicle's own fire object when
// it has none; no state follows it.
constexpr int32_t kNoFireObject = -1;
// The least bytes of an object record (id, type, fire-object count) and of
// a fire-object record (its id).
constexpr int64_t kMinObjectRecordBytes = 12;
constexpr int64_t kMinFireRecordBytes = 4;

std::vector<uint8_t> RecordingHeader()
{
    std::vector<uint8_t> header(static_cast<size_t>(QOR::Game::kRecordingHeaderSize), 0);
    header[0] = 1;
    return header;
}

BLString WithExtension(const BLString& baseName, const char* extension)
{
    BLString path(baseName);
    path += extension;
    return path;
}

bool ReadInt(EArchive* archive, int32_t& value)
{
    return archive->ReadInt(&value) == 4;
}

bool IsText(const BLString& text, const char* expected)
{
    return text.GetText() != nullptr && std::strcmp(text.GetText(), expected) == 0;
}

// A count of records of at least minBytes each that fits what is left.
bool CountFits(EArchive* archive, int32_t count, int64_t minBytes)
{
    return count >= 0 && static_cast<int64_t>(count) * minBytes <= archive->GetBytesLeft();
}

// Opens a recording file for reading, whole file read ahead; false unless
// its header is the recording header's size and starts with 1.
bool OpenRecordingFile(EArchive& archive, const BLString& path)
{
    void* header = nullptr;
    int32_t headerLength = 0;
    if (!archive.Open(path.GetText(), &header, &headerLength, 0, true))
    {
        kit::HeapFree(header);
        return false;
    }
    int32_t first = 0;
    if (header != nullptr && headerLength == QOR::Game::kRecordingHeaderSize)
        std::memcpy(&first, header, sizeof(first));
    kit::HeapFree(header);
    if (headerLength != QOR::Game::kRecordingHeaderSize || first != 1)
    {
        ConsolePrintf("?%s is no recording", path.GetText());
        return false;
    }
    return true;
}

// A fire object's record: its id and its state. A person's or vehicle's own
// fire object may be missing: then only the "none" id is written.
bool WriteFireObject(EArchive* archive, EActor* fireObject)
{
    if (fireObject == nullptr)
        return archive->WriteInt(kNoFireObject) > 0;
    return archive->WriteInt(fireObject->GetId()) > 0 && fireObject->SerializeTo(archive);
}

bool WriteObjectRecord(EArchive* archive, EGenericObject& object)
{
    bool ok = archive->WriteInt(object.GetId()) > 0 && archive->WriteInt(object.GetType()) > 0 &&
              archive->WriteInt(static_cast<int32_t>(object.mFireObjects.size())) > 0;
    for (EActor* fireObject : object.mFireObjects)
        ok = ok && WriteFireObject(archive, fireObject);
    if (object.GetType() == kActorVehicle || object.GetType() == kActorPerson)
        ok = ok && WriteFireObject(archive, object.GetOwnFireObject());
    return ok && object.SerializeTo(archive);
}

// Lets a registered actor read its state. The state carries the identifier
// again: one that differs from the record's is damage, and the actor keeps
// the identifier the scene knows it by.
bool ReadActorState(EActor& actor, EArchive* archive)
{
    const int32_t id = actor.GetId();
    const bool ok = actor.SerializeFrom(archive);
    if (actor.GetId() == id)
        return ok;
    actor.SetId(id);
    return false;
}

// Takes out of the scene what a damaged object record made, newest first.
void RemoveCreated(EScene& scene, const std::vector<int32_t>& created)
{
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        scene.RemoveActor(scene.GetActor(*it));
}

// Creates and registers an empty actor of the type under the id; null when
// another actor holds the id.
EActor* CreateRegistered(EScene& scene, int32_t type, int32_t id, std::vector<int32_t>& created)
{
    if (scene.GetActor(id) != nullptr)
    {
        ConsolePrintf("?Recording: the identifier %d is held by another kind of actor", id);
        return nullptr;
    }
    std::unique_ptr<EActor> actor(scene.CreateActor(type, id, 0, false));
    if (actor == nullptr || actor->GetId() != id ||
        scene.RegisterActorForLoad(actor.get(), false) != actor.get())
        return nullptr;
    created.push_back(id);
    return actor.release();
}

// A fire-object record: any fire object of that id is replaced by a new one
// that reads its state. An own fire object may be the "none" id.
bool ReadFireObject(EScene& scene, EArchive* archive, bool mayBeNone, std::vector<int32_t>& created)
{
    int32_t id = 0;
    if (!ReadInt(archive, id))
        return false;
    if (mayBeNone && id == kNoFireObject)
        return true;
    if (id < 0)
        return false;
    if (EFireObject* existing = scene.GetFireObject(id))
        scene.RemoveActor(existing);
    EActor* fireObject = CreateRegistered(scene, kActorFireObject, id, created);
    return fireObject != nullptr && ReadActorState(*fireObject, archive);
}

} // namespace

namespace QOR
{

bool Game::AddRecordedObjects(const BLWString& name)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return true;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (auto* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        if (node->mValue->GetName().EqualsNoCase(name))
            mRecordedIds.push_back(node->mValue->GetId());
    }
    return true;
}

bool Game::BeginRecording(const BLString& baseName)
{
    if (mRecordedIds.empty())
        return false;
    StopRecording();
    const std::vector<uint8_t> header = RecordingHeader();
    // a replay that still runs ends with its archives
    CloseRecordingArchives();
    mReplaying = false;
    mRecordArchive = std::make_unique<EArchive>();
    mRecordActionArchive = std::make_unique<EArchive>();
    const int32_t headerLength = static_cast<int32_t>(header.size());
    if (!mRecordArchive->Create(WithExtension(baseName, kRecExtension).GetText(), header.data(), headerLength,
                                1) ||
        !mRecordActionArchive->Create(WithExtension(baseName, kRecaExtension).GetText(), header.data(),
                                      headerLength, 1))
    {
        // a half-made pair is thrown away
        mRecordArchive->Discard();
        mRecordActionArchive->Discard();
        CloseRecordingArchives();
        mRecording = false;
        return false;
    }
    mRecordArchive->SetVersion(kRecordingVersion);
    mRecordActionArchive->SetVersion(kRecordingVersion);
    mRecording = true;
    mRecordStep = 0;

    // objects that left the scene since they were chosen are not recorded
    EScene* scene = EScene::GetInstance();
    std::vector<int32_t> present;
    for (int32_t id : mRecordedIds)
    {
        if (scene != nullptr && scene->GetGenericObject(id) != nullptr)
            present.push_back(id);
    }
    mRecordedIds.swap(present);

    bool ok = mRecordArchive->WriteInt(static_cast<int32_t>(mRecordedIds.size())) > 0;
    for (int32_t id : mRecordedIds)
    {
        EGenericObject* object = scene->GetGenericObject(id);
        ok = ok && WriteObjectRecord(mRecordArchive.get(), *object);
        if (!ok)
            break;
        // its actions are recorded from right after its record on
        object->SetActionRecording(true, mRecordActionArchive.get());
    }
    if (!ok)
    {
        ConsolePrintf("?Recording %s could not be written", baseName.GetText());
        StopRecording();
        return false;
    }
    return mRecording;
}

void Game::WriteRecordStep()
{
    NoteStep("record step");
    if (!mRecording || mRecordArchive == nullptr || mRecordActionArchive == nullptr)
        return;
    mRecordActionArchive->WriteString(BLString(kStepEnd));
    mRecordArchive->WriteInt(mRecordStep);
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : mRecordedIds)
    {
        EGenericObject* object = scene != nullptr ? scene->GetGenericObject(id) : nullptr;
        if (object != nullptr)
        {
            object->WriteTransformRecord(mRecordArchive.get());
            continue;
        }
        // an object that left the scene keeps its place in the step
        mRecordArchive->WriteVector(EArchive::kInvalidPosition);
        mRecordArchive->WriteMatrix3x3(kit::Matrix3::Identity().m);
        mRecordArchive->WriteString(BLString(kTickRecordEnd));
    }
    ++mRecordStep;
}

void Game::StopRecording()
{
    if (!mRecording)
        return;
    if (mRecordArchive == nullptr)
    {
        mRecording = false;
        return;
    }
    if (const EScene* scene = EScene::GetInstance())
    {
        for (int32_t id : mRecordedIds)
        {
            if (EGenericObject* object = scene->GetGenericObject(id))
                object->SetActionRecording(false, nullptr);
        }
    }
    mRecordedIds.clear();
    CloseRecordingArchives();
    mRecording = false;
}

void Game::CloseRecordingArchives()
{
    mRecordArchive.reset();
    mRecordActionArchive.reset();
}

void Game::EndReplay()
{
    mReplaying = false;
    mRecordedIds.clear();
    CloseRecordingArchives();
}

bool Game::PlayRecording(const BLString& baseName)
{
    StopRecording();
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
        scene->ClearSelection(false);
    CloseRecordingArchives();
    mRecordArchive = std::make_unique<EArchive>();
    mRecordActionArchive = std::make_unique<EArchive>();
    if (scene == nullptr || !OpenRecordingFile(*mRecordArchive, WithExtension(baseName, kRecExtension)) ||
        !OpenRecordingFile(*mRecordActionArchive, WithExtension(baseName, kRecaExtension)))
    {
        EndReplay();
        return false;
    }
    mRecordArchive->SetVersion(kRecordingVersion);
    mRecordActionArchive->SetVersion(kRecordingVersion);
    mReplaying = true;
    mRecordedIds.clear();

    int32_t count = 0;
    if (!ReadInt(mRecordArchive.get(), count) ||
        !CountFits(mRecordArchive.get(), count, kMinObjectRecordBytes))
    {
        ConsolePrintf("?Recording %s is damaged", baseName.GetText());
        EndReplay();
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (!ReadRecordedObject(mRecordArchive.get()))
        {
            ConsolePrintf("?Recording %s is damaged", baseName.GetText());
            EndReplay();
            return false;
        }
    }
    mCycleActor = -1;
    return true;
}

bool Game::ReadRecordedObject(EArchive* archive)
{
    EScene& scene = *EScene::GetInstance();
    int32_t id = 0;
    int32_t type = 0;
    if (!ReadInt(archive, id) || !ReadInt(archive, type) || id < 0)
        return false;
    if (!IsGenericActorType(type))
    {
        ConsolePrintf("?Recording: object %d has the actor type %d, which is no object kind", id, type);
        return false;
    }
    if (EGenericObject* existing = scene.GetGenericObject(id))
        scene.RemoveActor(existing);

    std::vector<int32_t> created;
    auto fail = [&scene, &created]
    {
        RemoveCreated(scene, created);
        return false;
    };
    EActor* actor = CreateRegistered(scene, type, id, created);
    if (actor == nullptr)
        return fail();
    int32_t fireCount = 0;
    if (!ReadInt(archive, fireCount) || !CountFits(archive, fireCount, kMinFireRecordBytes))
        return fail();
    for (int32_t i = 0; i < fireCount; ++i)
    {
        if (!ReadFireObject(scene, archive, false, created))
            return fail();
    }
    if ((type == kActorVehicle || type == kActorPerson) && !ReadFireObject(scene, archive, true, created))
        return fail();
    if (!ReadActorState(*actor, archive))
        return fail();
    scene.ActivateLoadedActor(actor);
    mRecordedIds.push_back(id);
    return true;
}

void Game::ReplayStep()
{
    NoteStep("replay step");
    if (mRecording || mRecordArchive == nullptr)
        return;
    EArchive* archive = mRecordArchive.get();
    if (archive->GetBytesLeft() <= 0)
    {
        mReplaying = false;
        return;
    }
    int32_t step = 0;
    if (!ReadInt(archive, step))
    {
        EndReplay();
        return;
    }
    mRecordStep = step;
    // the positions and rotations are read past: the actions drive the
    // objects
    for (size_t i = 0; i < mRecordedIds.size(); ++i)
    {
        float position[3];
        float rotation[9];
        BLString end;
        if (archive->ReadVector(position) != 12 || archive->ReadMatrix3x3(rotation) != 36 ||
            !archive->ReadStringChecked(&end) || !IsText(end, kTickRecordEnd))
        {
            ConsolePrintf("?Recording: the record of step %d is damaged", step);
            EndReplay();
            return;
        }
    }
    if (!ReplayActionRecords())
        EndReplay();
}

bool Game::ReplayActionRecords()
{
    EArchive* archive = mRecordActionArchive.get();
    const EScene* scene = EScene::GetInstance();
    const EActionTypeRegistry* registry = EActionTypeRegistry::GetInstance();
    if (archive == nullptr || scene == nullptr || registry == nullptr)
        return false;
    BLString text;
    if (!archive->ReadStringChecked(&text))
        return false;
    while (IsText(text, kActionTag))
    {
        BLString className;
        int32_t mode = 0;
        int32_t objectId = 0;
        if (!archive->ReadStringChecked(&className) || !ReadInt(archive, mode) || !ReadInt(archive, objectId))
            return false;
        if (registry->FindByName(className.GetText()) == 0 || mode < kFirstInsertMode ||
            mode > kLastInsertMode)
        {
            ConsolePrintf("?Recording: an action record names \"%s\" with insert mode %d",
                          className.GetText(), mode);
            return false;
        }
        std::unique_ptr<EAction> action(registry->CreateByName(className.GetText()));
        if (action == nullptr)
        {
            ConsolePrintf("?Recording: the action class %s is not part of this build", className.GetText());
            return false;
        }
        if (!action->SerializeFrom(archive))
            return false;
        if (EGenericObject* object = scene->GetGenericObject(objectId))
            object->GetActionList().Insert(mode, action.release());
        else
            ConsolePrintf("!Recording: no object %d for the recorded %s; the action is dropped", objectId,
                          className.GetText());
        if (!archive->ReadStringChecked(&text))
            return false;
    }
    // any other text, normally "endstep", ends the step
    return true;
}

} // namespace QOR

namespace
{

// The first argument, or the empty text.
BLString FirstToken(const BLString& args)
{
    const BLTokenizer tokens(args);
    return tokens.Count() > 0 ? tokens.GetToken(0) : BLString();
}

// A base name from the console must stay inside the program folder.
bool IsUsableBaseName(const char* command, const BLString& baseName)
{
    if (baseName.IsEmpty())
        return false;
    if (!IsConsoleFileNameContained(baseName))
    {
        ConsolePrintf("?%s: the name must stay inside the program folder", command);
        return false;
    }
    return true;
}

bool RecordObjectCommand(const BLString& args)
{
    const BLString name = FirstToken(args);
    if (QOR::Game* game = QOR::Game::GetInstance(); game != nullptr && !name.IsEmpty())
        game->AddRecordedObjects(BLWString(name.GetText()));
    return true;
}

bool BeginRecordCommand(const BLString& args)
{
    QOR::Game* game = QOR::Game::GetInstance();
    const BLString baseName = FirstToken(args);
    if (game == nullptr || !IsUsableBaseName("k7_beginrecord", baseName))
        return false;
    return game->BeginRecording(baseName);
}

bool EndRecordCommand(const BLString&)
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->StopRecording();
    return true;
}

bool PlayCommand(const BLString& args)
{
    QOR::Game* game = QOR::Game::GetInstance();
    const BLString baseName = FirstToken(args);
    if (game == nullptr || !IsUsableBaseName("k7_play", baseName))
        return false;
    return game->PlayRecording(baseName);
}

ConsoleCommand g_k7_recordobj("k7_recordobj", RecordObjectCommand);
ConsoleCommand g_k7_beginrecord("k7_beginrecord", BeginRecordCommand);
ConsoleCommand g_k7_endrecord("k7_endrecord", EndRecordCommand);
ConsoleCommand g_k7_play("k7_play", PlayCommand);

} // namespace
