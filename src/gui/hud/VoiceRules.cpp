/*
 * Turns recognised voice tokens into selections, vehicle commands, dialog actions, camera flights
 * and spoken replies. InstallRules hangs two sorts of handlers into the token hooks: arrival
 * handlers, which look at a single new token, and sentence handlers, which judge the queue from
 * its front. Each answers Done, Failed or Pending, the last when more words are needed or the
 * decision belongs to another handler. The handlers reach the interface through the installed HUD
 * source, which may yield null, and most commands need exactly one selected vehicle. Replies are
 * lists of sample files that go to the installed sink or, without one, to the game's sound.
 */
#include "gui/hud/VoiceRules.h"

#include "audio/VoiceToken.h"
#include "audio/VoiceTokenQueue.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/SceneRegistries.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"

#include <array>
#include <cstdio>
#include <utility>

namespace voice
{
namespace
{

// One row per vehicle type; the row's position in kVehicleTypes is the value a vehicle token
// carries.
struct VehicleType
{
    const char* mName;
    VoiceHud::Service mService;
    // Speech sample number spoken when the type is selected in a service browser.
    int32_t mBrowserReply;
    // Equals the row's position plus one throughout the table, the same number that VehicleArrival
    // works out for the transport menu.
    int32_t mMenuReply;
};

constexpr VoiceHud::Service kFire = VoiceHud::kFireDepartment;
constexpr VoiceHud::Service kPol = VoiceHud::kPolice;
constexpr VoiceHud::Service kAmb = VoiceHud::kAmbulance;
constexpr VoiceHud::Service kTec = VoiceHud::kTechnicalRelief;

// The order is fixed by the token values, so a new type belongs at the end. The two reply columns
// part at FLIGHT: row 15 has browser reply 17 and menu reply 16, because number 16 in the browser
// series belongs to SEKHC, which stands last.
constexpr std::array<VehicleType, 28> kVehicleTypes = {{
    {"RW", kFire, 1, 1},    {"GTF", kFire, 2, 2},   {"TLF", kFire, 3, 3},   {"DLK", kFire, 4, 4},
    {"FLB", kFire, 5, 5},   {"LPF", kFire, 6, 6},   {"DEKON", kFire, 7, 7}, {"TFMB", kFire, 8, 8},
    {"LF", kFire, 9, 9},    {"STW", kPol, 10, 10},  {"MTW", kPol, 11, 11},  {"SW", kPol, 12, 12},
    {"WAW", kPol, 13, 13},  {"GTW", kPol, 14, 14},  {"PHC", kPol, 15, 15},  {"FLIGHT", kPol, 17, 16},
    {"NEF", kAmb, 18, 17},  {"RTW", kAmb, 19, 18},  {"RHF", kAmb, 20, 19},  {"ITW", kAmb, 21, 20},
    {"RHC", kAmb, 22, 21},  {"FGRI", kTec, 23, 22}, {"ASF", kTec, 24, 23},  {"FGRR", kTec, 25, 24},
    {"FGRB", kTec, 26, 25}, {"FGRT", kTec, 27, 26}, {"TRL", kTec, 28, 27},  {"SEKHC", kPol, 16, 28},
}};

// Pairs the crew name handed to the dialogs with its speech sample number; the position in
// kCrewKinds is the crew token's value.
struct CrewKind
{
    const char* mName;
    int32_t mReply;
};

// Replies run from 30 to 41 in step with the rows. DOG LEADER breaks the run with 169, as 42 is
// already taken by the sample that follows a name on arrival.
constexpr std::array<CrewKind, 13> kCrewKinds = {{
    {"FIREFIGHTER", 30},
    {"FIREFIGHTERMASK", 31},
    {"FIREFIGHTERABC", 32},
    {"DIVER", 33},
    {"POLICEMAN", 34},
    {"SHOOTER", 35},
    {"SHARP SHOOTER", 36},
    {"PROFILER", 37},
    {"SCOUT", 38},
    {"ENGINEER", 39},
    {"PARAMEDICS", 40},
    {"DOCTOR", 41},
    {"DOG LEADER", 169},
}};

// The service words' tab names in the transport menu and their replies.
constexpr std::array<const char*, 4> kServiceNames = {"Fire Dept", "Police", "Ambulance", "THW"};
// Same order as kServiceNames; both are indexed by the distance of the service word from
// kFireDepartment.
constexpr int32_t kServiceReplies[4] = {165, 166, 167, 168};

// Closer to the map boundary than this, FlyCameraTo switches to the camera's alternative pitch.
constexpr float kBoundaryNear = 500.0f;
// Distance the camera keeps from its target, measured back along the view direction.
constexpr float kCameraBack = 2000.0f;
// A flight no longer than this is not started.
constexpr float kCameraStill = 50.0f;
// Valid genders are 0 to 4; the last one also serves when the gender is unknown or out of range.
constexpr int32_t kGenderCount = 5;

// Asked anew at each use instead of keeping the pointer, so the interface may disappear between
// two words.
HudSource g_hud;
ReplySink g_replies;

VoiceHud* Hud()
{
    return g_hud ? g_hud() : nullptr;
}

// An installed sink takes over completely and the game's sound stays silent. An empty list is
// dropped before either is reached.
void Reply(std::vector<BLWString> samples)
{
    if (samples.empty())
        return;
    if (g_replies)
    {
        g_replies(samples);
        return;
    }
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return;
    // A single sample has its own call; two to four go out as a chain with empty names for the
    // absent ones. Samples past the fourth would not be heard, so callers keep to four.
    if (samples.size() == 1)
        sound->PlaySample2DLocal(samples[0], false);
    else
        sound->PlaySample2DChain(samples[0], samples[1], samples.size() > 2 ? samples[2] : BLWString(),
                                 samples.size() > 3 ? samples[3] : BLWString());
}

void ReplySpeech(std::initializer_list<int32_t> numbers)
{
    std::vector<BLWString> samples;
    for (int32_t number : numbers)
        samples.push_back(SpeechFile(number));
    Reply(std::move(samples));
}

BLWString Wide(const char* text)
{
    return BLWString(text);
}

// Token values are plain numbers; this check has to come before any of them indexes the table.
bool IsValidVehicleType(int32_t type)
{
    return type >= 0 && type < static_cast<int32_t>(kVehicleTypes.size());
}

bool IsValidCrew(int32_t kind)
{
    return kind >= 0 && kind < static_cast<int32_t>(kCrewKinds.size());
}

// A null token counts as the wrong kind, which lets callers pass the result of GetToken straight
// in.
bool HasKind(const VoiceToken* token, int32_t kind)
{
    return token != nullptr && token->mKind == kind;
}

// The one selected object when it is a vehicle; null otherwise and outside
// the in-game interface.
EVehicle* SingleSelectedVehicle()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || Hud() == nullptr)
        return nullptr;
    const EScene::Selection& selection = scene->GetSelection();
    // Two selected vehicles give null just like none, so a command is not guessed for one of a
    // group. The type test is what permits the static cast below.
    if (selection.size() != 1 || selection[0] == nullptr || selection[0]->GetType() != kActorVehicle)
        return nullptr;
    return static_cast<EVehicle*>(selection[0]);
}

