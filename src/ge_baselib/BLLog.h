#pragma once
// The log writer: appends one line per call to the file named by the setting
// fs_logfile, read anew on every call. The file is opened and closed for
// every line, so each line is on disk when the call returns. An empty name
// disables logging; a line that cannot be written is lost, and counted once
// the log has worked or for any reason but a missing folder (a run without a
// log folder is told at start-up), for the base library's shutdown to tell.
//
// Lines are written as given: the console hands over the severity character
// first and adds nothing, and the log adds only the line feed. Main thread
// only: the format buffer is shared.

#include "ge_baselib/BLSingleton.h"

// Made on first use; creating it deletes the file that fs_logfile names, so
// every run starts a new log. Deleted once, by the base library's shutdown or
// the exit holder; a later GetInstance makes a new one.
class BLLog : public BLSingletonOnFirstUse<BLLog>
{
public:
    // Characters one log line keeps.
    static constexpr int kLineLength = 1023;

    // Formats (BLFormat: %s narrow, %S wide text; at most 1023 characters
    // kept) and appends the text and a line feed. Returns what closing the
    // file returns: 0, or -1 when the line could not be completed; 0 also
    // when nothing was written.
    int Printf(const char* format, ...);

    // Lines counted as lost (see the top), and the system's error number of
    // the first.
    int GetLostLines() const { return mLostLines; }
    int GetFirstLossError() const { return mFirstLossError; }

private:
    friend class BLSingleton<BLLog>;
    BLLog();
    ~BLLog() = default;

    void NoteLoss(int error);

    bool mWritten = false;
    int mLostLines = 0;
    int mFirstLossError = 0;
};
