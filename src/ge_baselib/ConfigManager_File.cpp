// The settings file of the variable registry: "<user folder>/<module>.cfg",
// an XML document with one "var" element per persistent variable.

#include "ge_baselib/ConfigManager.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/system/SysFile.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysPath.h"

#include <string>

namespace
{

// The screen resolution is never taken from the file: a mode the display
// no longer offers would keep the game from starting.
bool IsSkippedOnLoad(const char16_t* name)
{
    return BLWString::CompareNoCase(name, u"r_xres") == 0 || BLWString::CompareNoCase(name, u"r_yres") == 0;
}

} // namespace

BLWString ConfigManager::GetConfigPath()
{
    // Without a user folder the file would land at the root of the file
    // system; there is then no settings file at all.
    const std::string dataFolder = sys::UserDataFolder();
    if (dataFolder.empty())
        return BLWString(u"");
    BLWString userFolder(sys::Utf8ToUtf16(dataFolder).c_str());
    userFolder.Append(u"/");
    userFolder.Append(fs_savesubfolder.GetWideText());
    return BLWString::Formatted(u"%s/%s.cfg", userFolder.GetText(), s_modulename.GetWideText().GetText());
}

void ConfigManager::KeepDamagedFile(const BLWString& path)
{
    mDamagedOnLoad = false;
    BLWString kept(path);
    kept.Append(u".damaged");
    // both names are paths of the system, built from the user folder
    const std::string from = sys::Utf16ToUtf8(std::u16string_view(path.GetText()));
    const std::string to = sys::Utf16ToUtf8(std::u16string_view(kept.GetText()));
    if (sys::CopyFile(from, to))
        ConsolePrintf("!The settings file %S was damaged; it is kept as %S", path.GetText(), kept.GetText());
    else
        ConsolePrintf("?The settings file %S was damaged and could not be kept as %S", path.GetText(),
                      kept.GetText());
}

void ConfigManager::SaveConfig()
{
    const BLWString path = GetConfigPath();
    if (path.IsEmpty())
        return;
    if (mDamagedOnLoad)
        KeepDamagedFile(path);
    BLXmlDocument document(path.GetText());
    document.InsertEndChild(BLXmlDeclaration("1.0", "", ""));
    BLXmlElement config("config");
    ForEach(
        [&](const BLString& /*name*/, ConsoleVar* var)
        {
            if (!var->HasFlags(ConsoleVar::kFlagPersistent))
                return true;
            BLXmlElement element("var");
            element.SetAttribute("name", var->GetName());
            const BLWString& value = var->GetPersistedWideText();
            element.SetAttribute("value", value.GetText() != nullptr ? value.GetText() : u"");
            config.InsertEndChild(element);
            return true;
        });
    document.InsertEndChild(config);
    // The file layer writes a temporary file and renames it into place, so a
    // failed save leaves the previous settings whole. Failure is not
    // reported.
    document.SaveFile();
}

void ConfigManager::LoadConfig()
{
    const BLWString path = GetConfigPath();
    mDamagedOnLoad = false;
    // A missing file is the first run: nothing to apply and nothing to
    // report, so the file system is not even asked to open it.
    if (!path.IsEmpty() && BLFileSystem::GetInstance() != nullptr &&
        BLFileSystem::GetInstance()->Exists(path, false))
    {
        BLXmlDocument document(path.GetText());
        // A file that does not read whole, or holds nothing a settings file
        // holds (neither the root "config" nor a "var"), is kept aside at
        // the next save, which would replace it.
        mDamagedOnLoad = !document.LoadFile();
        BLXmlNode* base = document.FirstChildElement("config");
        if (base == nullptr)
        {
            base = &document;
            if (base->FirstChildElement("var") == nullptr)
                mDamagedOnLoad = true;
        }
        // In a damaged file the element the damage fell into may be cut
        // short (a value missing or half there); it is passed over, the
        // complete ones are applied.
        for (BLXmlElement* element = base->FirstChildElement("var"); element != nullptr;
             element = element->NextSiblingElement("var"))
        {
            if (!element->IsComplete())
            {
                mDamagedOnLoad = true;
                break;
            }
            const char16_t* name = element->Attribute("name");
            if (name == nullptr || IsSkippedOnLoad(name))
                continue;
            ConsoleVar* var = FindVar(BLWString(name).ToNarrow());
            if (var == nullptr || !var->HasFlags(ConsoleVar::kFlagPersistent))
                continue;
            const char16_t* value = element->Attribute("value");
            var->SetWideText(value != nullptr ? value : u"");
        }
    }
    BLConsole* console = BLConsole::GetCurrent();
    if (console == nullptr)
        return;
    ForEach(
        [&](const BLString& name, ConsoleVar* var)
        {
            const char* text = var->GetText().GetText();
            console->Printf("cfg: %s = %s", name.GetText(), text != nullptr ? text : "");
            return true;
        });
}
