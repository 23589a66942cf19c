// The sound and video events on the wire: every field written and read back,
// urls widened again on receipt, and the defaults of a fresh event.

#include "game/events/MPSoundEvents.h"
#include "game/events/MPEventHooks.h"
#include "game/events/MPEventStream.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

// The string table and the event hooks are shared by the whole process, so the fixture empties the
// table before a test and puts both back afterwards.
class MPSoundEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetInstallBitStreamFactory();
        EArchiveStringTable::Create()->Clear();
    }
    void TearDown() override
    {
        // The hooks come back by reference, and the last test stores a lambda there that captures
        // its local vector by reference. Assigning a fresh set drops that lambda before another
        // test can call it.
        GetMPEventHooks() = MPEventHooks();
        EArchiveStringTable::Destroy();
    }

    // The event through the wire into a fresh one, each side with a table
    // of its own.
    template <typename T>
    static std::unique_ptr<T> RoundTrip(T& out)
    {
        // Emptied here and again before reading: the reader must find the strings in the stream
        // itself and cannot resolve them through entries the writer left in the shared table.
        EArchiveStringTable::GetInstance()->Clear();
        EMemoryArchive written;
        EXPECT_TRUE(out.Write(&written)) << out.GetName();
        EArchiveStringTable::GetInstance()->Clear();
        EMemoryArchive reader(*written.GetStream());
        std::unique_ptr<MPEvent> in(CreateMPEvent(out.GetWireId()));
        EXPECT_TRUE(in != nullptr && in->Read(&reader)) << out.GetName();
        int32_t rest = 0;
        // The event has to consume exactly what was written. A positive result here would mean
        // that Read took fewer bits than Write put in.
        EXPECT_LE(reader.ReadInt(&rest), 0) << out.GetName() << ": bits left over";
        // The cast is not checked at run time; it rests on the event having been created from the
        // wire id of a T. The release hands ownership on to the returned pointer.
        return std::unique_ptr<T>(static_cast<T*>(in.release()));
    }
};

TEST_F(MPSoundEventsTest, EveryFieldTravelsAndUrlsComeBackWide)
{
    EXPECT_EQ(MPPlaySample2dEvent().mHandle, -1);
    EXPECT_EQ(MPPlaySample3dEvent().mPosition.w, 1.0f);
    EXPECT_EQ(MPStopSampleEvent().mHandle, -1);

    const BLWString wide(u"mod:Audio/FX/sp\u00e4t.wav");
    MPPlaySample2dEvent twoD(wide, true, 42);
    const auto twoDIn = RoundTrip(twoD);
    EXPECT_TRUE(twoDIn->mUrl == wide);
    EXPECT_TRUE(twoDIn->mLoop);
    EXPECT_EQ(twoDIn->mHandle, 42);

    MPPlaySample3dEvent threeD(BLWString(u"mod:a.wav"), kit::Vector(1.5f, -2.0f, 3.0f), true, 44);
    const auto threeDIn = RoundTrip(threeD);
    EXPECT_EQ(threeDIn->mPosition.x, 1.5f);
    EXPECT_EQ(threeDIn->mPosition.y, -2.0f);
    EXPECT_EQ(threeDIn->mPosition.z, 3.0f);
    EXPECT_TRUE(threeDIn->mLoop);
    EXPECT_EQ(threeDIn->mHandle, 44);

    MPPlaySample3dByRefEvent replay(46, kit::Vector(7.0f, 8.0f, 9.0f), true);
    const auto replayIn = RoundTrip(replay);
    EXPECT_EQ(replayIn->mHandle, 46);
    EXPECT_EQ(replayIn->mPosition.z, 9.0f);
    EXPECT_TRUE(replayIn->mLoop);

    MPPlaySample3dAndReplaceEvent replace(BLWString(u"mod:start.wav"), BLWString(u"mod:run.wav"),
                                          kit::Vector(4.0f, 5.0f, 6.0f), 48);
    const auto replaceIn = RoundTrip(replace);
    EXPECT_TRUE(replaceIn->mUrl == BLWString(u"mod:start.wav"));
    EXPECT_TRUE(replaceIn->mFollowUrl == BLWString(u"mod:run.wav"));
    EXPECT_EQ(replaceIn->mPosition.y, 5.0f);
    EXPECT_EQ(replaceIn->mHandle, 48);

    MPStopSampleEvent stop(50);
    EXPECT_EQ(RoundTrip(stop)->mHandle, 50);

    MPPlaySupervisorVideo video(BLWString(u"lang:Video/supervisor_03.ogv"), BLWString(u"lang:Audio/s03.wav"));
    const auto videoIn = RoundTrip(video);
    EXPECT_TRUE(videoIn->mVideo == BLWString(u"lang:Video/supervisor_03.ogv"));
    EXPECT_TRUE(videoIn->mVoice == BLWString(u"lang:Audio/s03.wav"));
}

TEST_F(MPSoundEventsTest, TheSupervisorVideoShowsOnlyNamesOfTheGamesData)
{
    std::vector<std::string> shown;
    GetMPEventHooks().showSupervisorVideo = [&](const BLWString& video, const BLWString& voice)
    { shown.push_back(std::string(video.ToNarrow().GetText()) + "|" + voice.ToNarrow().GetText()); };
    // The events are executed directly, without the wire, so only the check on the names decides
    // what reaches the hook.
    MPPlaySupervisorVideo(BLWString(u"lang:Video/a.ogv"), BLWString(u"lang:Audio/a.wav")).Execute();
    MPPlaySupervisorVideo(BLWString(u"/etc/a.ogv"), BLWString(u"lang:Audio/a.wav")).Execute();
    MPPlaySupervisorVideo(BLWString(u"local:/a.ogv"), BLWString(u"save:a.wav")).Execute();
    // Three events give two calls. In the second event only the video is refused, so it arrives as
    // an empty name while the voice still plays its part: "|lang:Audio/a.wav". In the third both
    // names are refused and the hook is not called at all.
    EXPECT_EQ(shown, (std::vector<std::string>{"lang:Video/a.ogv|lang:Audio/a.wav", "|lang:Audio/a.wav"}));
}

} // namespace