// Without a scene or interface the selection counts as empty.
bool SelectionEmpty()
{
    EScene* scene = EScene::GetInstance();
    return scene == nullptr || Hud() == nullptr || scene->GetSelection().empty();
}

// Moves the camera in place of a vehicle, provided the player's setting allows it, the camera is
// not locked and nothing is selected. A selected vehicle that refused its order thus ends in the
// error reply and not in a camera jump.
bool CameraFallback(const kit::Vector& position)
{
    EScene* scene = EScene::GetInstance();
    ConfigManager* settings = ConfigManager::GetExisting();
    const ConsoleVar* setting = settings != nullptr ? settings->FindVar("k7_voicecamctrl") : nullptr;
    if (scene == nullptr || setting == nullptr || !setting->GetBool() || scene->IsCameraLocked() ||
        !SelectionEmpty())
        return false;
    FlyCameraTo(position);
    return true;
}

// Moves or flies the selected vehicle; else the camera; else the error.
bool SendOrFly(const kit::Vector& position)
{
    // FlyTo is tried just when MoveTo was not accepted, so at most one of the two orders is given.
    return IssueVehicleCommandAt("MoveTo", position) || IssueVehicleCommandAt("FlyTo", position);
}

const VoiceLocation* FindLocation(int32_t number)
{
    EScene* scene = EScene::GetInstance();
    // The numbers 0 and -1 stand for no location and are not looked up.
    if (scene == nullptr || number == 0 || number == -1)
        return nullptr;
    return scene->FindVoiceLocationByValue(number);
}

