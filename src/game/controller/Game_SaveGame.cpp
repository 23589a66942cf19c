// Save-game files (".vsg"): the fixed header with creation time, play time,
// comment and thumbnail, the map or mission index and sub-mode behind it, and
// the scene's body after those. Writing, reading the header alone for the
// save and load pages, and loading.

#include "game/controller/Game.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/kit/KitMemory.h"
#include "platform/system/SysLocalTime.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{

// Where the header's fields lie.
constexpr int32_t kAtVersion = 0;
// The creation time takes eight bytes, low half first, which is why the next field starts at 12
// and not at 8.
constexpr int32_t kAtCreationTime = 4;
constexpr int32_t kAtPlaySeconds = 12;
constexpr int32_t kAtComment = 16;
constexpr int32_t kAtThumbWidth = 528;
constexpr int32_t kAtThumbHeight = 532;
constexpr int32_t kAtThumbBytesPerPixel = 536;
constexpr int32_t kAtThumbnail = 540;
// The offsets are written out by hand, so these checks tie them to the sizes of SaveGameHeader.
// The comment runs from 16 to 528, which is 512 bytes or 256 units of two bytes; changing either
// size without moving the offsets stops the build.
static_assert(kAtThumbnail + SaveGameHeader::kThumbBytes == SaveGameHeader::kSize);
static_assert(kAtComment + 2 * SaveGameHeader::kCommentUnits == kAtThumbWidth);

// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysFrom1601To1970 = 134774;

// Days since 1970-01-01 of a date of the Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    year -= month <= 2 ? 1 : 0;
    // Division rounds toward zero, so a negative year is shifted by 399 first to land in the
    // 400-year era below it; yearOfEra then stays within 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // March counts as month 0 and February as month 11; the 153/5 factor spreads the 30 and 31 day
    // months. For 1 January the month is 10, (1530 + 2) / 5 gives 306, and the day adds nothing.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days. 1970-01-01 is year 1969 here, so era 4, year 369 and day 306: 584388
    // + 135080 - 719468 gives 0, as it must.
    return era * 146097 + dayOfEra - 719468;
}

// The simulation ticks as seconds, half up.
int32_t PlaySeconds()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return 0;
    // The rate comes from a console variable, so it is held at 1 or more to keep zero out of the
    // divisor. At 10 ticks per second, 25 ticks are 2.5 seconds and are stored as 3, while 24
    // ticks are stored as 2.
    const double seconds = static_cast<double>(game->GetTick()) / std::max(1, k7_tickspersecond.GetInt());
    return static_cast<int32_t>(std::floor(seconds + 0.5));
}

// Campaign: the mission's number and -1; freeplay: the freeplay map and the
// sub-mode; no controller or no mission: -1 and -1.
void SaveGameIndices(int32_t& index, int32_t& subMode)
{
    // Both results are set before any early return, so a caller never sees its old values left in
    // them.
    index = -1;
    subMode = -1;
    const QOR::Game* game = QOR::Game::GetInstance();
    // The mission is tested before the freeplay flag, so a freeplay game without a mission also
    // gives -1 and -1 and not its map.
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    if (mission == nullptr)
        return;
    if (!game->IsFreeplay())
    {
        index = mission->GetMissionNumber();
        return;
    }
    index = game->GetFreeplayMap();
    const EFreeplay* freeplay = EFreeplay::GetController();
    subMode = freeplay != nullptr ? freeplay->GetSubMode() : -1;
}

BLWString LookUp(const char16_t* key)
{
    const StringsMetaList* strings = StringsMetaList::GetInstance();
    const BLWString id(key);
    // Without a strings list the key itself is returned, so the caller gets the identifier as its
    // text.
    return strings != nullptr ? strings->Lookup(id) : id;
}

// Frees a header block the archive handed out.
struct HeaderBlock
{
    void* data = nullptr;
    int32_t length = 0;
    HeaderBlock() = default;
    // The block has one owner; a copy would free the same memory a second time.
    HeaderBlock(const HeaderBlock&) = delete;
    HeaderBlock& operator=(const HeaderBlock&) = delete;
    ~HeaderBlock() { Release(); }
    void Release()
    {
        kit::HeapFree(data);
        // Clearing the pointer lets LoadGame release the block early without the destructor
        // freeing it again. The length keeps its old value, so only data tells whether a block is
        // held.
        data = nullptr;
    }
};

} // namespace

