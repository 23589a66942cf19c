#pragma once
// Tests that need off-screen OpenGL (Mesa's EGL on its software rasteriser,
// llvmpipe) and a machine without it. Outside CI such a test skips with the
// reason; with CI=true in the environment it fails instead, naming what is
// missing, so that a CI machine without the drivers cannot pass the picture
// checks by skipping them.

#include <string>

namespace vxtest
{

// The start of every note on a run without off-screen OpenGL (a child
// writes it to its standard error, where its parent finds it).
inline constexpr const char* kNoOffscreen = "no off-screen OpenGL here";

// Whether a program's standard error or log tells that its off-screen
// renderer could not start.
bool SaysOffscreenCannotStart(const std::string& text);

// Whether the environment is CI's (CI set, and not to "false" or "0"): there a
// test that needs off-screen OpenGL fails without it.
bool OffscreenRequired();

// Which of the parts the off-screen renderer loads cannot be found where
// their loaders look (the EGL library, Mesa's EGL vendor file, llvmpipe),
// with the packages that bring them; empty when all are in place.
std::string MissingOffscreenDrivers();

// The note of a run without off-screen OpenGL: the reason given, what is
// missing and what installs it.
std::string NoOffscreenNote(const std::string& why);

// Ends the calling test or fixture set-up without off-screen OpenGL: under
// CI a fatal failure with the note, else a skip with it. The caller returns
// right after: `return vxtest::EndWithoutOffscreen(why);`.
void EndWithoutOffscreen(const std::string& why);

// For a test that goes on without the pictures (headless instead): under
// CI a failure with the note, else the note on standard output.
void NoteWithoutOffscreen(const std::string& why);

} // namespace vxtest
