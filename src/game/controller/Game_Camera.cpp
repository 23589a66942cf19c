// Where the game puts the scene camera to look at a point.

#include "game/controller/Game.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLMath.h"

namespace QOR
{

void Game::ComputeCameraPose(const kit::Vector& point, const kit::Vector& rotation, float distance,
                             kit::Vector& outPosition, kit::Vector& outRotation) const
{
    const EScene* scene = EScene::GetInstance();
    const ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (distance == -1.0f)
        distance = camera != nullptr ? camera->GetViewDistance() : 0.0f;
    const kit::Vector forward = DirectionFromEuler(rotation);
    kit::Vector position = point - forward * distance;
    if (camera != nullptr && camera->GetMaxHeight() > camera->GetMinHeight())
    {
        if (position.z < camera->GetMinHeight())
            position.z = camera->GetMinHeight();
        if (position.z > camera->GetMaxHeight())
            position.z = camera->GetMaxHeight();
    }
    position.w = 1.0f;
    outPosition = position;
    outRotation = kit::Vector(rotation.x, rotation.y, rotation.z, 1.0f);
}

} // namespace QOR
