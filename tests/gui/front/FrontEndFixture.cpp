#include "FrontEndFixture.h"

#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "gui/front/QORInterface.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "support/VxTest.h"
#include "ui/GuiFrame.h"
#include "ui/UIManager.h"

namespace guitest
{

FrontEndTest::FrontEndTest() = default;
FrontEndTest::~FrontEndTest() = default;

void FrontEndTest::SetUp()
{
    GuiTest::SetUp();
    mMadeFileSystem = BLFileSystem::GetInstance() == nullptr;
    if (mMadeFileSystem)
        BLFileSystem::Create();
    mLocal = std::make_unique<FSDeviceLocal>();
    // the repository's data/ is the program's folder; the program folder
    // must exist for "../data/" to lead from it, so data/data stands in
    mOldExecDir = fs_execdir.GetWideText();
    fs_execdir.SetWideText(FSDevice::FromOsPath((vxtest::SourceDir() / "data/data").string() + "/"));
    mBase = std::make_unique<FSDeviceBase>();
    // pictures load through the devices, as in the program
    kit::GetTextureManager().Clear();
    InstallKitFileReader();
    BitmapManager::Create();
    ASSERT_TRUE(QORInterface::RegisterElementClasses());
}

void FrontEndTest::TearDown()
{
    if (UIManager* manager = UIManager::GetInstance())
        manager->Stop();
    ShutdownGui();
    BitmapManager::Destroy();
    kit::SetFileReader(nullptr);
    kit::GetTextureManager().Clear();
    mBase.reset();
    fs_execdir.SetWideText(mOldExecDir);
    mLocal.reset();
    if (mMadeFileSystem)
        BLFileSystem::Destroy();
    GuiTest::TearDown();
}

} // namespace guitest
