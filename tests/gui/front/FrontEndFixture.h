#pragma once
// The front end's tests: the GUI test world with the game's element classes
// registered and the "base" device reading the repository's sample data,
// so the shipped layouts and pictures load as in the program.

#include "../GuiTestFixture.h"

#include "ge_baselib/BLWString.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"

#include <memory>

namespace guitest
{

class FrontEndTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<FSDeviceBase> mBase;
    BLWString mOldExecDir;
    bool mMadeFileSystem = false;
};

} // namespace guitest
