// The settings file of the variable registry: "<user folder>/<module>.cfg",
// an XML document with one "var" element per persistent variable.

#include "ge_baselib/ConfigManager.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysPath.h"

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

void ConfigManager::SaveConfig()
{
    const BLWString path = GetConfigPath();
    if (path.IsEmpty())
        return;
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
    // A missing file is the first run: nothing to apply and nothing to
    // report, so the file system is not even asked to open it.
    if (!path.IsEmpty() && BLFileSystem::GetInstance() != nullptr &&
        BLFileSystem::GetInstance()->Exists(path, false))
    {
        BLXmlDocument document(path.GetText());
        document.LoadFile();
        BLXmlNode* base = document.FirstChildElement("config");
        if (base == nullptr)
            base = &document;
        // In a damaged file the element the damage fell into may be cut
        // short (a value missing or half there); it is passed over, the
        // complete ones are applied.
        for (BLXmlElement* element = base->FirstChildElement("var"); element != nullptr;
             element = element->NextSiblingElement("var"))
        {
            if (!element->IsComplete())
                break;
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
