#pragma once
// The screenshot key: the last drawn frame goes into the screenshot folder
// (the user's pictures folder, else the user folder) under a name made of
// the local date and time.

#include "ge_baselib/BLString.h"

namespace sys
{
struct LocalTime;
}

// "%s/vantorix4200-shot-%04d%02d%02d-%02d%02d%02d.%s": folder, date, time and
// "jpg" or "bmp".
BLString MakeScreenshotName(const BLString& folder, const sys::LocalTime& time, bool jpeg);

// The folder screenshots go to, as UTF-8: fs_screenshotpath, else the user
// folder (fs_savepath); empty when neither is known.
BLString GetScreenshotFolder();

// The fixed callback of "Keyboard0.PrintScreen": only a press (a value above
// 0) takes a picture, JPEG with k7_jpegscreenshots, else BMP. A failure is
// silent.
void TakeScreenshot(float value);