bool CellCentre(int32_t column, int32_t row, kit::Vector* centre)
{
    EScene* scene = EScene::GetInstance();
    // Letters count from 0 while the grid is asked with one more: column 2 is passed as 3. The row
    // goes through unchanged.
    return scene != nullptr && scene->GetVoiceGridCellCentre(column + 1, row, centre);
}

// A missing game or mission and a running cutscene all count as held. A pause does not when the
// vehicle info dialog caused it, so voice control keeps working while that dialog is open.
bool IsGameHeld(VoiceHud& hud)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return true;
    EMission* mission = game->GetMission();
    if (mission == nullptr || mission->IsCutsceneMode())
        return true;
    return game->IsPaused() && !hud.IsHeldByVehicleInfo();
}

// ---- word tokens

VoiceResult WordArrival(VoiceTokenQueue& queue, const VoiceToken& token)
{
    // Handles words that act at once; the default leaves the others to WordSentence by answering
    // Pending.
    VoiceHud* hud = Hud();
    switch (token.mValue)
    {
    case VoiceToken::kQuit:
        // A vehicle returned here proves that the scene exists, so the scene needs no further null
        // test. The word counts as done even if nothing was deselected.
        if (EVehicle* vehicle = SingleSelectedVehicle(); vehicle != nullptr && vehicle->IsCommandable())
            EScene::GetInstance()->ClearSelection(false);
        return VoiceResult::Done;
    case VoiceToken::kSendTo:
        // The word must open the sentence, and the vehicle info dialog must be open and accept a
        // waiting order; the order is placed last in the test so that a misplaced word does not
        // trigger it.
        if (queue.GetToken(0) != &token || hud == nullptr || !hud->IsVehicleInfoOpen() ||
            !hud->PlaceOrderWaiting())
            return VoiceResult::Failed;
        // The order now waits for its target, which SendToSentence supplies once a location or a
        // letter and number have followed.
        hud->EnterPendingTargetMode();
        hud->CloseVehicleInfo();
        return VoiceResult::Pending;
    case VoiceToken::kBriefing:
    case VoiceToken::kObjectives:
    case VoiceToken::kMap:
    case VoiceToken::kTips:
    case VoiceToken::kQuest:
        return VoiceResult::Failed;
    case VoiceToken::kMainMenu:
    {
        QOR::Game* game = QOR::Game::GetInstance();
        if (hud != nullptr && game != nullptr)
        {
            const auto* freeplay = dynamic_cast<const EFreeplay*>(game->GetMission());
            // Outside freeplay the menu opens freely; in freeplay it takes sub mode 2. The word is
            // used up in either case.
            if (!game->IsFreeplay() || (freeplay != nullptr && freeplay->GetSubMode() == 2))
                hud->OpenMainMenu();
        }
        return VoiceResult::Done;
    }
    case VoiceToken::kCamera:
        // Confirms the word when it stands alone; CameraSentence then waits for the slot or for
        // set or delete.
        if (queue.Count() != 1)
            return VoiceResult::Failed;
        ReplySpeech({118});
        return VoiceResult::Pending;
    default:
        return VoiceResult::Pending;
    }
}

// Expects the select word followed by a vehicle's slot number.
VoiceResult SelectSentence(VoiceTokenQueue& queue)
{
    if (queue.Count() != 2)
        return VoiceResult::Pending;
    const VoiceToken* number = queue.GetToken(1);
    if (!HasKind(number, VoiceToken::kNumber))
        return VoiceResult::Failed;
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* vehicles = scene != nullptr ? scene->GetMapOfKind(kActorVehicle) : nullptr;
    if (vehicles != nullptr && Hud() != nullptr)
    {
        for (const EScene::ActorMap::Node* node = vehicles->First(); node != nullptr;
             node = vehicles->Next(node))
        {
            // The map was fetched for vehicles alone, which is why a static cast is enough here.
            auto* vehicle = static_cast<EVehicle*>(node->mValue);
            if (vehicle == nullptr || vehicle->GetSlotNumber() != number->mValue)
                continue;
            // Clearing first leaves this vehicle as the sole selection, the state
            // SingleSelectedVehicle requires of later commands.
            scene->ClearSelection(false);
            scene->AddToSelection(vehicle, true);
            return VoiceResult::Done;
        }
    }
    // Reached when no vehicle bears the number, and also when there is no scene or interface; all
    // sound the same to the player.
    Reply({UnknownNumberFile()});
    return VoiceResult::Failed;
}

