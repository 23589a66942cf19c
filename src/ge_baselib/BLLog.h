#pragma once
// The log writer: appends one line per call to the file named by the setting
// fs_logfile, opening and closing the file for every line so each line is on
// disk when the call returns. An empty name disables logging.

class BLLog
{
public:
    // The singleton, created on first use; creating it deletes the old log
    // file so every run starts a new log.
    static BLLog* GetInstance();
    // Destroys the singleton; safe to call more than once.
    static void DestroyInstance();

    // Formats (at most 1023 characters kept) and appends the text and a line
    // break. Returns what closing the file returns, 0 when nothing was written.
    int Printf(const char* format, ...);

private:
    BLLog();
    ~BLLog() = default;
};
