#pragma once
// The process itself and the programs it starts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sys
{

// Ends the process at once with the code (a POSIX parent sees it modulo
// 256): no exit handlers, no static destructors, no buffered output flushed.
[[noreturn]] void ExitNow(int code);

// Whether standard error goes to a terminal, where a person reads it (not
// to a file or a pipe that a script or a test reads).
bool StandardErrorIsTerminal();

// Suspends the calling thread.
void SleepMs(uint32_t milliseconds);

// Starts the program file with the given arguments (argv[1...]) as a new
// process, never through a shell, with the caller's environment and working
// folder; the caller does not wait for it. True when the program was
// started: a path that does not name an executable file is false.
bool StartProgram(std::string_view path, const std::vector<std::string>& args);

} // namespace sys