VoiceResult ServiceSentence(int32_t word)
{
    VoiceHud* hud = Hud();
    // Gives 0 to 3, provided the four service words stay consecutive and in the order of the name
    // table and VoiceHud::Service.
    const int32_t service = word - VoiceToken::kFireDepartment;
    if (hud == nullptr)
        return VoiceResult::Failed;
    // An open transport menu takes precedence: the word changes its tab and no browser opens. This
    // path has no spoken reply.
    if (hud->IsTransportMenuOpen())
    {
        hud->SetTransportTab(kServiceNames[service]);
        return VoiceResult::Done;
    }
    if (hud->AreServiceSwitchesLocked() || IsGameHeld(*hud))
        return VoiceResult::Failed;
    hud->OpenBrowser(static_cast<VoiceHud::Service>(service));
    ReplySpeech({kServiceReplies[service]});
    return VoiceResult::Done;
}

// Closes one layer at a time: the base window if it is open, and the browsers only on a later
// call.
VoiceResult CloseSentence()
{
    VoiceHud* hud = Hud();
    if (hud != nullptr && hud->IsBaseWindowOpen())
    {
        hud->CloseBaseWindow();
        return VoiceResult::Done;
    }
    QOR::Game* game = QOR::Game::GetInstance();
    // While aircraft orders are pending the browsers stay open and the word fails.
    if (game != nullptr && game->HasPendingAircraftOrders())
        return VoiceResult::Failed;
    if (hud != nullptr)
        hud->CloseBrowsers();
    return VoiceResult::Done;
}

VoiceResult SendSentence()
{
    VoiceHud* hud = Hud();
    if (hud == nullptr)
        return VoiceResult::Failed;
    // The order is attempted just with the dialog open; if it is refused, the transport menu still
    // gets its chance below.
    if (hud->IsVehicleInfoOpen() && hud->PlaceOrderNow())
    {
        hud->CloseVehicleInfo();
        hud->CloseBrowsers();
        ReplySpeech({47});
        return VoiceResult::Done;
    }
    if (hud->IsTransportMenuOpen())
    {
        hud->TransportSend();
        ReplySpeech({47});
        return VoiceResult::Done;
    }
    return VoiceResult::Failed;
}

bool SetPendingTarget(const kit::Vector& position)
{
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->SetPendingOrderTarget(position);
}

// Accepts a location as the second token, or a letter and a number as the second and third. It
// answers Pending as long as the tokens so far can still grow into one of these.
VoiceResult SendToSentence(VoiceTokenQueue& queue)
{
    const int32_t count = queue.Count();
    const VoiceToken* first = queue.GetToken(1);
    if (count == 1)
        return VoiceResult::Pending;
    if (count == 2)
    {
        if (HasKind(first, VoiceToken::kLetter))
            return VoiceResult::Pending;
        if (!HasKind(first, VoiceToken::kLocation))
            return VoiceResult::Failed;
        const VoiceLocation* location = FindLocation(first->mValue);
        if (location == nullptr || !SetPendingTarget(location->mPosition))
            return VoiceResult::Failed;
        // Location samples start after 127: location 3 is confirmed with 48 and then 130.
        ReplySpeech({48, first->mValue + 127});
        return VoiceResult::Done;
    }
    if (count > 3)
        return VoiceResult::Pending;
    const VoiceToken* second = queue.GetToken(2);
    if (!HasKind(first, VoiceToken::kLetter) || !HasKind(second, VoiceToken::kNumber))
        return VoiceResult::Failed;
    kit::Vector centre;
    // The cell centre has to be worked out first, as the second call passes it on as the target.
    if (!CellCentre(first->mValue, second->mValue, &centre) || !SetPendingTarget(centre))
        return VoiceResult::Failed;
    // Column 2 and row 5 are spoken as samples 48, 51 and 80.
    ReplySpeech({48, first->mValue + 49, second->mValue + 75});
    return VoiceResult::Done;
}

