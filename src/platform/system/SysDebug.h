#pragma once
// Debugger presence and break-in.

namespace sys
{

bool IsDebuggerAttached();
// Stops in the attached debugger; does nothing without one.
void BreakIntoDebugger();

} // namespace sys
