#include "app/Screenshot.h"

#include "app/AppSettings.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysLocalTime.h"
#include "platform/system/SysPath.h"

BLString MakeScreenshotName(const BLString& folder, const sys::LocalTime& time, bool jpeg)
{
    return BLString::Formatted("%s/vantorix4200-shot-%04d%02d%02d-%02d%02d%02d.%s", folder.GetText(),
                               time.year, time.month, time.day, time.hour, time.minute, time.second,
                               jpeg ? "jpg" : "bmp");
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
    return folder;
}

void TakeScreenshot(float value)
{
    if (!(value > 0.0f))
        return;
    const sys::LocalTime now = sys::GetLocalTime();
    const bool jpeg = k7_jpegscreenshots.GetBool();
    const BLString folder = GetScreenshotFolder();
    if (folder.Length() == 0)
        return;
    const BLString name = MakeScreenshotName(folder, now, jpeg);
    kit::Renderer& renderer = kit::GetRenderer();
    if (!renderer.SaveScreenShot(name.GetText(), jpeg, 100))
        renderer.SaveScreenShot(name.GetText(), jpeg, 100);
}