// A slot directly after the camera word flies to that bookmark; set or delete in between changes
// it instead.
VoiceResult CameraSentence(VoiceTokenQueue& queue)
{
    if (queue.Count() == 1)
        return VoiceResult::Pending;
    VoiceHud* hud = Hud();
    const VoiceToken* first = queue.GetToken(1);
    if (HasKind(first, VoiceToken::kCameraSlot))
    {
        // Spoken slots run from 1 to 3 and bookmarks from 0 to 2, hence the subtraction. The range
        // test also keeps the reply numbers within their own series: 119 to 121 for set, 122 to
        // 124 for fly and 125 to 127 for delete.
        if (first->mValue < 1 || first->mValue > 3 || hud == nullptr ||
            !hud->FlyToBookmark(first->mValue - 1))
            return VoiceResult::Failed;
        ReplySpeech({first->mValue + 121});
        return VoiceResult::Done;
    }
    if (!HasKind(first, VoiceToken::kWord) ||
        (first->mValue != VoiceToken::kSet && first->mValue != VoiceToken::kDelete))
        return VoiceResult::Failed;
    if (queue.Count() == 2)
        return VoiceResult::Pending;
    const VoiceToken* slot = queue.GetToken(2);
    if (!HasKind(slot, VoiceToken::kCameraSlot) || slot->mValue < 1 || slot->mValue > 3 || hud == nullptr)
        return VoiceResult::Failed;
    if (first->mValue == VoiceToken::kSet)
    {
        hud->SetBookmark(slot->mValue - 1);
        ReplySpeech({slot->mValue + 118});
        return VoiceResult::Done;
    }
    // Deleting reports whether it worked and speaks after success alone, while setting is
    // confirmed without a result.
    if (!hud->DeleteBookmark(slot->mValue - 1))
        return VoiceResult::Failed;
    ReplySpeech({slot->mValue + 124});
    return VoiceResult::Done;
}

VoiceResult WordSentence(VoiceTokenQueue& queue, const VoiceToken& token)
{
    switch (token.mValue)
    {
    case VoiceToken::kSelect:
        return SelectSentence(queue);
    case VoiceToken::kGoHome:
    case VoiceToken::kEmptyCar:
        // The game is asked to acknowledge the order itself, so no speech is added here. A refusal
        // plays the error sound, yet the sentence is done and is not tried again.
        if (!IssueVehicleCommand(token.mValue == VoiceToken::kGoHome ? "GoHome" : "EmptyCar", true))
            Reply({ErrorFile()});
        return VoiceResult::Done;
    case VoiceToken::kFireDepartment:
    case VoiceToken::kPolice:
    case VoiceToken::kAmbulance:
    case VoiceToken::kTechnicalRelief:
        return ServiceSentence(token.mValue);
    case VoiceToken::kClose:
        return CloseSentence();
    case VoiceToken::kSend:
        return SendSentence();
    case VoiceToken::kSendTo:
        return SendToSentence(queue);
    case VoiceToken::kCamera:
        return CameraSentence(queue);
    // These words make sense after a crew, vehicle or camera token; at the head of a sentence they
    // fail.
    case VoiceToken::kAddCrew:
    case VoiceToken::kRemoveCrew:
    case VoiceToken::kAddVehicle:
    case VoiceToken::kRemoveVehicle:
    case VoiceToken::kSet:
    case VoiceToken::kDelete:
        return VoiceResult::Failed;
    default:
        return VoiceResult::Pending;
    }
}

// ---- letters and locations

VoiceResult LetterArrival(VoiceTokenQueue& queue, const VoiceToken&)
{
    // With the vehicle info dialog open, a bare letter is taken as the order's target. Putting the
    // send-to word in front makes the queue read as send to, letter, number, which SendToSentence
    // understands; otherwise GridSentence sends the selected vehicle to the cell.
    VoiceHud* hud = Hud();
    if (hud != nullptr && hud->IsVehicleInfoOpen())
        if (VoiceToken* sendTo = VoiceToken::Create(VoiceToken::kWord, VoiceToken::kSendTo))
            queue.PushFront(sendTo);
    return VoiceResult::Pending;
}

// Takes a letter and a number as a map cell. It tries the selected vehicle first, then the camera,
// and ends with the error sound if neither can go.
VoiceResult GridSentence(VoiceTokenQueue& queue, const VoiceToken& letter)
{
    if (queue.Count() != 2)
        return VoiceResult::Pending;
    const VoiceToken* row = queue.GetToken(1);
    if (!HasKind(row, VoiceToken::kNumber))
        return VoiceResult::Failed;
    kit::Vector centre;
    if (!CellCentre(letter.mValue, row->mValue, &centre))
    {
        Reply({ErrorFile()});
        return VoiceResult::Failed;
    }
    if (SendOrFly(centre))
    {
        // SendOrFly succeeds only with a selected vehicle, so the scene is known to exist. The
        // selection is read again because issuing the order may have changed it.
        EScene* scene = EScene::GetInstance();
        EGenericObject* first = scene->GetSelection().empty() ? nullptr : scene->GetSelection()[0];
        if (first != nullptr && first->GetType() == kActorVehicle)
        {
            const auto* vehicle = static_cast<const EVehicle*>(first);
            const auto* prototype = dynamic_cast<const EVehiclePrototype*>(first->GetPrototype());
            // Without a vehicle prototype the last gender stands in, so the confirmation is still
            // spoken.
            Reply(CellConfirmation(prototype != nullptr ? prototype->mGender : kGenderCount - 1,
                                   vehicle->GetSlotNumber(), letter.mValue, row->mValue));
        }
        return VoiceResult::Done;
    }
    if (CameraFallback(centre))
        return VoiceResult::Done;
    Reply({ErrorFile()});
    return VoiceResult::Failed;
}

