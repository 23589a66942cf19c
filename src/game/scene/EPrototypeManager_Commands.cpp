// The prototype batch commands: every prototype file rescanned, loaded and
// written back (after a change of the file form, to convert ".j6p" files,
// or to clear the editing notes), and "genprototypes".

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"

namespace
{

// The scene's generic objects point at the prototypes a rescan deletes.
bool SceneHoldsObjects(const char* command)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || scene->GetGenericObjects().GetCount() == 0)
        return false;
    ConsolePrintf("?%s: not while the scene holds objects (%d); clear the scene first", command,
                  scene->GetGenericObjects().GetCount());
    return true;
}

struct BatchCount
{
    int32_t written = 0;
    int32_t failed = 0;
    int32_t unread = 0;
};

// Writes every loaded prototype. One whose file could not be read holds only
// defaults: it is not written over its file and counts as a failure.
void SaveLoaded(EPrototypeManager& manager, BatchCount& count)
{
    manager.ForEachPrototype(
        [&count](EPrototype* prototype)
        {
            if (!prototype->WasRead())
                ++count.unread;
            else if (prototype->Save())
                ++count.written;
            else
                ++count.failed;
        });
}

// Load-on-register on, the scan, the step, the flag off and the extension
// ".k7p" again; then the report.
template <class Step>
bool RunBatch(const char* command, Step step)
{
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    if (manager == nullptr || SceneHoldsObjects(command))
        return false;
    BatchCount count;
    manager->SetLoadOnRegister(true);
    step(*manager, count);
    manager->SetLoadOnRegister(false);
    manager->SetExtension(BLWString(u".k7p"));
    if (count.failed > 0 || count.unread > 0)
    {
        ConsolePrintf("?%s: %d prototype files written, %d could not be written, %d could not be read",
                      command, count.written, count.failed, count.unread);
        return false;
    }
    ConsolePrintf("%s: %d prototype files written", command, count.written);
    return true;
}

} // namespace

bool LoadSavePrototypesCommand(const BLString&)
{
    return RunBatch("loadsaveprototypes",
                    [](EPrototypeManager& manager, BatchCount& count)
                    {
                        manager.ScanPrototypes();
                        SaveLoaded(manager, count);
                    });
}

bool ConvertPrototypesCommand(const BLString&)
{
    return RunBatch("convertprototypes",
                    [](EPrototypeManager& manager, BatchCount& count)
                    {
                        manager.ScanPrototypes();
                        SaveLoaded(manager, count);
                        manager.SetExtension(BLWString(u".j6p"));
                        manager.ScanPrototypes();
                        SaveLoaded(manager, count);
                    });
}

bool ResetEditNotesCommand(const BLString&)
{
    return RunBatch("reset_editnotes",
                    [](EPrototypeManager& manager, BatchCount& count)
                    {
                        manager.ScanPrototypes();
                        manager.ForEachPrototype([](EPrototype* prototype) { prototype->mEditingNotes = 0; });
                        SaveLoaded(manager, count);
                    });
}

bool GenPrototypesCommand(const BLString&)
{
    if (EPrototypeManager* manager = EPrototypeManager::GetInstance())
        manager->ScanForNewModels();
    return true;
}
