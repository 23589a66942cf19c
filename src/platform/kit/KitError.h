#pragma once
// The kit's error reporter: kit code reports failures here, and the
// application installs the callback that shows them (its console and log).
// Without a callback a report goes nowhere.
//
// Main thread only.

#include <cstdint>

namespace kit
{

enum class ErrorKind : int32_t
{
    Warning = 1,
    Error = 2,
    Info = 3,
};

// Answers whether it handled the report; the kit goes on either way.
using ErrorCallback = bool (*)(ErrorKind kind, const char* message);

// Null removes the callback.
void SetErrorCallback(ErrorCallback callback);
ErrorCallback GetErrorCallback();
void ReportError(ErrorKind kind, const char* message);

} // namespace kit
