#pragma once
// The unit voice tables: a group name (an order's name, or a reason such as
// "shot") maps to a list of sample files, of which one is picked at random
// and played in the voice of the unit's speaker, trying the speaker's
// variant folders from a given number down until a file exists
// ("mod:/Audio/fx/voices/<speaker>/<variant>/<file>").
//
// Two tables: the command table ("mod:/Specs/audiocommands.xml", groups
// "command") acknowledges orders as local 2-D sounds, at most once per group
// every 4 seconds of the engine timer; the scream table
// ("mod:/Specs/audioscreams.xml", groups "reason") plays persons' cries as
// networked 3-D sounds, at most one per game tick. Both live in the one
// object that the game systems create; the game controller loads them when
// it starts and the modification switch loads them again. A group without
// samples plays nothing. No messages: a missing group, file or variant
// simply stays silent. Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Voice control on: units are acknowledged with radio calls.
extern ConsoleVar k7_voiceenabled;

struct EVoiceGroup
{
    BLWString mName;
    // in file order
    std::vector<BLWString> mSamples;
};

class EVoiceTable : public BLSingleton<EVoiceTable>
{
public:
    // One table: its groups by name, compared without regard to case.
    class Table
    {
    public:
        // Empties the table; false when the file does not load (the table
        // stays empty). A later group of a name replaces the earlier's list.
        bool Load(const BLWString& url, const char* groupElement);
        void Clear() { mGroups.clear(); }
        const EVoiceGroup* FindGroup(const BLWString& name) const;
        int32_t GetGroupCount() const { return static_cast<int32_t>(mGroups.size()); }

    private:
        std::vector<std::unique_ptr<EVoiceGroup>> mGroups;
    };

    // What was asked of the tables last, kept for the record.
    struct Request
    {
        BLString mGroup;
        BLString mSpeaker;
        int32_t mVariant = -1;
        kit::Vector mPosition;
        // the file that played and its handle; empty and 0 when none did
        BLWString mFile;
        int32_t mHandle = 0;
    };

    static constexpr double kRepeatSeconds = 4.0;

    EVoiceTable() = default;
    virtual ~EVoiceTable() = default;

    // Both clear their table first; the command table also forgets when its
    // groups last played.
    bool LoadCommands(const BLWString& url);
    bool LoadScreams(const BLWString& url);

    // A random sample of the command group in the speaker's voice, as a
    // local 2-D sound; the position is the unit's, kept for the record.
    void PlayVoice2D(const char* group, const BLString& speaker, int32_t highestVariant,
                     const kit::Vector& position);
    // A random sample of the scream group in the speaker's voice, as a
    // networked 3-D sound at the position; the sound's handle, or 0.
    int32_t PlayVoice3D(const char* group, const BLString& speaker, int32_t highestVariant,
                        const kit::Vector& position);

    const Table& GetCommands() const { return mCommands; }
    const Table& GetScreams() const { return mScreams; }
    void Clear();

    // The voice file of a speaker's variant.
    static BLWString VoiceUrl(const BLString& speaker, int32_t variant, const BLWString& sample);

    int32_t GetRequestCount() const { return mRequests; }
    const Request& GetLastRequest() const { return mLast; }

private:
    void Note(const char* group, const BLString& speaker, int32_t variant, const kit::Vector& position);

    Table mCommands;
    Table mScreams;
    // engine time of the last 2-D voice of each command group, by the
    // group's own name
    std::map<BLWString, double> mLastPlayed;
    // the game tick of the last 3-D voice
    int32_t mLastVoiceTick = 0;

    int32_t mRequests = 0;
    Request mLast;
};
