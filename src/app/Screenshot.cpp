/*
 * Carries a screenshot request from the key press to a file on disk. TakeScreenshot either writes
 * at once or, while no frame has been presented, sets a pending flag that OnScreenPresented later
 * consumes. Both paths end in WriteScreenshot, which picks the folder, then a free name, then
 * calls the current writer. A failure at any of these steps ends in a console message instead of
 * an error to the caller.
 */
#include "app/Screenshot.h"

#include "app/AppSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysDir.h"
#include "platform/system/SysFile.h"
#include "platform/system/SysLocalTime.h"
#include "platform/system/SysPath.h"

namespace
{

// JPEG quality of every screenshot.
constexpr int32_t kJpegQuality = 100;

bool WriteWithKit(const std::string& path, bool jpeg, bool presented, std::string& why)
{
    return kit::GetRenderer().SaveScreenShot(path, jpeg, kJpegQuality, presented, &why);
}

// Never null, because SetScreenshotWriter swaps null for WriteWithKit; WriteScreenshot therefore
// calls it without a check.
ScreenshotWriter g_writer = WriteWithKit;
bool g_pending = false;

// A folder of that name counts as taken too, since a picture could not be written there.
bool IsTaken(const BLString& name)
{
    const std::string path(name.GetText());
    return sys::FileExists(path) || sys::IsFolder(path);
}

void WriteScreenshot()
{
    // Time and format are read once, so every serial tried below differs only in its suffix.
    const sys::LocalTime now = sys::GetLocalTime();
    const bool jpeg = k7_jpegscreenshots.GetBool();
    const BLString folder = GetScreenshotFolder();
    if (folder.Length() == 0)
    {
        ConsolePrintf("?Screenshot not taken: neither a pictures folder nor a user folder is known");
        return;
    }
    const BLString name = FindFreeScreenshotName(folder, now, jpeg);
    if (name.Length() == 0)
    {
        ConsolePrintf("?Screenshot not taken: every name of this second up to -%d is taken in %s",
                      kMaxScreenshotSerial, folder.GetText());
        return;
    }
    std::string why;
    bool written = g_writer(name.GetText(), jpeg, true, why);
    if (!written)
    {
        // the first reason is the one worth telling, unless the retry has one
        std::string again;
        written = g_writer(name.GetText(), jpeg, false, again);
        if (!again.empty())
            why = again;
    }
    if (written)
        ConsolePrintf("Screenshot written to %s", name.GetText());
    else
        ConsolePrintf("?Screenshot %s could not be written: %s", name.GetText(),
                      why.empty() ? "the writer gave no reason" : why.c_str());
}

} // namespace

BLString MakeScreenshotName(const BLString& folder, const sys::LocalTime& time, bool jpeg, int32_t serial)
{
    // Serial 1 adds nothing and serial 2 adds "-2"; the time fields are zero-padded, so 9:05:03
    // with serial 2 as JPEG ends in "090503-2.jpg".
    const BLString suffix = serial >= 2 ? BLString::Formatted("-%d", serial) : BLString("");
    return BLString::Formatted("%s/vantorix4200-shot-%04d%02d%02d-%02d%02d%02d%s.%s", folder.GetText(),
                               time.year, time.month, time.day, time.hour, time.minute, time.second,
                               suffix.GetText(), jpeg ? "jpg" : "bmp");
}

BLString FindFreeScreenshotName(const BLString& folder, const sys::LocalTime& time, bool jpeg)
{
    for (int32_t serial = 1; serial <= kMaxScreenshotSerial; ++serial)
    {
        BLString name = MakeScreenshotName(folder, time, jpeg, serial);
        if (!IsTaken(name))
            return name;
    }
    return BLString("");
}

BLString GetScreenshotFolder()
{
    // the folder goes to the file layer as UTF-8 bytes
    const BLWString& pictures = fs_screenshotpath.GetWideText();
    const BLWString& wide = pictures.Length() > 0 ? pictures : fs_savepath.GetWideText();
    BLString folder(sys::Utf16ToUtf8(std::u16string_view(wide.GetText())).c_str());
    // the name adds its own separator
    while (folder.Length() > 1 && folder.GetText()[folder.Length() - 1] == '/')
        folder = folder.Left(folder.Length() - 1);
    // A lone "/" survives the trimming, because an empty result would tell WriteScreenshot that no
    // folder is known.
    return folder;
}

void TakeScreenshot(float value)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(value > 0.0f))
        return;
    // nothing was shown yet: the first presented frame takes the picture
    if (kit::GetRenderer().GetPresentedFrameCount() == 0)
    {
        // A flag, not a counter: several early presses give one picture.
        g_pending = true;
        return;
    }
    WriteScreenshot();
}

void OnScreenPresented()
{
    if (!g_pending || kit::GetRenderer().GetPresentedFrameCount() == 0)
        return;
    // Cleared before writing, so a failed write is reported once and not tried again on each later
    // frame.
    g_pending = false;
    WriteScreenshot();
}

bool IsScreenshotPending()
{
    return g_pending;
}

ScreenshotWriter SetScreenshotWriter(ScreenshotWriter writer)
{
    const ScreenshotWriter previous = g_writer;
    g_writer = writer != nullptr ? writer : WriteWithKit;
    return previous;
}