// Same ladder as GridSentence, for a named location. An unknown location fails without a sound,
// while a known one that nothing can reach plays the error.
VoiceResult LocationSentence(VoiceTokenQueue&, const VoiceToken& token)
{
    const VoiceLocation* location = FindLocation(token.mValue);
    if (location == nullptr)
        return VoiceResult::Failed;
    if (SendOrFly(location->mPosition))
    {
        ReplySpeech({103, token.mValue + 127});
        return VoiceResult::Done;
    }
    if (CameraFallback(location->mPosition))
        return VoiceResult::Done;
    Reply({ErrorFile()});
    return VoiceResult::Failed;
}

// ---- vehicle types and crew

VoiceResult VehicleArrival(VoiceTokenQueue& queue, const VoiceToken& token)
{
    VoiceHud* hud = Hud();
    // Outside the transport menu nothing is decided here and VehicleSentence handles the type.
    if (hud == nullptr || !hud->IsTransportMenuOpen())
        return VoiceResult::Pending;
    // The pick comes last because it acts on the menu; the checks before it make sure the name
    // exists.
    if (queue.Count() != 1 || !IsValidVehicleType(token.mValue) ||
        !hud->TransportPick(VehicleAbbreviation(token.mValue)))
        return VoiceResult::Failed;
    // Follows the menu numbering: FLIGHT, type 15, is spoken as 16 here, but as 17 after a
    // selection in a browser.
    ReplySpeech({token.mValue + 1, 42});
    return VoiceResult::Pending;
}

// Works in two places. In the transport menu the type needs an add or remove word after it;
// elsewhere the type alone selects the unit in its service's browser.
VoiceResult VehicleSentence(VoiceTokenQueue& queue, const VoiceToken& token)
{
    VoiceHud* hud = Hud();
    if (hud == nullptr || !IsValidVehicleType(token.mValue))
        return VoiceResult::Failed;
    const char* name = VehicleAbbreviation(token.mValue);
    if (hud->IsTransportMenuOpen())
    {
        if (queue.Count() != 2)
            return VoiceResult::Pending;
        const VoiceToken* word = queue.GetToken(1);
        if (!HasKind(word, VoiceToken::kWord))
            return VoiceResult::Failed;
        if (word->mValue == VoiceToken::kAddVehicle && hud->TransportAddVehicle(name))
        {
            ReplySpeech({45});
            return VoiceResult::Done;
        }
        if (word->mValue == VoiceToken::kRemoveVehicle && hud->TransportRemoveVehicle(name))
        {
            ReplySpeech({46});
            return VoiceResult::Done;
        }
        return VoiceResult::Failed;
    }
    const VoiceHud::Service service = VehicleService(token.mValue);
    UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    // The browser is not opened from here; the player must have opened that service beforehand.
    if (!hud->IsBrowserOpen(service) || catalogue == nullptr)
        return VoiceResult::Failed;
    const VehicleUnit* unit = catalogue->FindVehicle(Wide(name));
    // Selecting changes the browser, so it comes after the unit has been found and is known to be
    // available.
    if (unit == nullptr || !UnitCatalogue::IsUnitAvailable(unit) || !hud->BrowserSelect(service, name))
        return VoiceResult::Failed;
    ReplySpeech({VehicleBrowserReply(token.mValue), 29});
    return VoiceResult::Done;
}

