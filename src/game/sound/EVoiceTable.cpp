/*
 * Turns a request for a voice into one sound: the group name is looked up in a table read from
 * XML, a sample of it is drawn, and the speaker's folders are tried from the highest variant down
 * to 0. Load fills both tables with the same code, the element name telling commands from screams.
 * Both play methods first go through Note, which starts a fresh record that a successful play
 * completes with file and handle. They limit repeats differently: commands by engine time for each
 * group, screams by one shared game tick.
 */
#include "game/sound/EVoiceTable.h"

#include "game/controller/Game.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLXmlDocument.h"
#include "platform/kit/KitTimer.h"

ConsoleVar k7_voiceenabled("k7_voiceenabled", false, 0);

namespace
{

// An attribute as the "%s" format gives it: a missing one reads as the
// formatter's text for a null string.
BLWString VoiceAttributeText(const BLXmlElement* element, const char* name)
{
    return BLWString::Formatted(u"%s", element->Attribute(name));
}

bool VoiceFileExists(const BLWString& url)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    return files != nullptr && files->Exists(url, true);
}

} // namespace

bool EVoiceTable::Table::Load(const BLWString& url, const char* groupElement)
{
    // Clearing comes before parsing, so a file that fails to load leaves no old groups behind.
    // Pointers handed out by FindGroup die here.
    Clear();
    BLXmlDocument document(url.GetText());
    const BLXmlElement* root = document.LoadFile() ? document.RootElement() : nullptr;
    if (root == nullptr)
        return false;
    for (const BLXmlElement* element = root->FirstChildElement(groupElement); element != nullptr;
         element = element->NextSiblingElement(groupElement))
    {
        auto group = std::make_unique<EVoiceGroup>();
        group->mName = VoiceAttributeText(element, "name");
        for (const BLXmlElement* sample = element->FirstChildElement("sample"); sample != nullptr;
             sample = sample->NextSiblingElement("sample"))
            group->mSamples.push_back(VoiceAttributeText(sample, "file"));
        bool replaced = false;
        for (auto& existing : mGroups)
        {
            if (existing->mName.EqualsNoCase(group->mName))
            {
                // The earlier group keeps its place and spelling and only its list changes: "shot"
                // with a and b, then "SHOT" with c, leaves "shot" with c alone.
                existing->mSamples = std::move(group->mSamples);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            mGroups.push_back(std::move(group));
    }
    return true;
}

const EVoiceGroup* EVoiceTable::Table::FindGroup(const BLWString& name) const
{
    for (const auto& group : mGroups)
    {
        if (group->mName.EqualsNoCase(name))
            return group.get();
    }
    return nullptr;
}

bool EVoiceTable::LoadCommands(const BLWString& url)
{
    mLastPlayed.clear();
    return mCommands.Load(url, "command");
}

bool EVoiceTable::LoadScreams(const BLWString& url)
{
    return mScreams.Load(url, "reason");
}

void EVoiceTable::Clear()
{
    mCommands.Clear();
    mScreams.Clear();
    mLastPlayed.clear();
}

BLWString EVoiceTable::VoiceUrl(const BLString& speaker, int32_t variant, const BLWString& sample)
{
    return BLWString::Formatted(u"mod:/Audio/fx/voices/%S/%i/%s", speaker.GetText(), variant,
                                sample.GetText());
}

void EVoiceTable::Note(const char* group, const BLString& speaker, int32_t variant,
                       const kit::Vector& position)
{
    // Counted before any check, so requests that stay silent are included.
    ++mRequests;
    // A fresh record drops the file and handle of the request before, so these stay empty and 0
    // unless this one plays.
    mLast = Request();
    mLast.mGroup = BLString(group != nullptr ? group : "");
    mLast.mSpeaker = speaker;
    mLast.mVariant = variant;
    mLast.mPosition = position;
}

void EVoiceTable::PlayVoice2D(const char* group, const BLString& speaker, int32_t highestVariant,
                              const kit::Vector& position)
{
    Note(group, speaker, highestVariant, position);
    const EVoiceGroup* found = mCommands.FindGroup(BLWString(group != nullptr ? group : ""));
    if (found == nullptr)
        return;
    // the time counts from the request, whether a file is found or not
    const double now = kit::GetTimer().GetTime();
    // The key is the table's spelling, so requests that differ only in case share one time. After
    // an accepted request at 10.0, one at 13.9 is refused and leaves the time alone; one at 14.0
    // passes.
    auto last = mLastPlayed.find(found->mName);
    if (last != mLastPlayed.end() && now - last->second < kRepeatSeconds)
        return;
    mLastPlayed[found->mName] = now;
    // a group without samples has nothing to pick from
    if (found->mSamples.empty())
        return;
    // The cast makes the index unsigned and the remainder keeps it below the count: a draw of 7
    // among 3 samples gives index 1.
    const BLWString& sample = found->mSamples[static_cast<size_t>(BLRand()) % found->mSamples.size()];
    EGameSound* sounds = EGameSound::GetInstance();
    for (int32_t variant = highestVariant; variant >= 0; --variant)
    {
        const BLWString url = VoiceUrl(speaker, variant, sample);
        if (!VoiceFileExists(url))
            continue;
        const int32_t handle = sounds != nullptr ? sounds->PlaySample2DLocal(url, false) : 0;
        if (handle != 0)
        {
            mLast.mFile = url;
            mLast.mHandle = handle;
            return;
        }
    }
}

int32_t EVoiceTable::PlayVoice3D(const char* group, const BLString& speaker, int32_t highestVariant,
                                 const kit::Vector& position)
{
    Note(group, speaker, highestVariant, position);
    const QOR::Game* game = QOR::Game::GetInstance();
    const int32_t tick = game != nullptr ? game->GetTick() : 0;
    if (tick == mLastVoiceTick)
        return 0;
    const EVoiceGroup* found = mScreams.FindGroup(BLWString(group != nullptr ? group : ""));
    if (found == nullptr || highestVariant < 0 || found->mSamples.empty())
        return 0;
    const BLWString& sample = found->mSamples[static_cast<size_t>(BLRand()) % found->mSamples.size()];
    EGameSound* sounds = EGameSound::GetInstance();
    if (sounds == nullptr)
        return 0;
    for (int32_t variant = highestVariant; variant >= 0; --variant)
    {
        const BLWString url = VoiceUrl(speaker, variant, sample);
        if (!VoiceFileExists(url))
            continue;
        const int32_t handle = sounds->PlaySample3D(url, position.x, position.y, position.z, false);
        if (handle != 0)
        {
            // Only a sound that started uses up the tick; a request that found no group or file
            // leaves it open for the next one. PlayVoice2D differs here, as it stores its time
            // before it looks for a file.
            mLastVoiceTick = tick;
            mLast.mFile = url;
            mLast.mHandle = handle;
            return handle;
        }
    }
    return 0;
}
