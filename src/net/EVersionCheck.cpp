/*
 * Runs a chain of HTTP queries as a state machine that Update advances by at most one state per
 * call. Even states from 2 to 8 wait for an answer, and the odd ones before them send the
 * question. Only the first question moves on to another endpoint when it fails; the later ones go
 * to the endpoint that answered it, and a failure there just skips the question. LoadList fills
 * the endpoint list at the start, and SaveList replaces it, in memory and on disk, from an answer.
 */
#include "net/EVersionCheck.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "net/GVerDaxLayer.h"

#include <cstdlib>
#include <string>
#include <vector>

// The built-in endpoints (host and path, no scheme), asked after those of
// the list file. A deployment sets them; empty, none is asked.
ConsoleVar version_check_endpoint1("version_check_endpoint1", "", ConsoleVar::kFlagPersistent);
ConsoleVar version_check_endpoint2("version_check_endpoint2", "", ConsoleVar::kFlagPersistent);
ConsoleVar version_check_endpoint3("version_check_endpoint3", "", ConsoleVar::kFlagPersistent);
ConsoleVar version_check_endpoint4("version_check_endpoint4", "", ConsoleVar::kFlagPersistent);

namespace
{

// The list file is a handful of short lines; anything longer is not one.
constexpr int32_t kMaxListFileBytes = 64 * 1024;

// Turns a null text into an empty string, since building a std::string from a null pointer is
// undefined.
std::string VersionText(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// A setting of the application's, read by name; 0 and "" without it.
int32_t ProgramInt(const char* name)
{
    const ConsoleVar* var = ConfigManager::GetInstance()->FindVar(name);
    return var != nullptr ? var->GetInt() : 0;
}

std::string ProgramText(const char* name)
{
    const ConsoleVar* var = ConfigManager::GetInstance()->FindVar(name);
    return var != nullptr ? VersionText(var->GetText()) : std::string();
}

// An entry that would add lines or words to a request is not kept.
bool IsCleanEntry(const std::string& entry)
{
    for (const char c : entry)
    {
        // Where char is signed, bytes from 128 up are negative and would count as below 32; the
        // cast keeps entries with such bytes.
        const auto unit = static_cast<unsigned char>(c);
        if (unit < 32 || unit == 127)
            return false;
    }
    return true;
}

GVerDaxLayer* Http()
{
    return GVerDaxLayer::GetInstance();
}

void SetList(BLArray<BLString>& list, const std::vector<std::string>& entries)
{
    list.Resize(0);
    list.Resize(static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        list[static_cast<int32_t>(i)] = BLString(entries[i].c_str());
}

} // namespace

int32_t EVersionCheck::Start()
{
    const int32_t before = mState;
    // Only a check that never started begins to run. After a noticed one the state merely returns
    // to finished, which makes HasUpdateRedirect report the kept address again without a new
    // query.
    if (mState == kNotStarted)
        mState = 0;
    else if (mState == kNoticed)
        mState = kFinished;
    return before;
}

void EVersionCheck::MarkNoticed()
{
    // Has no effect while the check is running or before it has started.
    if (mState == kFinished)
        mState = kNoticed;
}

BLString EVersionCheck::BuildUrl(const BLString& endpoint, const char* command)
{
    const std::string type = ProgramText("k7_ver_type");
    const BLString language = s_language.GetWideText().ToNarrow();
    std::string url = VersionText(endpoint);
    // With major 4, minor 100 and a type text of "beta" the version part reads "ver=4,100,b": only
    // the first letter of the type is sent. Without a type it ends in the comma, "ver=4,100,".
    url += "?guid={" + VersionText(s_appguid.GetText()) +
           "}&product=vantorix4100&esd=yes&lang=" + VersionText(language) +
           "&ver=" + std::to_string(ProgramInt("k7_ver_major")) + "," +
           std::to_string(ProgramInt("k7_ver_minor")) + ",";
    if (!type.empty())
        url += type[0];
    url += "&cmd=";
    url += command;
    return BLString(url.c_str());
}

bool EVersionCheck::Send(const char* command)
{
    if (mEndpoint.IsEmpty() || Http() == nullptr)
        return false;
    return Http()->MakeRequest(BuildUrl(mEndpoint, command));
}

BLString EVersionCheck::NextEndpoint()
{
    // One index serves both sources, so it restarts at 0 when the list is used up. mUseList is not
    // set again, so the list is walked once.
    if (mUseList && mEndpointIndex >= mEndpoints.GetSize())
    {
        mUseList = false;
        mEndpointIndex = 0;
    }
    if (!mUseList)
    {
        if (mEndpointIndex >= kBuiltInCount)
            return BLString();
        const ConsoleVar* builtIn[kBuiltInCount] = {&version_check_endpoint1, &version_check_endpoint2,
                                                    &version_check_endpoint3, &version_check_endpoint4};
        // The index moves on with the read, so each call gives a different endpoint and a failed
        // one is not asked twice from the same position.
        return builtIn[mEndpointIndex++]->GetText();
    }
    return mEndpoints[mEndpointIndex++];
}

void EVersionCheck::LoadList()
{
    mEndpoints.Resize(0);
    BLFileSystem* files = BLFileSystem::GetInstance();
    BLFile* file = files != nullptr ? files->Open(BLWString(kListFile), BLFM_READ, true, 0) : nullptr;
    if (file == nullptr)
        return;
    const int32_t size = file->GetSize();
    std::vector<uint8_t> bytes;
    // The size is checked before reading, so an oversized file is never loaded into memory. The
    // file is closed before the result is judged, which covers both outcomes.
    const bool read = size >= 0 && size <= kMaxListFileBytes && file->ReadExactly(size, bytes);
    files->Close(file);
    if (!read)
    {
        ConsolePrintf("?EVersionCheck: \"%s\" is not an endpoint list; ignored", kListFile);
        return;
    }
    SetList(mEndpoints, SplitListFile(bytes));
}

std::vector<std::string> EVersionCheck::SplitListFile(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> entries;
    if (bytes.empty())
        return entries;
    std::string piece;
    for (const uint8_t byte : bytes)
    {
        if (byte == '\n')
        {
            entries.push_back(piece);
            piece.clear();
        }
        else
            piece.push_back(static_cast<char>(byte));
    }
    // What follows the last line feed is an entry too: "a\nb" gives two entries and "a\nb\n" gives
    // three, the last one empty. A carriage return stays part of its entry.
    entries.push_back(piece);
    return entries;
}

std::vector<std::string> EVersionCheck::SplitListAnswer(const std::string& answer)
{
    std::vector<std::string> entries;
    std::string piece;
    for (size_t i = 0; i < answer.size(); ++i)
    {
        // "a b" gives "a" and "b", and two blanks in a row give an empty entry between them. A
        // blank at index 0 becomes part of the first entry, so " a b" gives " a" and "b".
        if (answer[i] == ' ' && i > 0)
        {
            entries.push_back(piece);
            piece.clear();
        }
        else
            piece.push_back(answer[i]);
    }
    entries.push_back(piece);
    std::vector<std::string> kept;
    for (const std::string& entry : entries)
    {
        if (IsCleanEntry(entry))
            kept.push_back(entry);
    }
    return kept;
}

void EVersionCheck::SaveList(const BLString& answer)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    BLFile* file = files != nullptr ? files->Open(BLWString(kListFile), BLFM_WRITE, true, 0) : nullptr;
    // Without a writable file the list in memory stays as it was too.
    if (file == nullptr)
        return;
    const std::vector<std::string> kept = SplitListAnswer(VersionText(answer));
    // Replacing the list does not disturb the search for an endpoint: it ended when the first
    // question was answered.
    SetList(mEndpoints, kept);
    for (const std::string& entry : kept)
        file->WriteText((entry + "\n").c_str());
    files->Close(file);
}

void EVersionCheck::Update()
{
    if (mState < 0)
        return;
    GVerDaxLayer* http = Http();
    // The client is moved on first, so an answer that completes in this call is handled in the
    // same frame.
    if (http != nullptr)
        http->Update();
    // Having no client counts as waiting. The answer states leave early in that case, which is
    // what makes their use of http without a null check valid.
    const bool waiting = http == nullptr || !http->IsDone();
    switch (mState)
    {
    case 0:
        LoadList();
        mState = 1;
        break;
    case 1:
        mEndpoint = NextEndpoint();
        if (mEndpoint.IsEmpty())
            mState = kFinished;
        else if (Send("recentversion"))
            mState = 2;
        break;
    case 2:
        if (waiting)
            break;
        if (http->IsAcknowledged())
        {
            mVersionReply = http->GetReplyText();
            const std::string reply = VersionText(mVersionReply);
            // A reply of "4,101" gives major 4 and minor 101, which is newer than an own version
            // 4,100. Without a comma the minor is 0, and text that does not start with a number
            // reads as 0.
            const int major = std::atoi(reply.c_str());
            const size_t comma = reply.find(',');
            const int minor = comma != std::string::npos ? std::atoi(reply.c_str() + comma + 1) : 0;
            const int ownMajor = ProgramInt("k7_ver_major");
            const int ownMinor = ProgramInt("k7_ver_minor");
            // The minor numbers matter only when the majors are equal: own 5,0 is not older than
            // 4,200.
            mNewerVersion = ownMajor < major || (ownMajor == major && ownMinor < minor);
            mState = 3;
        }
        else
            mState = 1;
        break;
    case 3:
        // A request that cannot start skips its answer state, so the remaining questions are still
        // asked.
        mState = Send("verdaxlist") ? 4 : 5;
        break;
    case 4:
        if (waiting)
            break;
        // The step to state 5 does not depend on the answer; without one the old list is kept.
        if (http->IsAcknowledged())
            SaveList(http->GetReplyText());
        mState = 5;
        break;
    case 5:
        mState = Send("matchmakingserver") ? 6 : 7;
        break;
    case 6:
        if (waiting)
            break;
        if (http->IsAcknowledged())
            mMatchmakingServer = http->GetReplyText();
        mState = 7;
        break;
    case 7:
        // mNewerVersion was settled in state 2; without a newer version the redirect address stays
        // empty.
        if (!mNewerVersion)
            mState = kFinished;
        else
            mState = Send("recentredirect") ? 8 : kFinished;
        break;
    case 8:
        if (waiting)
            break;
        if (http->IsAcknowledged())
        {
            const std::string url = VersionText(http->GetReplyText());
            mRedirectUrl = BLString((url.rfind("http://", 0) == 0 ? url : "http://" + url).c_str());
        }
        mState = kFinished;
        break;
    default:
        break;
    }
}
