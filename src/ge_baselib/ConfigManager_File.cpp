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

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// The screen resolution is never taken from the file: a mode the display
// no longer offers would keep the game from starting.
bool IsSkippedOnLoad(const char16_t* name)
{
    return BLWString::CompareNoCase(name, u"r_xres") == 0 || BLWString::CompareNoCase(name, u"r_yres") == 0;
}

// The path as the system names it, for messages: UTF-8, "." and ".."
// folded and no doubled separators.
std::string Shown(const BLWString& path)
{
    return sys::NormalizeLexically(
        sys::Utf16ToUtf8(std::u16string_view(path.GetText() != nullptr ? path.GetText() : u"")));
}

// One sentence in the log, behind its severity character, and on standard
// error, behind the program's name, where the person who started the
// program sees it. The sentence begins with a lower-case letter; the log's
// line with its capital.
void TellBoth(char severity, const std::string& sentence)
{
    std::string line = sentence;
    if (!line.empty() && line[0] >= 'a' && line[0] <= 'z')
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
    ConsolePrintf("%c%s", severity, line.c_str());
    const char* module = s_modulename.GetText().GetText();
    std::fprintf(stderr, "%s: %s\n", module != nullptr && module[0] != '\0' ? module : "vantorix4100",
                 sentence.c_str());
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
    const Damage damage = mDamage;
    std::vector<uint8_t> bytes;
    bytes.swap(mDamagedBytes);
    mDamage = Damage::None;
    // nothing of a pipe, device or folder was read, so nothing is kept
    if (damage == Damage::NotRegular)
        return;
    BLWString kept(path);
    kept.Append(u".damaged");
    // both names are paths of the system, built from the user folder
    const std::string from = sys::Utf16ToUtf8(std::u16string_view(path.GetText()));
    const std::string to = sys::Utf16ToUtf8(std::u16string_view(kept.GetText()));
    bool done = false;
    if (damage == Damage::TooLarge)
    {
        // never read and never copied: the file itself moves aside
        done = sys::RenameFile(from, to);
    }
    else
    {
        sys::File file;
        done = file.Open(to, sys::FileMode::Write);
        if (done && !bytes.empty())
            done = file.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
        done = file.Close(done) && done;
    }
    if (done)
        TellBoth('!', "the settings file " + Shown(path) + " was damaged; it is kept as " + Shown(kept));
    else
        TellBoth('?',
                 "the settings file " + Shown(path) + " was damaged and could not be kept as " + Shown(kept));
}

bool ConfigManager::SaveConfig()
{
    const BLWString path = GetConfigPath();
    if (path.IsEmpty())
        return true;
    if (mDamage != Damage::None)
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
    // failed save leaves the previous settings whole. A failure is told once
    // until a save succeeds again (the shutdown saves twice).
    if (document.SaveFile())
    {
        mSaveFailureTold = false;
        return true;
    }
    if (!mSaveFailureTold)
    {
        mSaveFailureTold = true;
        TellBoth('?', "the settings file " + Shown(path) +
                          " could not be written; the settings of this run are lost");
    }
    return false;
}

void ConfigManager::LoadConfig()
{
    const BLWString path = GetConfigPath();
    mDamage = Damage::None;
    mDamagedBytes.clear();
    if (path.IsEmpty() || BLFileSystem::GetInstance() == nullptr)
    {
        PrintAll();
        return;
    }
    // Only a regular file of sane size is read, and only once: a pipe would
    // block the start, a device would feed it without end.
    const std::string file = sys::Utf16ToUtf8(std::u16string_view(path.GetText()));
    std::vector<uint8_t> bytes;
    int error = 0;
    switch (sys::ReadRegularFile(file, kMaxFileBytes, bytes, &error))
    {
    case sys::ReadFileResult::Missing:
        // the first run: nothing to apply and nothing to report
        break;
    case sys::ReadFileResult::NotRegular:
        RefuseFile(path, Damage::NotRegular, "is no regular file; it is not read");
        break;
    case sys::ReadFileResult::TooLarge:
        RefuseFile(path, Damage::TooLarge,
                   "is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB; it is not read");
        break;
    case sys::ReadFileResult::Failed:
        RefuseFile(path, Damage::NotRegular, std::string("cannot be read (") + std::strerror(error) + ")");
        break;
    case sys::ReadFileResult::Read:
        ApplyFile(path, bytes);
        break;
    }
    PrintAll();
}

void ConfigManager::RefuseFile(const BLWString& path, Damage damage, const std::string& why)
{
    mDamage = damage;
    TellBoth('!', "the settings file " + Shown(path) + " " + why);
}

void ConfigManager::ApplyFile(const BLWString& path, std::vector<uint8_t>& bytes)
{
    BLXmlDocument document(path.GetText());
    // A file that does not read whole, or holds nothing a settings file
    // holds (neither the root "config" nor a "var"), is kept aside at the
    // next save, which would replace it.
    bool damaged =
        bytes.empty() || !document.ParseFileBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    BLXmlNode* base = document.FirstChildElement("config");
    if (base == nullptr)
    {
        base = &document;
        if (base->FirstChildElement("var") == nullptr)
            damaged = true;
    }
    // In a damaged file the element the damage fell into may be cut short (a
    // value missing or half there); it is passed over, the complete ones are
    // applied.
    for (BLXmlElement* element = base->FirstChildElement("var"); element != nullptr;
         element = element->NextSiblingElement("var"))
    {
        if (!element->IsComplete())
        {
            damaged = true;
            break;
        }
        const char16_t* name = element->Attribute("name");
        if (name == nullptr || IsSkippedOnLoad(name))
            continue;
        ConsoleVar* var = FindVar(BLWString(name).ToNarrow());
        if (var == nullptr || !var->HasFlags(ConsoleVar::kFlagPersistent))
            continue;
        const char16_t* value = element->Attribute("value");
        if (value == nullptr)
            value = u"";
        // a value the variable cannot hold is refused like a damaged line
        if (const char* why = var->CheckStoredText(value))
        {
            ConsolePrintf("!Setting %s: the value \"%S\" in the settings file %s; it keeps %s",
                          var->GetName(), value, why,
                          var->GetText().GetText() != nullptr ? var->GetText().GetText() : "");
            continue;
        }
        var->SetWideText(value);
    }
    if (damaged)
    {
        mDamage = Damage::Damaged;
        mDamagedBytes.swap(bytes);
    }
}

void ConfigManager::PrintAll()
{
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
