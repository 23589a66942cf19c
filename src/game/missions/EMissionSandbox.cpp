/*
 * Runs a mission for trying things out by hand: Start sets up fixed objectives and two upgrade
 * levels, and each Tick polls the keyboard and acts on the scene, the cutscene controller or the
 * hints. Keys are read as held states, not as presses, so an action repeats in each tick its key
 * stays down. The scene is looked up afresh where it is needed, and its part is skipped when there
 * is none. OnCommandAfter stands apart from the tick and answers a single command.
 */
#include "game/missions/EMissionSandbox.h"

#include "game/freeplay/EAchievements.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "input/InputManager.h"
#include "platform/kit/KitInput.h"

#include <cstdio>
#include <vector>

namespace
{

bool KeyDown(const char* name)
{
    const int32_t code = kit::FindKeyCode(name);
    // A negative code means the name was not found; such a key counts as up.
    return code >= 0 && kit::GetInputDeviceManager().GetKeyboard().IsKeyDown(code);
}

bool ShiftDown()
{
    // The input manager's own modifier state is preferred; the raw keys are asked only while no
    // manager exists.
    if (const InputManager* input = InputManager::GetInstance())
        return input->IsShiftDown();
    return KeyDown("LShift") || KeyDown("RShift");
}

bool CtrlDown()
{
    if (const InputManager* input = InputManager::GetInstance())
        return input->IsCtrlDown();
    return KeyDown("LCtrl") || KeyDown("RCtrl");
}

} // namespace

void EMissionSandbox::Start()
{
    SetMissionNumber(0);
    EMission::Start();

    MissionVariables& objectives = GetObjectives();
    objectives.CreateWithCounts(BLString("M03_OBJECTIVE_01"), 0, 3);
    objectives.Create(BLString("M03_OBJECTIVE_02"));
    objectives.CreateWithCounts(BLString("M03_OBJECTIVE_03"), 0, 4);
    objectives.Create(BLString("M03_OBJECTIVE_04"));
    objectives.CreateWithCounts(BLString("M03_OBJECTIVE_05"), 0, 4);

    // the file is opened; the sandbox reads no key of it
    GetInfo().Load(kParameterFile);

    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    if (EPerson* person = scene->FindPersonByName("p1"))
        person->SetUpgradeLevel(1);
    if (EPerson* person = scene->FindPersonByName("p2"))
        person->SetUpgradeLevel(5);
}

void EMissionSandbox::Tick()
{
    EMission::Tick();
    MissionVariables& objectives = GetObjectives();
    const BLString fifth("M03_OBJECTIVE_05");
    // The same values are written each tick, so the 0 of 4 from Start reads 2 of 3 after the first
    // tick.
    objectives.SetCount(fifth, 2);
    objectives.SetTarget(fifth, 3);
    ReadDebugKeys();
}

void EMissionSandbox::ReadDebugKeys()
{
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
    {
        WeatherRain& rain = scene->GetRain();
        if (KeyDown("F1"))
            rain.SetIntensity(rain.GetIntensity() - kWeatherStep);
        if (KeyDown("F2"))
            rain.SetIntensity(rain.GetIntensity() + kWeatherStep);
        if (KeyDown("F3"))
            ExplodeMarkedObjects();
    }
    // The keys above need no modifier and are handled before this test, so Shift+Ctrl+F1 lowers
    // the rain as well as playing "cam1".
    if (!ShiftDown() || !CtrlDown())
        return;
    static const char* const kPathKeys[] = {"F1", "F2", "F3", "F4", "F5"};
    for (int32_t index = 0; index < 5; ++index)
    {
        if (KeyDown(kPathKeys[index]))
            PlayCameraPath(index + 1);
    }
    if (KeyDown("Space"))
        GetCutsceneController().EndCutscene(false, 0.0f);
    if (KeyDown("F6"))
        PlayHint(BLWString(u"HINT_M01_04"));
}

void EMissionSandbox::ExplodeMarkedObjects()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // an explosion may change the scene's maps: the objects are taken by
    // identifier first
    const BLWString marked(u"ToExplode");
    std::vector<int32_t> ids;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        if (node->mValue != nullptr && node->mValue->GetName() == marked)
            ids.push_back(node->mKey);
    }
    for (int32_t id : ids)
    {
        // Each id is looked up again, because an earlier explosion in this loop may have removed
        // the object.
        if (EGenericObject* object = scene->GetGenericObject(id))
            object->Explode();
    }
}

void EMissionSandbox::PlayCameraPath(int32_t number)
{
    ECutsceneController& cutscene = GetCutsceneController();
    // The running cutscene is closed before the new one begins. The number is 1 to 5, so a name
    // such as "cam5" takes five of the eight bytes with its terminator.
    cutscene.EndCutscene(true, 0.0f);
    cutscene.BeginCutscene(false, false);
    char name[8];
    std::snprintf(name, sizeof(name), "cam%d", static_cast<int>(number));
    if (EScene* scene = EScene::GetInstance())
        scene->PlayCameraPath(BLString(name), kCameraPathSpeed, 0.0f);
}

void EMissionSandbox::OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    (void)unit, (void)target;
    if (command != BLString("GetShears"))
        return;
    if (EAchievements* achievements = EAchievements::GetInstance())
        achievements->Unlock(kShearsAchievement);
    const MissionHooks& hooks = GetMissionHooks();
    if (hooks.showAchievement)
        hooks.showAchievement(static_cast<int32_t>(kShearsAchievement));
}
