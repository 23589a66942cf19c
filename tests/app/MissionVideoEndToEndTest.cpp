// The real program, driven only through the kit's mouse and keys: a
// campaign mission whose entry names a video plays it full screen before
// its loading page, and the Space key skips it. The campaign menu's
// "Continue campaign" starts mission 3, whose entry in the program's copy of
// the campaign names a two-minute clip of four colour bands written by the
// video tool; the run has far fewer frames than the clip, so only the skip
// lets the mission's map load while frames are left to take screenshots. Screenshot keys pressed while the
// clip plays are taken by the frames the player draws itself: those shots show the bands over the whole
// screen. Without a usable EGL driver the same keys run on the headless backend without the pictures.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "VideoClipWriter.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kOpened = "?UIStaticVideo::StartVideo(): successfully opened video file '";
constexpr const char* kStopped = "UIStaticVideo: Playback stopped; ";
constexpr const char* kMapLoad = "Loading Map 'mod:/Maps/samples/mission03.k7m'";

// Missions 1 and 2 played: mission 3 is the one "Continue campaign" loads.
void WriteProgress(const apptest::ProgramFolder& folder)
{
    fs::create_directories(folder.UserFolder());
    std::ofstream(folder.UserFolder() / "campaignprogress.xml")
        << "<?xml version=\"1.0\"?>\n<progress><missions>"
           "<mission index=\"1\" score=\"100\" efficiency=\"50.000000\" missionmedal=\"1\" "
           "questSolved=\"0\"/>"
           "<mission index=\"2\" score=\"100\" efficiency=\"87.500000\" missionmedal=\"3\" "
           "questSolved=\"0\"/>"
           "</missions></progress>\n";
}

// The program's copy of the campaign gives mission 3 the video; false when
// its entry is not found.
bool GiveMissionThreeAVideo(const apptest::ProgramFolder& folder)
{
    const fs::path campaign = folder.DataFolder() / "specs/campaign.xml";
    std::string text = vxtest::ReadFileBytes(campaign);
    const std::string entry = "<mission name=\"MISSION03\" index=\"3\"";
    const size_t at = text.find(entry);
    if (at == std::string::npos)
        return false;
    text.insert(at + entry.size(), " video=\"base:../media/video/m03_720p.ogg\"");
    fs::remove(campaign);
    std::ofstream(campaign, std::ios::binary) << text;
    return true;
}

// The program's media folder: the stage's clips and the mission's own, one
// per machine variant.
bool MakeMedia(const apptest::ProgramFolder& folder)
{
    const fs::path media = folder.DataFolder().parent_path() / "media";
    fs::remove(media);
    fs::copy(vxtest::StageDir() / "media", media, fs::copy_options::recursive);
    videoclip::ClipSpec spec;
    spec.mBands = true;
    spec.mFrames = 25 * 120;
    spec.mAudioSeconds = 120.0f;
    spec.mFrameWidth = 256;
    spec.mFrameHeight = 144;
    const fs::path clip = media / "video/m03_480p.ogg";
    if (!videoclip::WriteClip(clip.string(), spec))
        return false;
    std::error_code error;
    fs::copy_file(clip, media / "video/m03_720p.ogg", error);
    return !error;
}

// The first line at or after `from` that begins with `start`; the log's
// size when none does.
size_t Find(const std::vector<std::string>& log, const std::string& start, size_t from)
{
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].rfind(start, 0) == 0)
            return i;
    return log.size();
}

// The clip's four bands where the 16:9 picture fills the 1024 x 768 screen
// (1024 x 576 from y = 96, bands of 256).
bool ShowsTheBands(const apptest::Picture& shot)
{
    for (int band = 0; band < 4; ++band)
        for (int y : {200, 384, 570})
        {
            const uint8_t* p = shot.At(128 + band * 256, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - videoclip::kBandColours[band][c]) > 40)
                    return false;
        }
    return true;
}

} // namespace

TEST(MissionVideoEndToEnd, ACampaignMissionsVideoPlaysFullScreenUntilSpaceSkipsIt)
{
    // the campaign pair, then "Continue campaign" of the campaign menu (as
    // the loading page's run clicks them); screenshots while the clip
    // would play, then Space a few times: the first one the player sees
    // skips the clip
    std::string script = std::string(apptest::kSkipStartupVideos) +
                         ",60:Move=422;152,80:MouseLeft,81:Move=423;152,"
                         "250:Move=250;150,270:MouseLeft,271:Move=251;150";
    for (int frame = 300; frame <= 400; frame += 10)
        script += "," + std::to_string(frame) + ":PrintScreen";
    for (int frame = 410; frame <= 440; frame += 15)
        script += "," + std::to_string(frame) + ":Space";
    // and some after: frames drawn once the mission's load has begun
    for (int frame = 470; frame <= 490; frame += 10)
        script += "," + std::to_string(frame) + ":PrintScreen";

    bool pictures = true;
    for (const char* backend : {"offscreen", "headless"})
    {
        apptest::ProgramFolder folder(std::string("mvideo") + backend, true);
        folder.env["VX_KIT_BACKEND"] = backend;
        folder.env["VX_KIT_DESKTOP"] = "1024x768";
        WriteProgress(folder);
        ASSERT_TRUE(GiveMissionThreeAVideo(folder));
        ASSERT_TRUE(MakeMedia(folder));

        const int status = folder.Finish(folder.Start(500, script));
        const std::string errors = vxtest::ReadFileBytes(folder.Errors());
        if (pictures && status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        {
            vxtest::NoteWithoutOffscreen(errors);
            pictures = false;
            continue;
        }
        ASSERT_EQ(status, 0) << errors;

        // the clip opened after the campaign's start, stopped by the skip,
        // and the mission's map loaded after it
        const std::vector<std::string> log = folder.LogLines();
        size_t opened = log.size();
        for (size_t at = Find(log, kOpened, 0); at < log.size(); at = Find(log, kOpened, at + 1))
            if (log[at].find("/media/video/m03_") != std::string::npos)
            {
                opened = at;
                break;
            }
        ASSERT_LT(opened, log.size()) << "mission 3's video was not played";
        const size_t stopped = Find(log, kStopped, opened);
        ASSERT_LT(stopped, log.size()) << "the video did not stop";
        const size_t load = Find(log, kMapLoad, stopped);
        EXPECT_LT(load, log.size()) << "mission 3's map was not loaded after its video";
        EXPECT_EQ(Find(log, kMapLoad, 0), load) << "the map loaded before the video ended";
        if (!pictures)
            return;

        // the shots taken while the clip played show its bands
        int banded = 0;
        int during = 0;
        const std::string mark = "Screenshot written to ";
        for (size_t i = opened; i < stopped; ++i)
        {
            if (log[i].rfind(mark, 0) != 0)
                continue;
            ++during;
            apptest::Picture shot;
            if (apptest::DecodeJpeg(vxtest::ReadFileBytes(log[i].substr(mark.size())), shot) &&
                shot.width == 1024 && shot.height == 768 && ShowsTheBands(shot))
                ++banded;
        }
        ASSERT_GT(during, 0) << "no screenshot while the video played";
        EXPECT_GT(banded, 0) << during << " shots while the video played";
        // the program's own frames went on after the load: the clip did not
        // run into the end of the run
        EXPECT_LT(Find(log, mark, load), log.size()) << "no frame after the mission's load";
        return;
    }
}
