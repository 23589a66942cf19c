/*
 * Probes the machine for the libraries and driver files that software OpenGL needs and turns the
 * result into a skip, a failure or a printed note. MissingOffscreenDrivers runs the probes of the
 * unnamed namespace, NoOffscreenNote wraps their answer in one sentence, and the two reporting
 * functions pick the outcome by the CI variable. Nothing is cached: each call reads the
 * environment and the disk again.
 */
#include "support/OffscreenGL.h"

#include "support/VxTest.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace vxtest
{
namespace
{

namespace fs = std::filesystem;

// The folders or files a loader variable names (':' between them), or the
// loader's own defaults when it is not set.
std::vector<fs::path> SearchList(const char* variable, const std::vector<fs::path>& defaults)
{
    const char* value = std::getenv(variable);
    // Only an unset variable gives the defaults; one set to an empty text gives an empty list.
    if (value == nullptr)
        return defaults;
    std::vector<fs::path> list;
    const std::string text = value;
    size_t at = 0;
    // Empty parts are dropped: "/a::/b" gives /a and /b. The last part has no ':' after it, so its
    // end is the text's size, and at then becomes size + 1, which ends the loop.
    while (at <= text.size())
    {
        const size_t end = std::min(text.find(':', at), text.size());
        if (end > at)
            list.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return list;
}

std::string Joined(const std::vector<fs::path>& list)
{
    std::string text;
    for (const fs::path& path : list)
        text += (text.empty() ? "" : ", ") + path.string();
    return text.empty() ? "no folder" : text;
}

bool Loads(const char* library)
{
    // dlopen also fails when a library that this one depends on is missing, so this tells more
    // than a look for the file. RTLD_LOCAL keeps the probed symbols out of the lookups of
    // libraries loaded later.
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

bool NamesMesa(const fs::path& file)
{
    // The extension is tested first, so other files are not read. A file that cannot be opened
    // reads as empty and does not count.
    return file.extension() == ".json" && ReadFileBytes(file).find("libEGL_mesa") != std::string::npos;
}

// Whether one of glvnd's EGL vendor files names Mesa's library; `looked`
// says where the loader looks.
bool MesaVendorFile(std::string& looked)
{
    // a list of files replaces the folders
    if (std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES") != nullptr)
    {
        const std::vector<fs::path> files = SearchList("__EGL_VENDOR_LIBRARY_FILENAMES", {});
        looked = "the files " + Joined(files);
        for (const fs::path& file : files)
            if (NamesMesa(file))
                return true;
        return false;
    }
    const std::vector<fs::path> folders =
        SearchList("__EGL_VENDOR_LIBRARY_DIRS", {"/etc/glvnd/egl_vendor.d", "/usr/share/glvnd/egl_vendor.d"});
    looked = Joined(folders);
    for (const fs::path& folder : folders)
    {
        // With the error code a folder that is missing gives an empty iteration instead of an
        // exception, and the search goes on to the next one.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
            if (NamesMesa(entry.path()))
                return true;
    }
    return false;
}

// Whether llvmpipe's driver is in one of the folders Mesa's loader reads.
bool Llvmpipe(std::string& looked)
{
    std::vector<fs::path> defaults;
    std::error_code error;
    // Finds the folders one level down, such as /usr/lib/x86_64-linux-gnu/dri, without knowing the
    // machine's architecture.
    for (const fs::directory_entry& entry : fs::directory_iterator("/usr/lib", error))
        if (fs::is_directory(entry.path() / "dri"))
            defaults.push_back(entry.path() / "dri");
    for (const char* folder : {"/usr/lib/dri", "/usr/lib64/dri"})
        if (fs::is_directory(folder))
            defaults.emplace_back(folder);
    const std::vector<fs::path> folders = SearchList("LIBGL_DRIVERS_PATH", defaults);
    // Set before the search, because the caller's message needs it when nothing is found.
    looked = Joined(folders);
    for (const fs::path& folder : folders)
        if (fs::exists(folder / "swrast_dri.so"))
            return true;
    return false;
}

} // namespace

bool SaysOffscreenCannotStart(const std::string& text)
{
    return text.find("offscreen renderer cannot start") != std::string::npos;
}

bool OffscreenRequired()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false" && std::string(ci) != "0";
}

std::string MissingOffscreenDrivers()
{
    std::vector<std::string> missing;
    if (!Loads("libEGL.so.1"))
        missing.emplace_back("the EGL library (libEGL.so.1, package libegl1)");
    // Both searches overwrite this text, so each message is built before the next search runs.
    // Mesa's library is tried only once a vendor file names it, which keeps Mesa's EGL to one
    // entry in the list.
    std::string looked;
    if (!MesaVendorFile(looked))
        missing.push_back("Mesa's EGL (no vendor file naming libEGL_mesa in " + looked +
                          "; package libegl-mesa0)");
    else if (!Loads("libEGL_mesa.so.0"))
        missing.emplace_back("Mesa's EGL library (libEGL_mesa.so.0, package libegl-mesa0)");
    if (!Llvmpipe(looked))
        missing.push_back("llvmpipe, Mesa's software rasteriser (no swrast_dri.so in " + looked +
                          "; package libgl1-mesa-dri)");
    std::string text;
    for (const std::string& part : missing)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

std::string NoOffscreenNote(const std::string& why)
{
    const std::string missing = MissingOffscreenDrivers();
    return std::string(kNoOffscreen) + " (" + why + "); " +
           (missing.empty() ? "Mesa's EGL and llvmpipe are in place, yet they did not start"
                            : "missing: " + missing + "; scripts/install-deps.sh installs them");
}

void EndWithoutOffscreen(const std::string& why)
{
    const std::string note = NoOffscreenNote(why);
    // FAIL and GTEST_SKIP return from this function only, which is why the caller must return too.
    // Under CI the skip below is not reached.
    if (OffscreenRequired())
        FAIL() << note << " (CI=true: a test that needs off-screen OpenGL fails without it)";
    GTEST_SKIP() << note;
}

void NoteWithoutOffscreen(const std::string& why)
{
    const std::string note = NoOffscreenNote(why);
    // ADD_FAILURE records the failure without returning, so the calling test can go on headless.
    if (OffscreenRequired())
        ADD_FAILURE() << note << " (CI=true: the pictures must be checked)";
    else
        std::cout << note << "; the run goes on headless, its pictures are not checked\n";
}

} // namespace vxtest
