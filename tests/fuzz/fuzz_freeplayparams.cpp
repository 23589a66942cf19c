// The freeplay parameter files as the controller reads them. The first byte
// picks the file (its value modulo 3): the base file
// "mod:Specs/freeplayparameters.xml" read with defaults, the first map's
// override file "mod:Specs/fp_params_map1.xml" read over it in the campaign
// (its "Missions" section for the campaign's next mission), and the map's
// vehicle-limit file. The rest is the file. Whatever it holds, the ring of
// recent incidents keeps a sane capacity, the climate's transitions lead to
// states of the climate, the mission's start time is a time of day and the
// time zones are in order of their start; the base file goes again afterwards.

#include "FuzzSupport.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/freeplay/EWeatherStateMachine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

constexpr int kReaders = 3;

constexpr const char* kBase = "<freeplayparameters><events><EFPA><Enabled value=\"1\"/></EFPA></events>"
                              "<climate><weather name=\"Calm\"/></climate></freeplayparameters>";
constexpr const char* kCampaign = "<campaign><mission index=\"1\" order=\"0\" hasCampaign=\"1\"/></campaign>";

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void PutData(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path(vxfuzz::Root() + "/game/data/" + name);
    std::filesystem::create_directories(path.parent_path());
    vxfuzz::PutFile(name, data, size);
}

void PutText(const std::string& name, const char* text)
{
    PutData(name, reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text));
}

class Incident : public EFreeplayEvent
{
public:
    explicit Incident(const char16_t* name) : EFreeplayEvent(BLWString(name)) {}
};

void Check(EFreeplay& freeplay)
{
    const int32_t ring = freeplay.GetRecentEvents().GetMaxSize();
    if (ring < 1 || ring > 1024)
        Fail("the ring of recent incidents has a capacity out of bounds");
    const FreeplayMission& mission = freeplay.GetMission();
    if (mission.mStartHour < 0 || mission.mStartHour > 23 || mission.mStartMinute < 0 ||
        mission.mStartMinute > 59)
        Fail("the mission's start time is no time of day");
    const FreeplayParameters& p = freeplay.GetParameters();
    if (p.mStartHour < 0 || p.mStartHour > 23 || p.mStartMinute < 0 || p.mStartMinute > 59)
        Fail("the start time is no time of day");
    const auto& zones = freeplay.GetTimeZones();
    for (size_t i = 1; i < zones.size(); ++i)
    {
        if (zones[i].mStartHour * 60 + zones[i].mStartMinute <
            zones[i - 1].mStartHour * 60 + zones[i - 1].mStartMinute)
            Fail("the time zones are not sorted");
    }
    const EWeatherStateList& states = EWeatherStateMachine::GetInstance()->GetStates();
    for (int32_t i = 0; i < states.GetCount(); ++i)
    {
        for (const EWeatherTransition& transition : states.GetState(i)->mTransitions)
        {
            bool found = false;
            for (int32_t j = 0; j < states.GetCount(); ++j)
                found = found || transition.mState == states.GetState(j);
            if (!found)
                Fail("a weather transition leads out of the climate");
        }
    }
    if (states.GetCount() == 0 && states.GetInitialState() != nullptr)
        Fail("an empty climate with an initial state");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    if (size == 0)
        return 0;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    if (EWeatherStateMachine::GetInstance() == nullptr)
        EWeatherStateMachine::Create();
    PutText("Specs/campaign.xml", kCampaign);
    ECampaignProgress* progress = ECampaignProgress::Create();
    progress->LoadCampaign();
    PutText("Specs/freeplayparameters.xml", kBase);
    std::filesystem::remove(vxfuzz::Root() + "/game/data/Specs/fp_params_map1.xml");
    std::filesystem::remove(vxfuzz::Root() + "/game/data/Specs/freeplaybase_map1.xml");
    {
        auto freeplay = std::make_unique<EFreeplay>();
        freeplay->AddEvent(std::make_unique<Incident>(u"EFPA"));
        freeplay->AddEvent(std::make_unique<Incident>(u"EFPB"));
        switch (data[0] % kReaders)
        {
        case 0:
            PutData("Specs/freeplayparameters.xml", rest, restSize);
            freeplay->LoadParameters(true);
            break;
        case 1:
            freeplay->SetSubMode(EFreeplay::kMissions);
            PutData("Specs/fp_params_map1.xml", rest, restSize);
            freeplay->LoadParameterFiles(BLWString(u"4100_fp1.k7m"), 1);
            break;
        default:
            PutData("Specs/freeplaybase_map1.xml", rest, restSize);
            freeplay->LoadParameterFiles(BLWString(u"4100_fp1.k7m"), 1);
            for (const auto& [name, count] : freeplay->GetVehicleLimits())
            {
                if (freeplay->GetVehicleLimit(name) != count)
                    Fail("a vehicle limit is not the first of its name");
            }
            break;
        }
        Check(*freeplay);
        // the base file again: every default back, the climate of the base
        PutText("Specs/freeplayparameters.xml", kBase);
        freeplay->LoadParameters(true);
        Check(*freeplay);
        if (EWeatherStateMachine::GetInstance()->GetStates().GetCount() != 1)
            Fail("the base file's climate did not replace the input's");
    }
    ECampaignProgress::Destroy();
    return 0;
}