// Confirms a crew kind as soon as it is spoken, before the add or remove word that CrewSentence
// waits for.
VoiceResult CrewArrival(VoiceTokenQueue& queue, const VoiceToken& token)
{
    VoiceHud* hud = Hud();
    if (queue.Count() != 1 || hud == nullptr || !IsValidCrew(token.mValue))
        return VoiceResult::Failed;
    const bool infoOpen = hud->IsVehicleInfoOpen();
    const bool menuOpen = hud->IsTransportMenuOpen();
    if (!infoOpen && !menuOpen)
        return VoiceResult::Failed;
    const char* name = CrewName(token.mValue);
    // The vehicle info dialog is asked first. The transport menu makes its pick just when that
    // dialog is closed or does not know the name.
    const bool known =
        (infoOpen && hud->VehicleInfoKnowsCrew(name)) || (menuOpen && hud->TransportPick(name));
    if (!known)
        return VoiceResult::Failed;
    ReplySpeech({CrewReply(token.mValue), 42});
    return VoiceResult::Pending;
}

VoiceResult CrewSentence(VoiceTokenQueue& queue, const VoiceToken& token)
{
    if (queue.Count() != 2)
        return VoiceResult::Pending;
    VoiceHud* hud = Hud();
    const VoiceToken* word = queue.GetToken(1);
    if (hud == nullptr || !IsValidCrew(token.mValue) || !HasKind(word, VoiceToken::kWord))
        return VoiceResult::Failed;
    const char* name = CrewName(token.mValue);
    if (word->mValue == VoiceToken::kAddCrew)
    {
        // The transport menu is tried only after the vehicle info dialog has declined, so one
        // sentence adds one crew member at most; removal below works the same way.
        if (!hud->VehicleInfoAddCrew(name) && !hud->TransportAddCrew(name))
            return VoiceResult::Failed;
        ReplySpeech({43});
        return VoiceResult::Done;
    }
    if (word->mValue == VoiceToken::kRemoveCrew)
    {
        if (!hud->VehicleInfoRemoveCrew(name) && !hud->TransportRemoveCrew(name))
            return VoiceResult::Failed;
        ReplySpeech({44});
        return VoiceResult::Done;
    }
    return VoiceResult::Failed;
}

} // namespace

// An unknown type yields an empty name and not null, so the result can be used as a string without
// a test.
const char* VehicleAbbreviation(int32_t type)
{
    return IsValidVehicleType(type) ? kVehicleTypes[static_cast<size_t>(type)].mName : "";
}

// The fallback looks like a genuine fire department type; callers that care must check the type
// beforehand, as VehicleSentence does.
VoiceHud::Service VehicleService(int32_t type)
{
    return IsValidVehicleType(type) ? kVehicleTypes[static_cast<size_t>(type)].mService
                                    : VoiceHud::kFireDepartment;
}

int32_t VehicleBrowserReply(int32_t type)
{
    return IsValidVehicleType(type) ? kVehicleTypes[static_cast<size_t>(type)].mBrowserReply : 0;
}

int32_t VehicleMenuReply(int32_t type)
{
    return IsValidVehicleType(type) ? kVehicleTypes[static_cast<size_t>(type)].mMenuReply : 0;
}

// Names are static table text, so the pointer stays valid after the call.
const char* CrewName(int32_t kind)
{
    return IsValidCrew(kind) ? kCrewKinds[static_cast<size_t>(kind)].mName : "";
}

int32_t CrewReply(int32_t kind)
{
    return IsValidCrew(kind) ? kCrewKinds[static_cast<size_t>(kind)].mReply : 0;
}

// Numbers are padded to two digits: 7 gives speech07.wav and 118 gives speech118.wav. The buffer
// holds the path for any 32-bit number.
BLWString SpeechFile(int32_t number)
{
    char path[64];
    std::snprintf(path, sizeof(path), "mod:Audio/FX/voices/Speech/speech%02d.wav", number);
    return Wide(path);
}

BLWString ErrorFile()
{
    return Wide("mod:Audio/FX/misc/error.wav");
}

BLWString UnknownNumberFile()
{
    return Wide("mod:Audio/FX/voices/speech/Woman/call161.wav");
}

// Builds the spoken confirmation in playing order, four samples and thus the most that Reply can
// chain. Vehicle 3 sent to column 2 and row 5 gives call57, call105, call108 and call136 from the
// gender's folder.
std::vector<BLWString> CellConfirmation(int32_t gender, int32_t vehicleNumber, int32_t column, int32_t row)
{
    const char* folder = GetGenderName(gender >= 0 && gender < kGenderCount ? gender : kGenderCount - 1);
    std::vector<BLWString> samples;
    for (int32_t number : {vehicleNumber + 54, 105, column + 106, row + 131})
    {
        char path[96];
        std::snprintf(path, sizeof(path), "mod:Audio/FX/voices/Speech/%s/call%d.wav", folder, number);
        samples.push_back(Wide(path));
    }
    return samples;
}