std::vector<uint8_t> SaveGameHeader::ToBytes() const
{
    // The block starts as zeros, so a thumbnail shorter than its room is followed by zeros and the
    // size is kSize in each case.
    std::vector<uint8_t> bytes(kSize, 0);
    uint8_t* out = bytes.data();
    BLPutLE32(out + kAtVersion, static_cast<uint32_t>(version));
    BLPutLE32(out + kAtCreationTime, static_cast<uint32_t>(creationTime));
    BLPutLE32(out + kAtCreationTime + 4, static_cast<uint32_t>(creationTime >> 32));
    BLPutLE32(out + kAtPlaySeconds, static_cast<uint32_t>(playSeconds));
    for (int32_t i = 0; i < kCommentUnits; ++i)
        BLPutLE16(out + kAtComment + 2 * i, static_cast<uint16_t>(comment[static_cast<size_t>(i)]));
    BLPutLE32(out + kAtThumbWidth, static_cast<uint32_t>(thumbWidth));
    BLPutLE32(out + kAtThumbHeight, static_cast<uint32_t>(thumbHeight));
    BLPutLE32(out + kAtThumbBytesPerPixel, static_cast<uint32_t>(thumbBytesPerPixel));
    std::copy_n(thumbnail.begin(), std::min<size_t>(thumbnail.size(), kThumbBytes), out + kAtThumbnail);
    return bytes;
}

bool SaveGameHeader::FromBytes(const uint8_t* bytes, int32_t length)
{
    // The length must match exactly, and the test comes before the first assignment, so a refused
    // block leaves the header untouched. The version is only stored here; judging it is left to
    // the caller.
    if (bytes == nullptr || length != kSize)
        return false;
    version = static_cast<int32_t>(BLGetLE32(bytes + kAtVersion));
    creationTime = static_cast<uint64_t>(BLGetLE32(bytes + kAtCreationTime)) |
                   static_cast<uint64_t>(BLGetLE32(bytes + kAtCreationTime + 4)) << 32;
    playSeconds = static_cast<int32_t>(BLGetLE32(bytes + kAtPlaySeconds));
    for (int32_t i = 0; i < kCommentUnits; ++i)
        comment[static_cast<size_t>(i)] = static_cast<char16_t>(BLGetLE16(bytes + kAtComment + 2 * i));
    // the comment ends within its units, whatever the file holds
    comment[kCommentUnits - 1] = 0;
    thumbWidth = static_cast<int32_t>(BLGetLE32(bytes + kAtThumbWidth));
    thumbHeight = static_cast<int32_t>(BLGetLE32(bytes + kAtThumbHeight));
    thumbBytesPerPixel = static_cast<int32_t>(BLGetLE32(bytes + kAtThumbBytesPerPixel));
    thumbnail.assign(bytes + kAtThumbnail, bytes + kAtThumbnail + kThumbBytes);
    // a thumbnail larger than its room counts as none
    if (thumbWidth < 0 || thumbWidth > kThumbWidth || thumbHeight < 0 || thumbHeight > kThumbHeight ||
        thumbBytesPerPixel < 0 || thumbBytesPerPixel > kThumbBytesPerPixel)
    {
        // Only the picture is given up: the sizes and pixels become zero, but the header still
        // counts as read, so time and comment remain usable.
        thumbWidth = 0;
        thumbHeight = 0;
        thumbBytesPerPixel = 0;
        std::fill(thumbnail.begin(), thumbnail.end(), 0);
    }
    return true;
}

uint64_t LocalTimeToFileTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second, int32_t millisecond)
{
    // The result counts units of 100 nanoseconds from 1601, hence the shift of the epoch and the
    // factor 10000 on milliseconds. 1970-01-01 at midnight is 134774 days or 11644473600 seconds,
    // which gives 116444736000000000. No time zone is applied, so the value stays in local time.
    const int64_t days = DaysFromCivil(year, month, day) + kDaysFrom1601To1970;
    const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return static_cast<uint64_t>((seconds * 1000 + millisecond) * 10000);
}

