#pragma once
// The screenshot key: the last drawn frame goes into the screenshot folder
// (the user's pictures folder, else the user folder) under a name made of
// the local date and time.
//
// A press before the first frame was presented has nothing to show yet; it
// is remembered and taken when the frame loop reports the first presented
// frame (OnScreenPresented). A name already taken (two presses in one
// second) gets "-2", "-3", ... before its extension, so no picture is
// overwritten.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <string>

namespace sys
{
struct LocalTime;
}

// "%s/vantorix4200-shot-%04d%02d%02d-%02d%02d%02d.%s": folder, date, time and
// "jpg" or "bmp"; a serial of 2 or more adds "-<serial>" before the dot.
BLString MakeScreenshotName(const BLString& folder, const sys::LocalTime& time, bool jpeg, int32_t serial);

// The first name of MakeScreenshotName, serial 1, 2, 3 ..., that names
// nothing on disk; empty when even kMaxScreenshotSerial is taken.
inline constexpr int32_t kMaxScreenshotSerial = 999;
BLString FindFreeScreenshotName(const BLString& folder, const sys::LocalTime& time, bool jpeg);

// The folder screenshots go to, as UTF-8: fs_screenshotpath, else the user
// folder (fs_savepath); empty when neither is known.
BLString GetScreenshotFolder();

// The fixed callback of "Keyboard0.PrintScreen": only a press (a value above
// 0) takes a picture, JPEG with k7_jpegscreenshots, else BMP. The picture is
// written from the last presented frame; when that fails, once more with
// the writer's presented argument false (the frame drawn so far). The log
// says where the picture went ("Screenshot written to <file>"), or why it
// was not written ("?Screenshot <file> could not be written: <why>", or
// "?Screenshot not taken: ..." without a folder or a free name).
void TakeScreenshot(float value);

// Called by the frame loop after every presented frame: takes a press that
// came before the first one.
void OnScreenPresented();
// True while such a press waits.
bool IsScreenshotPending();

// What writes a picture: the path, the JPEG flag and the kit's presented
// argument (true: the last presented frame); after a failure why says why.
// The kit's renderer by default; tests put their own in. Returns the writer
// it replaces; null puts the kit's back.
using ScreenshotWriter = bool (*)(const std::string& path, bool jpeg, bool presented, std::string& why);
ScreenshotWriter SetScreenshotWriter(ScreenshotWriter writer);
