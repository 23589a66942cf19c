#pragma once
// Small services on top of the system and the base library's files: number
// formatting with a thousands separator, the machine fingerprint, date-time
// texts, starting another program, the processor clock, and helpers that
// move strings, vectors and matrices through a BLFile in a fixed layout plus
// a reader of uncompressed TGA images.
//
// Failures are answers (false, empty text, null); nothing here throws except
// the string and container operations it uses. Main thread only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <string>
#include <vector>

class BLFile;
namespace kit
{
struct Vector;
struct Matrix3;
} // namespace kit

// --- Numbers ---

// In place: every run of 4 or more digits gets the separator between its
// groups of three, counted from the right. Signs, points and letters end a
// run, so "Cost 12345 and 12" becomes "Cost 12.345 and 12".
void InsertThousandsSeparators(BLWString& text, char16_t separator);
// The same with the first character of s_thousands_separator.
void FormatNumberWithSeparator(BLWString& text);
// The value rounded with "%.0f", the whole text of s_thousands_separator
// between every group of three digits, and ",-" behind when asked for.
// Values are single-precision floats: large integers print with the
// float's rounding.
BLWString FormatNumber(float value, bool suffix);
BLWString FormatNumber(int32_t value, bool suffix);

// --- Machine fingerprint ---
//
// A 32-bit value that binds the high-score file and the mod key file to one
// computer: BLRandom's default table with all state 0 mixes the processor's
// highest identification leaf, its three vendor words and the computer name
// (each character sign-extended), then one more step gives the value. The
// generator's state afterwards is the fingerprint generator.
//
// Decided for good, because the files depend on them: a computer name of 16
// or more characters (longer than a NetBIOS computer name) mixes as the
// empty name, and a processor without an identification query mixes leaf 0
// and three zero words.

uint32_t MachineFingerprint();
// One step of the generator MachineFingerprint left behind.
uint32_t NextFingerprintWord();
// The fingerprint of the given inputs, without touching the process-wide
// generator.
uint32_t MachineFingerprintOf(uint32_t highestLeaf, const uint32_t vendorWords[3], const char* computerName);
inline constexpr int32_t kFingerprintMaxNameLength = 15;

// --- Dates ---

// 100-nanosecond steps since 1 January 1601, no time zone attached.
using BLFileTime = uint64_t;

struct BLCalendarTime
{
    int32_t mYear = 1601;
    int32_t mMonth = 1;
    int32_t mDay = 1;
    int32_t mHour = 0;
    int32_t mMinute = 0;
    int32_t mSecond = 0;
    int32_t mMilliseconds = 0;
};

// False, leaving out unchanged, for fields the calendar does not have (year
// 1601..30827, month 1..12, a day of that month, hour 0..23, minute and
// second 0..59, milliseconds 0..999).
bool CalendarToFileTime(const BLCalendarTime& time, BLFileTime& out);
bool FileTimeToCalendar(BLFileTime time, BLCalendarTime& out);

// "2009-10-05 14:33:20": year at characters 0..3, month 5..6, day 8..9, hour
// 11..12, minute 14..15, second 17..18, each read like atoi. False for a
// text shorter than 18 characters. A date the calendar does not have leaves
// out unchanged but still answers true.
bool ParseDateTime(const char* text, BLFileTime& out);

// --- Starting a program ---

// Told ten times, 150 ms apart, before the program starts.
class BLProgressNotify
{
public:
    virtual ~BLProgressNotify() = default;
    virtual void Notify() = 0;
};

// The engine's main window is minimised before a program starts; the
// application installs how (nothing happens until it does).
void SetMainWindowMinimizer(void (*minimize)());

// Starts the program file with the argument list, never through a shell and
// never a document through some associated program: only an executable file
// starts. Blocks for 1.5 seconds first. True when the program started.
bool RunProgram(const BLString& path, BLProgressNotify* progress, const std::vector<std::string>& args = {});

// --- Processor clock ---

// The cycle counter's advance over one second of sleep, in millions: the
// clock in MHz. Blocks for a second.
uint64_t MeasureProcessorClock();

// --- Files ---
//
// Layouts, little-endian: narrow string int32 n, n characters, NUL (n + 5
// bytes); wide string int32 n, n + 1 UTF-16 units (2n + 6 bytes); vector
// three floats (12 bytes); matrix the nine floats of a 3x3 matrix row by row
// (36 bytes). Each answers true when exactly that many bytes moved and false
// for a null file. A reader checks the length against the bytes left in the
// file before it allocates, and leaves its target unchanged on failure.

bool WriteStringToFile(BLFile* file, const BLString& text);
bool ReadStringFromFile(BLFile* file, BLString& text);
bool WriteWStringToFile(BLFile* file, const BLWString& text);
bool ReadWStringFromFile(BLFile* file, BLWString& text);
bool WriteVectorToFile(BLFile* file, const kit::Vector& v);
bool ReadVectorFromFile(BLFile* file, kit::Vector& v);
bool WriteMatrixToFile(BLFile* file, const kit::Matrix3& m);
bool ReadMatrixFromFile(BLFile* file, kit::Matrix3& m);

// An uncompressed 24- or 32-bit TGA image: the 18-byte header (width and
// height as 16-bit values at 12 and 14, bits per pixel at 16) followed
// directly by the pixels. Answers an engine-heap block of width x height x
// (bits / 8) bytes that the caller frees with kit::HeapFree, or null when
// the file is missing, the header is short, the depth is another, or the
// pixel block is not all there.
uint8_t* LoadTgaImage(const BLWString& path, int32_t& width, int32_t& height, int32_t& bitsPerPixel);

// Makes LoadTgaImage the kit's reader of TGA textures (the drawing backends
// and the kit's picture decoder ask it for every .tga they load).
void InstallKitTgaReader();