void GetDefaultSaveGameComment(BLWString& comment)
{
    // The comment is emptied first because the last branch may set nothing: a freeplay game with
    // no controller or an unlisted sub-mode ends with an empty comment.
    comment = BLWString();
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    const SessionHooks& hooks = GetSessionHooks();
    if (mission != nullptr && hooks.hasCampaignEntry && hooks.hasCampaignEntry(mission->GetMissionNumber()))
    {
        const BLWString key =
            hooks.campaignEntryName ? hooks.campaignEntryName(mission->GetMissionNumber()) : BLWString();
        comment = LookUp(key.GetText() != nullptr ? key.GetText() : u"");
        return;
    }
    if (game == nullptr || !game->IsFreeplay())
    {
        comment = BLWString(u"unknown mission");
        return;
    }
    // The sub-mode is the index into this table, so the order of the names must follow the
    // sub-mode numbers; 2 picks ID_STATIC_CAMPAIGN.
    static const char16_t* const kModeNames[] = {u"ID_FREEPLAY_NEVERENDING", u"ID_FREEPLAY_CHALLENGE",
                                                 u"ID_STATIC_CAMPAIGN", u"ID_FREEPLAY_NEVERENDING_MP",
                                                 u"ID_FREEPLAY_CHALLENGE_MP"};
    const EFreeplay* freeplay = EFreeplay::GetController();
    const int32_t subMode = freeplay != nullptr ? freeplay->GetSubMode() : -1;
    if (subMode >= 0 && subMode < static_cast<int32_t>(std::size(kModeNames)))
        comment = LookUp(kModeNames[subMode]);
}

