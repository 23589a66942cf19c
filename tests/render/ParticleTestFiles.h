#pragma once
// The files of a particle test: the program's folder tree in a temporary
// folder with its devices, so that "base:Emitters/" names
// <tmp>/game/media/Emitters/, and a particle manager for the test's length.

#include "ge_baselib/FileSystemTestTree.h"
#include "render/ParticleManager.h"

#include <string>

namespace particletest
{

class ParticleFiles : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
        std::filesystem::create_directories(Path("game/media/Emitters"));
        ParticleManager::Create();
    }
    void TearDown() override
    {
        if (ParticleManager* manager = ParticleManager::GetInstance())
            manager->DestroyAll();
        ParticleManager::Destroy();
        FileSystemTest::TearDown();
    }

    static ParticleManager& Manager() { return *ParticleManager::GetInstance(); }

    // An effect file of that name holding the layers' text.
    void WriteEffect(const std::string& name, const std::string& layers,
                     const std::string& rootAttributes = "")
    {
        WriteFile("game/media/Emitters/" + name + ".xml", "<?xml version=\"1.0\"?>\n<effect version=\"0.1\"" +
                                                              rootAttributes + ">\n" + layers +
                                                              "</effect>\n");
    }
    // One layer that never finishes by itself, or a one-shot one.
    static std::string Layer(const std::string& children = "") { return "<layer>" + children + "</layer>\n"; }
    static std::string OneShotLayer(const std::string& children = "")
    {
        return Layer("<Type Type=\"0\"/>" + children);
    }

    // A file the XML writer wrote (UTF-16 little-endian after its byte-order
    // mark) as narrow text.
    std::string ReadWrittenText(const std::string& relative) const
    {
        const std::string bytes = ReadFile(relative);
        std::string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
        return text;
    }

    size_t ConsoleLinesWith(const std::string& part) const
    {
        size_t n = 0;
        for (const std::string& line : mConsole->Lines())
            n += line.find(part) != std::string::npos;
        return n;
    }
};

} // namespace particletest
