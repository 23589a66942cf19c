// The seeds of the freeplay parameter files: the sample base file, the
// sample map file with its campaign missions, a vehicle-limit file, and
// each of them cut short.

#include "SeedWriter.h"

#include <cstdint>
#include <string>
#include <utility>

namespace seeds
{

void FreeplayParameterSeeds()
{
    // The number of each entry is both the reader's selector byte and the index into stems, so the
    // two lists must keep the same order: 1 gives "1-map1". The vehicle text names one prototype
    // twice in different case and ends with a vehicle that has no prototype.
    const std::pair<uint8_t, std::string> files[] = {
        {0, RepoBytes("data/data/specs/freeplayparameters.xml")},
        {1, RepoBytes("data/data/specs/fp_params_map1.xml")},
        {2, "<freeplaybase><vehicle prototype=\"mod:Prototypes/Vehicles/ladder.k7p\" count=\"2\"/>"
            "<vehicle prototype=\"MOD:Prototypes/Vehicles/LADDER.k7p\" count=\"5\"/><vehicle count=\"1\"/>"
            "</freeplaybase>"},
    };
    const char* const stems[] = {"base", "map1", "vehicles"};
    for (const auto& [reader, bytes] : files)
    {
        const std::string stem = std::to_string(reader) + "-" + stems[reader];
        Seed("freeplayparams", stem, Selected(reader, bytes));
        // Half rounds down, so 101 bytes leave the first 50 and the XML stops without its closing
        // tags.
        Seed("freeplayparams", stem + "-cut", Selected(reader, bytes.substr(0, bytes.size() / 2)));
    }
    // The initial state "b" matches a weather name only when case is ignored, and "zz" matches
    // none.
    Seed("freeplayparams", "0-broken-climate",
         Selected(0, "<f><climate initial=\"b\"><weather name=\"a\"><transition state=\"b\"/></weather>"
                     "<weather name=\"B\"><transition state=\"zz\"/></weather></climate>"
                     "<MinEventRepeatDistance value=\"2000000000\"/></f>"));
    // Out-of-range times, a negative event number, "nan" and a task without a type.
    Seed("freeplayparams", "1-missions",
         Selected(1, "<f><Missions><Mission index=\"1\"><StartTime hour=\"-99\" minute=\"9999\"/>"
                     "<Quest><Task Type=\"3\"><Event id=\"EFPA\" number=\"-1\"/></Task><Task/></Quest>"
                     "<events><EFPA><Worth value=\"nan\"/></EFPA></events></Mission></Missions></f>"));
}

} // namespace seeds
