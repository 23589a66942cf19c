#pragma once
// The log writer: appends one line per call to the file named by the setting
// fs_logfile, read anew on every call. The file is opened and closed for
// every line, so each line is on disk when the call returns. An empty name
// disables logging; a file that cannot be opened loses the line silently.
//
// Lines are written as given: the console hands over the severity character
// first and adds nothing, and the log adds only the line feed. Main thread
// only: the format buffer is shared.

class BLLog
{
public:
    // Characters one log line keeps.
    static constexpr int kLineLength = 1023;

    // The singleton, created on first use; creating it deletes the file that
    // fs_logfile names, so every run starts a new log.
    static BLLog* GetInstance();
    // Destroys the singleton once, whichever of the base library's shutdown
    // and the exit guard comes first; a later GetInstance makes a new one.
    static void DestroyInstance();

    // Formats (BLFormat: %s narrow, %S wide text; at most 1023 characters
    // kept) and appends the text and a line feed. Returns what closing the
    // file returns: 0, or -1 when the line could not be completed; 0 also
    // when nothing was written.
    int Printf(const char* format, ...);

private:
    BLLog();
    ~BLLog() = default;
};
