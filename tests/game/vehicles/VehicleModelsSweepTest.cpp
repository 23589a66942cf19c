// Every vehicle the sample data ships is drawn as what it is: none but the
// sample van itself borrows the van's model, the kinds that once shared a
// model (the boat transporter, the bridge-laying truck, the low loader; the
// fire service's rescue and reserve boats) have their own, every model a vehicle names is
// there and read by the kit, and the colour covering most of a service
// vehicle's surface is its service's own (a fire engine red, an ambulance
// white, the police green, the technical service blue), so that a player
// tells the units apart on screen.

#include "../scene/PrototypeTestFixture.h"
#include "game/scene/EVehiclePrototype.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A "mod:" path's file below data/data of the repository, its components
// found without regard to case as the program's file layer finds them.
std::optional<fs::path> RepoFile(std::string device)
{
    if (Lower(device.substr(0, 4)) != "mod:")
        return std::nullopt;
    std::replace(device.begin(), device.end(), '\\', '/');
    fs::path at = vxtest::SourceDir() / "data/data";
    for (const fs::path& part : fs::path(device.substr(4)))
    {
        std::optional<fs::path> next;
        if (fs::is_directory(at))
        {
            for (const auto& entry : fs::directory_iterator(at))
            {
                if (Lower(entry.path().filename().string()) == Lower(part.string()))
                    next = entry.path();
            }
        }
        if (!next)
            return std::nullopt;
        at = *next;
    }
    return at;
}

struct Rgb
{
    float r, g, b;
};

// The colour of the largest share of a model's surface.
Rgb DominantColour(const kit::Model& model)
{
    std::map<uint32_t, float> area;
    const std::vector<int32_t>& indices = model.GetIndices();
    for (int32_t t = 0; t < model.GetTriangleCount(); ++t)
    {
        kit::Vector a, b, c;
        if (!model.GetTriangle(t, a, b, c))
            continue;
        const kit::Vector u = b - a;
        const kit::Vector v = c - a;
        const kit::Vector n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        area[model.GetColors()[static_cast<size_t>(indices[static_cast<size_t>(3 * t)])]] += n.Length() / 2;
    }
    const auto most = std::max_element(area.begin(), area.end(),
                                       [](const auto& l, const auto& r) { return l.second < r.second; });
    const uint32_t colour = most == area.end() ? 0u : most->first;
    return {static_cast<float>(colour & 0xFFu) / 255.0f, static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
            static_cast<float>((colour >> 16) & 0xFFu) / 255.0f};
}

// A service by the first word of its vehicles' titles, and the colours its
// vehicles wear.
struct ServiceColours
{
    const char* prefix;
    const char* colours;
    std::function<bool(const Rgb&)> wears;
};
const ServiceColours kServices[] = {
    // red engines, the rescue boats orange
    {"Fire ", "red or orange", [](const Rgb& c) { return c.r > 0.6f && c.g < 0.5f && c.b < 0.2f; }},
    {"Ambulance ", "white",
     [](const Rgb& c) {
         return std::min({c.r, c.g, c.b}) > 0.85f;
     }},
    {"Police ", "green", [](const Rgb& c) { return c.g > c.r && c.g > c.b; }},
    // the technical blue, the construction machines yellow
    {"TEC ", "blue or yellow",
     [](const Rgb& c) { return (c.b > c.r && c.b > c.g) || (c.r > 0.8f && c.g > 0.7f && c.b < 0.2f); }},
};

// Vehicles of different kinds that once shared one model: each has its own.
const std::vector<std::vector<const char*>> kOwnModels = {
    {"fire/tfmb.k7p", "tec/fgrb.k7p", "tec/trl.k7p"},
    {"harbour/rescueboat.k7p", "harbour/reserveboat.k7p"},
};

class VehicleModelsSweepTest : public PrototypeTest
{
};

} // namespace

TEST_F(VehicleModelsSweepTest, EveryShippedVehicleIsDrawnAsItsOwnKindInItsServicesColours)
{
    const fs::path prototypes = vxtest::SourceDir() / "data/data/prototypes/vehicles";
    for (const auto& entry : fs::recursive_directory_iterator(prototypes))
    {
        if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".k7p")
            WriteData("Prototypes/Vehicles/" + fs::relative(entry.path(), prototypes).generic_string(),
                      vxtest::ReadFileBytes(entry.path()));
    }
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    int vehicles = 0;
    std::map<std::string, int> checkedByService;
    std::map<std::string, std::string> modelOf;
    for (const auto& entry : fs::recursive_directory_iterator(prototypes))
    {
        if (!entry.is_regular_file() || Lower(entry.path().extension().string()) != ".k7p")
            continue;
        const std::string relative = fs::relative(entry.path(), prototypes).generic_string();
        SCOPED_TRACE(relative);
        EPrototype* prototype = manager->GetPrototype(Mod("Prototypes/Vehicles/" + relative));
        ASSERT_NE(prototype, nullptr);
        if (prototype->GetType() != EPrototype::kTypeVehicle)
            continue;
        ++vehicles;
        const std::string model = U(prototype->mModelName);
        modelOf[relative] = Lower(model);
        if (relative != "samples/van.k7p")
        {
            EXPECT_FALSE(Lower(model).ends_with("/vehicles/van.model")) << model;
        }
        const std::optional<fs::path> file = RepoFile(model);
        ASSERT_TRUE(file.has_value()) << model;
        const std::string bytes = vxtest::ReadFileBytes(*file);
        kit::Model drawn;
        ASSERT_TRUE(drawn.LoadFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), model));
        ASSERT_EQ(drawn.GetColors().size(), static_cast<size_t>(drawn.GetNumOfVertices())) << model;
        const std::string title = U(prototype->GetName());
        for (const ServiceColours& service : kServices)
        {
            if (!title.starts_with(service.prefix))
                continue;
            const Rgb colour = DominantColour(drawn);
            EXPECT_TRUE(service.wears(colour)) << model << " is mostly " << colour.r << "," << colour.g << ","
                                               << colour.b << ", not " << service.colours;
            ++checkedByService[service.prefix];
        }
    }
    for (const std::vector<const char*>& kinds : kOwnModels)
        for (size_t i = 0; i < kinds.size(); ++i)
            for (size_t k = i + 1; k < kinds.size(); ++k)
            {
                ASSERT_TRUE(modelOf.count(kinds[i]) && modelOf.count(kinds[k]))
                    << kinds[i] << ", " << kinds[k];
                EXPECT_NE(modelOf[kinds[i]], modelOf[kinds[k]]) << kinds[i] << " and " << kinds[k];
            }
    EXPECT_GT(vehicles, 20);
    // every service has vehicles in the data to check
    EXPECT_EQ(checkedByService.size(), std::size(kServices));
}
