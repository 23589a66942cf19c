// The player slots and the local, active and acting player.

#include "game/controller/ControllerHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "game/events/MPSessionEvents.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLConsole.h"

#include <cmath>
#include <cstdlib>

namespace
{

// The players' view squares: half their side, and the most actors looked
// at.
constexpr float kViewHalfSize = 4000.0f;
constexpr int32_t kMaxViewActors = 16384;

bool IsSlot(int32_t i)
{
    return i >= 0 && i < 4;
}

// The turn length of the freeplay controller, which alone runs turns; no
// freeplay controller exists yet, and without one a turn has no time.
float FreeplayTurnLength()
{
    return 0.0f;
}

} // namespace

namespace QOR
{

bool SameUnits(const BLWString& a, const BLWString& b)
{
    const int32_t length = a.Length();
    if (length != b.Length())
        return false;
    for (int32_t i = 0; i < length; ++i)
        if (a.GetAt(i) != b.GetAt(i))
            return false;
    return true;
}

EPlayerInfo* Game::GetPlayerSlot(int32_t i)
{
    return IsSlot(i) ? &mPlayers[i] : nullptr;
}

int32_t Game::CountPlayers() const
{
    int32_t count = 0;
    for (const EPlayerInfo& player : mPlayers)
        if (player.IsConnected())
            ++count;
    return count;
}

void Game::ResetPlayers()
{
    for (EPlayerInfo& player : mPlayers)
        player.Reset();
    mLocalPlayerIndex = 0;
}

int32_t Game::NextPlayer(int32_t i) const
{
    if (!IsSlot(i))
    {
        // no current player (-1) or a number from elsewhere: the first slot
        // in use starts the round
        for (int32_t j = 0; j < kPlayerSlots; ++j)
            if (mPlayers[j].IsConnected())
                return j;
        return i;
    }
    int32_t j = (i + 1) % kPlayerSlots;
    while (!mPlayers[j].IsConnected() && j != i)
        j = (j + 1) % kPlayerSlots;
    return j;
}

bool Game::IsPlayerNameTaken(const BLWString& name) const
{
    for (const EPlayerInfo& player : mPlayers)
        if (player.IsConnected() && player.HasName() && SameUnits(player.GetName(), name))
            return true;
    return false;
}

BLWString Game::GetPlayerNames(bool formatted) const
{
    BLWString names =
        formatted ? BLWString::Formatted(u"%s", mPlayers[0].GetName().GetText()) : mPlayers[0].GetName();
    for (int32_t i = 1; i < kPlayerSlots; ++i)
    {
        if (!mPlayers[i].IsConnected() || !mPlayers[i].HasName())
            continue;
        names += u", ";
        names += mPlayers[i].GetName();
    }
    return names;
}

bool Game::AllPlayersReady() const
{
    for (const EPlayerInfo& player : mPlayers)
        if (player.IsConnected() && (!player.HasName() || !player.IsMapLoaded()))
            return false;
    return true;
}

void Game::SetPlayerReady(int32_t i)
{
    if (IsSlot(i))
        mPlayers[i].SetMapLoaded();
}

void Game::SetPlayerPing(float ms, int32_t i)
{
    if (IsSlot(i))
        mPlayers[i].SetPing(ms);
}

float Game::GetPlayerPing(int32_t i) const
{
    return IsSlot(i) ? mPlayers[i].GetPing() : 0.0f;
}

void Game::SetPlayerName(int32_t i, const BLWString& name)
{
    if (IsSlot(i))
        mPlayers[i].SetName(name);
}

void Game::SetPlayerCamera(int32_t i, const kit::Vector& position)
{
    if (IsSlot(i))
        mPlayers[i].SetCommandPosition(position);
}

kit::Vector Game::GetPlayerCamera(int32_t i) const
{
    return IsSlot(i) ? mPlayers[i].GetCommandPosition() : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

bool Game::IsPlayerCameraRecent(int32_t i) const
{
    return IsSlot(i) && mPlayers[i].HasRecentCommandPosition();
}

void Game::SetPlayerView(const kit::Vector& position, int32_t i)
{
    if (!IsSlot(i))
        return;
    mPlayerCameras[i] = position;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // bit i of each actor: its box overlaps, in x and y, the square of
    // 4000 around the position (touching edges count). The interest test
    // asks for the box inside a rectangle: the square grown by the box's
    // own size on each side asks the same.
    int32_t visited = 0;
    scene->ForEachActor(
        [&](EActor* actor)
        {
            if (actor == nullptr || visited++ >= kMaxViewActors)
                return;
            const float width = actor->GetBoxMax().x - actor->GetBoxMin().x;
            const float depth = actor->GetBoxMax().y - actor->GetBoxMin().y;
            actor->SetInterestBit(i, position.x - kViewHalfSize - width, position.y - kViewHalfSize - depth,
                                  position.x + kViewHalfSize + width, position.y + kViewHalfSize + depth);
        });
}

bool Game::IsNearAnyPlayerCamera(const kit::Vector& p) const
{
    for (int32_t i = 0; i < kPlayerSlots; ++i)
    {
        if (!mPlayers[i].IsConnected())
            continue;
        const kit::Vector& camera = mPlayerCameras[i];
        if (std::fabs(camera.x - p.x) <= 4000.0f && std::fabs(camera.y - p.y) <= 4000.0f)
            return true;
    }
    return false;
}

void Game::SetLocalPlayerIndex(int32_t index)
{
    if (!IsSlot(index))
        return;
    mLocalPlayerIndex = index;
    ConsolePrint("Local player index is now set to %d", index);
}

void Game::SetActivePlayer(int32_t i)
{
    if (i != -1 && !IsSlot(i))
        return;
    mTurnTimeLeft = FreeplayTurnLength();
    if (i == mActivePlayerIndex)
        return;
    mActivePlayerIndex = i;
    if (const auto& refresh = GetControllerHooks().refreshTurnDisplay)
        refresh();
    if (IsServingGameType(mGameType))
        QueueEventToClients(new MPSetActivePlayerEvent(i));
}

bool Game::IsLocalPlayerActive() const
{
    return !IsNetworkGameType(mGameType) || mActivePlayerIndex == mLocalPlayerIndex;
}

bool Game::MayLocalPlayerOrder() const
{
    if (mOrderCount > 0 && IsNetworkGameType(mGameType))
        return mActivePlayerIndex == mLocalPlayerIndex;
    return true;
}

int32_t Game::GetTurnSecondsLeft() const
{
    return static_cast<int32_t>(std::floor(mTurnTimeLeft + 0.5f));
}

void Game::BeginRemoteCommand(const kit::Vector& camera, int32_t player)
{
    if (!IsSlot(player))
        return;
    mRemoteCommandCamera = camera;
    mRemoteCommandPlayer = player;
    mRemoteCommandActive = true;
}

} // namespace QOR