// Gives the command to the one selected vehicle, which is passed along explicitly. False means
// that the command, game or vehicle is missing, or that the game refused.
bool IssueVehicleCommand(const char* command, bool acknowledge)
{
    ECommandManager* commands = ECommandManager::GetInstance();
    QOR::Game* game = QOR::Game::GetInstance();
    ECommand* found = commands != nullptr ? commands->Find(BLString(command)) : nullptr;
    EVehicle* vehicle = SingleSelectedVehicle();
    if (found == nullptr || vehicle == nullptr || game == nullptr)
        return false;
    return game->IssueCommand(found, vehicle, -1, acknowledge, false);
}

bool IssueVehicleCommandAt(const char* command, const kit::Vector& position)
{
    ECommandManager* commands = ECommandManager::GetInstance();
    QOR::Game* game = QOR::Game::GetInstance();
    ECommand* found = commands != nullptr ? commands->Find(BLString(command)) : nullptr;
    if (found == nullptr || SingleSelectedVehicle() == nullptr || game == nullptr)
        return false;
    // IssueCommand takes no position, so the point travels through the command bar's clicked
    // position and must be set before the command is issued.
    if (const auto& setPosition = GetCommandBarHooks().setClickedPosition)
        setPosition(position);
    return game->IssueCommand(found, nullptr, -1, false, false);
}

// Flies the camera to a spot from which it looks at the point with its present heading.
void FlyCameraTo(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    kit::Vector angles = camera->GetOrientation();
    if (scene->GetMapBoundary().GetDistance(point, true, nullptr) < kBoundaryNear)
        angles.y = camera->GetAlternativePitch();
    // The first column of the rotation serves as the view direction. Stepping back along it places
    // the point ahead: for direction (1, 0, 0) and a point at x 3000, the camera goes to x 1000.
    const kit::Vector direction = kit::EulerToMatrix(angles).Column(0);
    const kit::Vector position(point.x - kCameraBack * direction.x, point.y - kCameraBack * direction.y,
                               point.z - kCameraBack * direction.z);
    const kit::Vector current = camera->GetPosition();
    const float dx = position.x - current.x;
    const float dy = position.y - current.y;
    const float dz = position.z - current.z;
    // Compares squares and so needs no root: a move of 30 by 40 gives 2500, exactly the limit, and
    // is skipped.
    if (dx * dx + dy * dy + dz * dz <= kCameraStill * kCameraStill)
        return;
    // Earlier flights are dropped first, so the camera heads for the newest target and does not
    // finish old ones.
    scene->ClearCameraFlights();
    scene->AddCameraFlight(position, angles, 1.0f, true, false);
}

// Calling it again simply replaces the sources and handlers, as nothing is chained. An empty reply
// sink sends the replies to the game's sound.
void InstallRules(HudSource hud, ReplySink replies)
{
    g_hud = std::move(hud);
    g_replies = std::move(replies);
    VoiceTokenHooks& hooks = GetVoiceTokenHooks();
    hooks.wordArrival = WordArrival;
    hooks.wordSentence = WordSentence;
    hooks.letterArrival = LetterArrival;
    hooks.gridSentence = GridSentence;
    hooks.vehicleArrival = VehicleArrival;
    hooks.vehicleSentence = VehicleSentence;
    hooks.crewArrival = CrewArrival;
    hooks.crewSentence = CrewSentence;
    hooks.locationSentence = LocationSentence;
}

// Besides the handlers it drops the HUD source and the sink, releasing whatever they captured; Hud
// then yields null.
void RemoveRules()
{
    VoiceTokenHooks& hooks = GetVoiceTokenHooks();
    hooks.wordArrival = nullptr;
    hooks.wordSentence = nullptr;
    hooks.letterArrival = nullptr;
    hooks.gridSentence = nullptr;
    hooks.vehicleArrival = nullptr;
    hooks.vehicleSentence = nullptr;
    hooks.crewArrival = nullptr;
    hooks.crewSentence = nullptr;
    hooks.locationSentence = nullptr;
    g_hud = nullptr;
    g_replies = nullptr;
}

// True when all nine handlers are set; it says nothing about the HUD source or the reply sink.
bool RulesInstalled()
{
    const VoiceTokenHooks& h = GetVoiceTokenHooks();
    return h.wordArrival && h.wordSentence && h.letterArrival && h.gridSentence && h.vehicleArrival &&
           h.vehicleSentence && h.crewArrival && h.crewSentence && h.locationSentence;
}

} // namespace voice
