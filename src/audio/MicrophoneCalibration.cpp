#include "audio/MicrophoneCalibration.h"

#include <new>

MicrophoneCalibration* MicrophoneCalibration::sInstance = nullptr;
bool MicrophoneCalibration::sDestroyed = false;

MicrophoneCalibration* MicrophoneCalibration::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) MicrophoneCalibration();
        sDestroyed = false;
    }
    return sInstance;
}

void MicrophoneCalibration::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void MicrophoneCalibration::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}