bool SaveGame(const BLWString& path, const BLWString* comment)
{
    BLWString text;
    // Only a null pointer asks for the default text; an empty comment passed by the caller is kept
    // as empty.
    if (comment == nullptr)
    {
        ConsolePrintf("Serialize->GetDefaultSaveGameComment");
        GetDefaultSaveGameComment(text);
    }
    else
    {
        text = *comment;
    }

    ConsolePrintf("Serialize->Init SaveGameHeader");
    SaveGameHeader header;
    header.version = SaveGameHeader::kVersion;
    header.playSeconds = PlaySeconds();
    ConsolePrintf("Serialize->Computing CreationTime");
    const sys::LocalTime now = sys::GetLocalTime();
    header.creationTime =
        LocalTimeToFileTime(now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
    ConsolePrintf("Serialize->SettingComment");
    // One unit is held back for the closing zero, so a text of 300 units is cut to 255. FromBytes
    // forces the same last unit to zero.
    const int32_t units = std::min(text.Length(), SaveGameHeader::kCommentUnits - 1);
    for (int32_t i = 0; i < units; ++i)
        header.comment[static_cast<size_t>(i)] = text.GetText()[i];

    ConsolePrintf("Serialize->SaveScreenshotToBuffer");
    const SaveGameHooks& hooks = GetSaveGameHooks();
    if (hooks.captureThumbnail && hooks.captureThumbnail(header.thumbnail.data(), SaveGameHeader::kThumbWidth,
                                                         SaveGameHeader::kThumbHeight))
    {
        header.thumbWidth = SaveGameHeader::kThumbWidth;
        header.thumbHeight = SaveGameHeader::kThumbHeight;
        header.thumbBytesPerPixel = SaveGameHeader::kThumbBytesPerPixel;
    }
    else
    {
        // The hook draws straight into the header's buffer, so whatever a failed capture left
        // there is wiped before it reaches the file.
        std::fill(header.thumbnail.begin(), header.thumbnail.end(), 0);
    }

    // The notice comes after the capture, so this save's own notice is not in the thumbnail. From
    // here on each way out has to call closeNotice.
    if (hooks.showSaveNotice)
        hooks.showSaveNotice("ID_GAME_IS_SAVED");
    const auto closeNotice = [&hooks]
    {
        if (hooks.closeSaveNotice)
            hooks.closeSaveNotice();
    };
    const BLString narrowPath = path.ToNarrow();
    const char* shownPath = narrowPath.GetText() != nullptr ? narrowPath.GetText() : "";

    ConsolePrintf("Serialize->Opening file");
    EArchive archive;
    const std::vector<uint8_t> bytes = header.ToBytes();
    if (path.GetText() == nullptr || !archive.Create(path.GetText(), bytes.data(), SaveGameHeader::kSize, 1))
    {
        closeNotice();
        ConsolePrintf("Can't create file '%s'", shownPath);
        return false;
    }
    int32_t index = -1;
    int32_t subMode = -1;
    SaveGameIndices(index, subMode);
    EScene* scene = EScene::GetInstance();
    // The two integers must precede the scene in this order, since LoadGame reads them back that
    // way. The chain stops at the first failed write, and a missing scene counts as a failure too.
    const bool written = archive.WriteInt(index) > 0 && archive.WriteInt(subMode) > 0 && scene != nullptr &&
                         scene->SerializeTo(&archive);
    closeNotice();
    if (!written)
    {
        // the file that was there before stays
        archive.Discard();
        ConsolePrintf("Serialization to '%s' failed", shownPath);
        return false;
    }
    // A failed close also makes the save fail, even when the whole body was written.
    if (!archive.Close())
    {
        ConsolePrintf("Can't create file '%s'", shownPath);
        return false;
    }
    return true;
}

bool SaveGame(const BLString& path, const BLWString* comment)
{
    return SaveGame(BLWString(path.GetText() != nullptr ? path.GetText() : ""), comment);
}

bool ReadSaveGameHeader(const BLWString& path, SaveGameHeader& header)
{
    const char16_t* shownPath = path.GetText() != nullptr ? path.GetText() : u"";
    EArchive archive;
    HeaderBlock block;
    if (path.GetText() == nullptr || !archive.Open(path.GetText(), &block.data, &block.length, 0, false))
    {
        ConsolePrintf("Can't open file '%S'", shownPath);
        return false;
    }
    // The fields are read into a local header and moved out at the end, so the caller's header
    // changes only on success.
    SaveGameHeader read;
    if (!read.FromBytes(static_cast<const uint8_t*>(block.data), block.length))
    {
        ConsolePrintf("Invalid save game '%S'", shownPath);
        return false;
    }
    // The version has to match exactly here, whereas LoadGame also goes on with lower ones.
    if (read.version != SaveGameHeader::kVersion)
    {
        ConsolePrintf("Save game '%S': version %d not supported", shownPath, read.version);
        return false;
    }
    header = std::move(read);
    return true;
}

bool LoadGame(const BLWString& path)
{
    const char16_t* shownPath = path.GetText() != nullptr ? path.GetText() : u"";
    EArchive archive;
    HeaderBlock block;
    if (path.GetText() == nullptr || !archive.Open(path.GetText(), &block.data, &block.length, 0, true))
    {
        ConsolePrintf("Can't open file '%S'", shownPath);
        return false;
    }
    int32_t index = -1;
    int32_t subMode = -1;
    // The version is taken directly from the block and not through FromBytes, so the header's
    // length is not checked against kSize. A block too short to hold it counts as version 0.
    const int32_t version =
        block.data != nullptr && block.length >= 4
            ? static_cast<int32_t>(BLGetLE32(static_cast<const uint8_t*>(block.data) + kAtVersion))
            : 0;
    // Lower versions are taken to have no index and sub-mode before the scene; reading them anyway
    // would eat the first eight bytes of the body. The values feed only the loading screen, which
    // gets -1 and -1 in that case.
    if (version >= SaveGameHeader::kVersion)
    {
        archive.ReadInt(&index);
        archive.ReadInt(&subMode);
    }

    SessionHooks& hooks = GetSessionHooks();
    if (hooks.openLoadingScreen)
        hooks.openLoadingScreen(index, subMode);
    if (hooks.setLoadingText)
        hooks.setLoadingText("ID_GAME_IS_LOADING");
    // The running session ends before the scene is read, so a load that fails after this point
    // cannot return to the old game.
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->EndSession();
    block.Release();

    EScene* scene = EScene::GetInstance();
    if (scene != nullptr && scene->SerializeFrom(&archive))
    {
        if (hooks.setLoadingFinished)
            hooks.setLoadingFinished();
        return true;
    }
    ConsolePrintf("Serialization failed");
    if (hooks.closeLoadingScreen)
        hooks.closeLoadingScreen();
    // no half-read world stays behind: the game is left as a player leaves it
    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        // With a game present, leaving it does the cleanup; the other branch clears the scene and
        // the particles by hand because there is no game to do so.
        game->LeaveGame(false);
    }
    else
    {
        if (scene != nullptr)
            scene->Clear();
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->DestroyAll();
    }
    return false;
}

bool LoadGame(const BLString& path)
{
    return LoadGame(BLWString(path.GetText() != nullptr ? path.GetText() : ""));
}
