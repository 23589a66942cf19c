// The scene of the volume grid tests (see the header).

#include "VolumeGridTestScene.h"

#include "../SceneTestFixture.h"

namespace volumegridtest
{

// GoogleTest's runner never drives this object, so the empty TestBody makes Impl a concrete class
// and Start and Stop run SetUp and TearDown by hand, once each over the holder's life.
struct SceneHolder::Impl : SceneTest
{
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    static void Editor() { EnterEditor(); }
};

SceneHolder::SceneHolder() : mImpl(std::make_unique<Impl>())
{
    mImpl->Start();
}

SceneHolder::~SceneHolder()
{
    mImpl->Stop();
}

float SceneHolder::GroundHeightAt(const kit::Vector& point) const
{
    return EScene::GetInstance()->GetGrid().GetGroundHeight(point);
}

void SceneHolder::EnterEditor()
{
    Impl::Editor();
}

} // namespace volumegridtest
