/*
 * Finds the modification folders on disk, lists them behind an entry for the base game, and
 * switches between them. ScanMods builds the list; SwitchMod picks an entry, writes its folder
 * name to k7_mod and calls ReloadModData, which walks through the game's systems in a fixed order
 * and ends by restarting the data checksum. The variable has to change first, since the "mod:"
 * paths opened during the reload follow it. An empty folder name marks the base game throughout.
 * The console command checks the name before it calls SwitchMod.
 */
#include "game/scene/EModManager.h"

#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/ModReloadHooks.h"
#include "game/world/DataChecksum.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/kit/KitResources.h"

#include <string>
#include <string_view>

ConsoleVar k7_mod("k7_mod", u"", ConsoleVar::kFlagReadOnly);
ConsoleVar fs_modpath("fs_modpath", "../mods/", ConsoleVar::kFlagReadOnly);

namespace
{

ConsoleCommand g_switchmod("switchmod", SwitchModCommand);

// The formatted paths below need a real string for each "%s", so a null text turns into an empty
// one.
const char16_t* Text(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

// The program's version numbers, as its version line prints them.
int32_t ProgramVersion(const char* name)
{
    const ConsoleVar* var = ConfigManager::GetInstance()->FindVar(name);
    return var != nullptr ? var->GetInt() : 0;
}

BLWString LookupText(const char16_t* id)
{
    return StringsMetaList::GetInstance()->Lookup(BLWString(id));
}

BLWString ModPathText()
{
    return BLWString(fs_modpath.GetText().GetText() != nullptr ? fs_modpath.GetText().GetText() : "");
}

// The mods path as seen from the base folder's parent. The mods path is
// relative to the program folder, the base folder ("../data/") lies beside
// it, so from "base:../" the mods folder is one "../" nearer: with the mods
// path as it stands the icon would be looked for a folder above the
// program's, where nothing may be read.
BLWString IconModPath()
{
    const BLWString path = ModPathText();
    const std::u16string text = path.GetText() != nullptr ? path.GetText() : u"";
    // Just one leading "../" goes: "../mods/" becomes "mods/", which makes the icon of a folder
    // Foo "base:../mods/Foo/k7mod.dds". A path with another start stays whole.
    if (text.rfind(u"../", 0) == 0)
        return BLWString(text.substr(3).c_str());
    return path;
}

} // namespace

BLWString EModManager::GetModsFolder()
{
    return fs_execdir.GetWideText() + ModPathText();
}

void EModManager::Initialize()
{
    // ScanMods only appends, so a second scan without this would list the entries twice.
    Clear();
    ScanMods();
}

void EModManager::Clear()
{
    mEntries.clear();
}

void EModManager::ScanMods()
{
    const int32_t major = ProgramVersion("k7_ver_major");
    const int32_t minor = ProgramVersion("k7_ver_minor");

    // The base entry goes in first and keeps mFolder empty, the mark that CheckMod and SwitchMod
    // look for. It is there even when no file system exists and the scan stops early.
    auto base = std::make_unique<EModEntry>();
    base->mDisplayName = LookupText(u"ID_RYXMOD_NAME");
    base->mAuthor = LookupText(u"ID_RYXMOD_AUTHOR");
    base->mIconPath = BLWString(u"mod:UI/Game/MainMenu/mm_icon_modoriginal.dds");
    base->mComment = LookupText(u"ID_RYXMOD_COMMENT");
    base->mMajor = major;
    base->mMinor = minor;
    mEntries.push_back(std::move(base));

    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return;
    const BLWString folder = GetModsFolder();
    // The names are gathered first, and the finder is closed before any k7mod.info is opened.
    std::vector<BLWString> names;
    if (FSFinder* finder = fs->FindFirst(folder + u"*.*", true))
    {
        do
        {
            const BLWString& name = finder->GetName();
            // The dot test drops "." and ".." along with other folders whose names begin with a
            // dot.
            if (finder->IsDirectory() && name.GetAt(0) != u'.' && !name.EqualsNoCase(u"CVS"))
                names.push_back(name);
        } while (fs->FindNext(finder));
        fs->FindClose(finder);
    }

    for (const BLWString& name : names)
    {
        auto entry = std::make_unique<EModEntry>();
        entry->mFolder = name;
        entry->mIconPath = BLWString::Formatted(u"base:../%s%s/k7mod.dds", Text(IconModPath()), Text(name));
        // The program's version stands unless k7mod.info names its own: with a program at 1.2 and
        // only a minor of 5 in the file, the entry says 1.5.
        entry->mMajor = major;
        entry->mMinor = minor;
        BLXmlDocument info(BLWString::Formatted(u"%s%s/k7mod.info", Text(folder), Text(name)).GetText());
        if (info.LoadFile())
        {
            // a root without "mod" leaves the texts empty
            const BLXmlElement* root = info.FirstChildElement();
            if (const BLXmlElement* mod = root != nullptr ? root->FirstChildElement("mod") : nullptr)
            {
                const char16_t* display = mod->Attribute("name");
                entry->mDisplayName = display != nullptr ? BLWString(display) : name;
                const char16_t* author = mod->Attribute("author");
                entry->mAuthor = BLWString(author != nullptr ? author : u"unknown");
                const char16_t* comment = mod->Attribute("comment");
                entry->mComment = BLWString(comment != nullptr ? comment : u"");
                int32_t value = 0;
                if (mod->Attribute("major", &value) != nullptr)
                    entry->mMajor = value;
                if (mod->Attribute("minor", &value) != nullptr)
                    entry->mMinor = value;
            }
        }
        else
        {
            entry->mDisplayName = name;
            entry->mAuthor = BLWString(u"unknown");
        }
        ConsolePrintf("mod found: %S", Text(name));
        mEntries.push_back(std::move(entry));
    }
}

bool EModManager::CheckMod(const EModEntry& mod) const
{
    if (mod.mFolder.IsEmpty())
        return true;
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return false;
    BLFile* file = fs->Open(BLWString::Formatted(u"%s%s/k7mod.key", Text(GetModsFolder()), Text(mod.mFolder)),
                            BLFM_READ, true, 0);
    if (file == nullptr)
        return false;
    // a key is exactly four bytes: anything longer or shorter is not one
    uint8_t key[5] = {};
    // Asking for five bytes tells a longer file from an exact one: the longer file returns 5, a
    // key returns 4, a short file less.
    const int32_t read = file->Read(key, 5);
    fs->Close(file);
    if (read != 4)
        return false;
    // The first byte is the lowest: 78 56 34 12 gives 0x12345678.
    const uint32_t stored =
        uint32_t(key[0]) | (uint32_t(key[1]) << 8) | (uint32_t(key[2]) << 16) | (uint32_t(key[3]) << 24);
    return stored == MachineFingerprint();
}

const EModEntry* EModManager::FindByFolder(const BLWString& folder) const
{
    for (const auto& entry : mEntries)
    {
        if (entry->mFolder.EqualsNoCase(folder))
            return entry.get();
    }
    return nullptr;
}

int32_t EModManager::SwitchMod(const BLWString& name)
{
    const EModEntry* chosen = nullptr;
    for (const auto& entry : mEntries)
    {
        // The first match in list order wins. The base game stands at the head, so a modification
        // that shares its display name can be reached by folder name only.
        if (entry->mFolder.EqualsNoCase(name) || entry->mDisplayName.EqualsNoCase(name))
        {
            chosen = entry.get();
            break;
        }
    }
    if (chosen != nullptr && !chosen->mFolder.IsEmpty())
    {
        // a folder name the scan found, never the text asked for
        k7_mod.SetWideText(chosen->mFolder);
    }
    else
    {
        // Choosing the base game while it is active does no work, whereas choosing the active
        // modification again does reload it.
        if (k7_mod.GetWideText().IsEmpty())
            return 0;
        k7_mod.SetWideText(u"");
    }
    // 0 can come from here too, when the checksum does not start.
    return ReloadModData();
}

// Each system is looked up and skipped when absent, so this also runs where only some of them
// exist.
int32_t EModManager::ReloadModData()
{
    // no actor outlives the prototypes and materials deleted below
    if (EScene* scene = EScene::GetInstance())
        scene->Clear();
    if (EPrototypeManager* prototypes = EPrototypeManager::GetInstance())
        prototypes->ScanPrototypes();
    if (EScene* scene = EScene::GetInstance())
        scene->LoadMaterials();
    if (ETerrainTable* terrain = ETerrainTable::GetInstance())
    {
        terrain->Clear();
        (void)terrain->Load("mod:Specs/terrain.xml");
    }
    const EditorHooks& editor = GetEditorHooks();
    if (IsEditorMode() && editor.loadDefaultMap)
        editor.loadDefaultMap();
    // The pointer is kept because the voice and aid hooks further down run only with a game
    // present.
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr)
        game->ResetToDefaultMap();
    if (UnitCatalogue* units = UnitCatalogue::GetInstance())
        units->Reload();
    const ModReloadHooks& hooks = GetModReloadHooks();
    if (game != nullptr)
    {
        if (hooks.loadVoiceCommands)
            hooks.loadVoiceCommands(u"mod:/Specs/audiocommands.xml");
        if (hooks.loadVoiceScreams)
            hooks.loadVoiceScreams(u"mod:/Specs/audioscreams.xml");
        if (hooks.loadTransAid)
            hooks.loadTransAid();
    }
    if (hooks.resetFileStreamTime && hooks.resetFileStreamTime())
    {
        if (kit::ResourceManagerRef* textures = kit::FindResourceManager("Textures"))
            (void)textures->ReloadModifiedResources();
    }
    // the lobby compares the checksum over the new files
    DataChecksum* checksum = DataChecksum::GetInstance();
    // The && binds before the ?:, so 1 means that a checksum exists and has started.
    return checksum != nullptr && checksum->Start() ? 1 : 0;
}

bool SwitchModCommand(const BLString& args)
{
    std::string_view text(args.GetText() != nullptr ? args.GetText() : "");
    // Outer blanks and tabs go, inner ones stay: "  My Mod " becomes "My Mod".
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // The trimmed view need not end at a terminator, so a std::string supplies one.
    const BLString name(std::string(text).c_str());
    if (name.IsEmpty())
    {
        ConsolePrintf("?usage: switchmod <modification name>");
        return false;
    }
    EModManager* mods = EModManager::GetInstance();
    // An unknown name has to stop here, because SwitchMod would take it for the base game and
    // switch to that.
    if (mods == nullptr || mods->FindByFolder(BLWString(name.GetText())) == nullptr)
    {
        ConsolePrintf("?switchmod: unknown modification '%s'", name.GetText());
        return false;
    }
    (void)mods->SwitchMod(BLWString(name.GetText()));
    ConsolePrintf("Mod switched to %s", name.GetText());
    return true;
}
