// Developer recordings: Game::PlayRecording reads the objects' starting
// state from "<name>.rec" and the replay steps then read each tick's
// positions from it and the action records from "<name>.reca", until the
// replay ends. The first byte picks the input's shape: bit 0 clear, the
// files are whole archive files; bit 0 set, they are bodies behind a
// well-formed recording header. The next two bytes (little-endian) give the
// length of the ".rec" part; the rest is the ".reca" part. The scene, the
// route finder, the particle manager, a local game and the object target's
// prototypes exist; after the input the replay ends, the scene is cleared
// as a map change clears it, and nothing of the input may be left in it.

#include "FuzzSupport.h"
#include "HeaderFiles.h"
#include "ObjectWorld.h"
#include "SceneChecks.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"

#include <string>

namespace
{

constexpr int kMaxSteps = 64;

void Put(const char* name, bool wrapped, const uint8_t* data, size_t size)
{
    if (!wrapped)
    {
        vxfuzz::PutFile(name, data, size);
        return;
    }
    const uint8_t first[4] = {1, 0, 0, 0};
    const std::string file = vxfuzz::ArchiveWithHeader(QOR::Game::kRecordingHeaderSize, first, 4, data, size);
    vxfuzz::PutFile(name, reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    vxfuzz::Start();
    vxfuzz::MakeObjectWorld();
    (void)EActionTypeRegistry::GetInstance();
    const bool wrapped = (data[0] & 1) != 0;
    size_t recBytes = static_cast<size_t>(data[1] | (data[2] << 8));
    data += 3;
    size -= 3;
    if (recBytes > size)
        recBytes = size;
    Put("fuzz.rec", wrapped, data, recBytes);
    Put("fuzz.reca", wrapped, data + recBytes, size - recBytes);
    QOR::Game* game = QOR::Game::GetInstance();
    if (game->PlayRecording(BLString("base:fuzz")))
    {
        for (int step = 0; step < kMaxSteps && game->IsReplaying(); ++step)
            game->ReplayStep();
    }
    // a recording that ends leaves its objects to the scene
    game->PlayRecording(BLString("base:missing"));
    EScene::GetInstance()->Clear();
    vxfuzz::CheckSceneEmpty();
    return 0;
}
