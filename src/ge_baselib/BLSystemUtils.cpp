#include "ge_baselib/BLSystemUtils.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitMemory.h"
#include "platform/system/SysMachine.h"
#include "platform/system/SysPath.h"
#include "platform/system/SysProcess.h"

#include <cstring>

// --- Numbers ---

void InsertThousandsSeparators(BLWString& text, char16_t separator)
{
    const char16_t sep[2] = {separator, 0};
    int32_t run = 0;
    // The terminator ends the last run too, so the walk includes it.
    for (int32_t i = 0; i <= text.Length(); ++i)
    {
        const char16_t c = text.GetAt(i);
        if (c >= u'0' && c <= u'9')
        {
            ++run;
            continue;
        }
        if (run >= 4)
        {
            for (int32_t m = 3 * ((run - 1) / 3); m >= 3; m -= 3)
            {
                text.Insert(sep, i - m);
                ++i;
            }
        }
        run = 0;
    }
}

void FormatNumberWithSeparator(BLWString& text)
{
    InsertThousandsSeparators(text, s_thousands_separator.GetWideText().GetAt(0));
}

BLWString FormatNumber(float value, bool suffix)
{
    const BLWString digits = BLString::Formatted("%.0f", static_cast<double>(value)).ToWide();
    const BLWString& separator = s_thousands_separator.GetWideText();
    BLWString out;
    int32_t first = 0;
    while (digits.GetAt(first) != 0 && !(digits.GetAt(first) >= u'0' && digits.GetAt(first) <= u'9'))
        ++first;
    int32_t count = 0;
    while (digits.GetAt(first + count) >= u'0' && digits.GetAt(first + count) <= u'9')
        ++count;
    out.Append(digits.Left(first));
    for (int32_t i = 0; i < count; ++i)
    {
        if (i > 0 && (count - i) % 3 == 0)
            out.Append(separator);
        const char16_t unit[2] = {digits.GetAt(first + i), 0};
        out.Append(unit);
    }
    out.Append(digits.Mid(first + count, digits.Length()));
    if (suffix)
        out.Append(u",-");
    return out;
}

BLWString FormatNumber(int32_t value, bool suffix)
{
    return FormatNumber(static_cast<float>(value), suffix);
}

// --- Machine fingerprint ---

namespace
{

BLRandom g_fingerprintGenerator;

uint32_t Fingerprint(uint32_t highestLeaf, const uint32_t vendorWords[3], const char* computerName,
                     BLRandom& gen)
{
    gen.Init(nullptr);
    gen.Mix(highestLeaf);
    for (int i = 0; i < 3; ++i)
        gen.Mix(vendorWords[i]);
    if (computerName != nullptr &&
        std::strlen(computerName) <= static_cast<size_t>(kFingerprintMaxNameLength))
    {
        for (const char* c = computerName; *c != 0; ++c)
            gen.Mix(static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c))));
    }
    return gen.NextInt();
}

} // namespace

uint32_t MachineFingerprintOf(uint32_t highestLeaf, const uint32_t vendorWords[3], const char* computerName)
{
    BLRandom gen;
    return Fingerprint(highestLeaf, vendorWords, computerName, gen);
}

uint32_t MachineFingerprint()
{
    const sys::CpuVendor vendor = sys::QueryCpuVendor();
    const std::string name = sys::ComputerName();
    return Fingerprint(vendor.mHighestLeaf, vendor.mWords, name.c_str(), g_fingerprintGenerator);
}

uint32_t NextFingerprintWord()
{
    return g_fingerprintGenerator.NextInt();
}

// --- Dates ---

namespace
{

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMillisecond = 10000;

bool IsLeapYear(int32_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int32_t DaysInMonth(int32_t y, int32_t m)
{
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1 January 1970 of a date of the proleptic Gregorian calendar.
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

constexpr int64_t kDaysTo1601 = DaysFromCivil(1601, 1, 1);

int32_t FieldAt(const char* text, int32_t start, int32_t count)
{
    char piece[8] = {};
    for (int32_t i = 0; i < count && text[start + i] != 0; ++i)
        piece[i] = text[start + i];
    return BLAtoi(piece);
}

} // namespace

bool CalendarToFileTime(const BLCalendarTime& t, BLFileTime& out)
{
    if (t.mYear < 1601 || t.mYear > 30827 || t.mMonth < 1 || t.mMonth > 12 || t.mDay < 1 ||
        t.mDay > DaysInMonth(t.mYear, t.mMonth) || t.mHour < 0 || t.mHour > 23 || t.mMinute < 0 ||
        t.mMinute > 59 || t.mSecond < 0 || t.mSecond > 59 || t.mMilliseconds < 0 || t.mMilliseconds > 999)
        return false;
    const int64_t days = DaysFromCivil(t.mYear, t.mMonth, t.mDay) - kDaysTo1601;
    const int64_t seconds = days * 86400 + t.mHour * 3600 + t.mMinute * 60 + t.mSecond;
    out = static_cast<BLFileTime>(seconds * kTicksPerSecond + t.mMilliseconds * kTicksPerMillisecond);
    return true;
}

bool FileTimeToCalendar(BLFileTime time, BLCalendarTime& out)
{
    if (time >= 0x8000000000000000ull)
        return false;
    const int64_t ticks = static_cast<int64_t>(time);
    const int64_t seconds = ticks / kTicksPerSecond;
    const int64_t days = seconds / 86400;
    const int64_t rest = seconds % 86400;
    BLCalendarTime t;
    CivilFromDays(days + kDaysTo1601, t.mYear, t.mMonth, t.mDay);
    t.mHour = static_cast<int32_t>(rest / 3600);
    t.mMinute = static_cast<int32_t>(rest / 60 % 60);
    t.mSecond = static_cast<int32_t>(rest % 60);
    t.mMilliseconds = static_cast<int32_t>(ticks % kTicksPerSecond / kTicksPerMillisecond);
    if (t.mYear > 30827)
        return false;
    out = t;
    return true;
}

bool ParseDateTime(const char* text, BLFileTime& out)
{
    if (text == nullptr || std::strlen(text) < 18)
        return false;
    BLCalendarTime t;
    t.mYear = FieldAt(text, 0, 4);
    t.mMonth = FieldAt(text, 5, 2);
    t.mDay = FieldAt(text, 8, 2);
    t.mHour = FieldAt(text, 11, 2);
    t.mMinute = FieldAt(text, 14, 2);
    t.mSecond = FieldAt(text, 17, 2);
    t.mMilliseconds = 0;
    // A date the calendar does not have leaves the caller's value alone.
    CalendarToFileTime(t, out);
    return true;
}

// --- Starting a program ---

namespace
{

void (*g_minimizeMainWindow)() = nullptr;

} // namespace

void SetMainWindowMinimizer(void (*minimize)())
{
    g_minimizeMainWindow = minimize;
}

bool RunProgram(const BLString& path, BLProgressNotify* progress, const std::vector<std::string>& args)
{
    if (g_minimizeMainWindow != nullptr)
        g_minimizeMainWindow();
    for (int i = 0; i < 10; ++i)
    {
        if (progress != nullptr)
            progress->Notify();
        sys::SleepMs(150);
    }
    // Paths reach the system as UTF-8.
    const BLWString wide = path.ToWide();
    return sys::StartProgram(sys::Utf16ToUtf8(wide.GetText() != nullptr ? wide.GetText() : u""), args);
}

// --- Processor clock ---

uint64_t MeasureProcessorClock()
{
    const uint64_t start = sys::CycleCounter();
    sys::SleepMs(1000);
    const uint64_t end = sys::CycleCounter();
    return (end - start) / 1000000u;
}

namespace
{

// A name that only the kit's own file reader finds (the engine's data
// directories): the same layout as LoadTgaImage reads, from its bytes.
bool ReadKitTga(const std::string& name, int32_t& width, int32_t& height, int32_t& bits,
                std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bytes;
    if (!kit::ReadWholeFile(name, bytes) || bytes.size() < 18)
        return false;
    const int32_t w = bytes[12] | (bytes[13] << 8);
    const int32_t h = bytes[14] | (bytes[15] << 8);
    const int32_t depth = bytes[16];
    const uint64_t size =
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(depth / 8);
    if ((depth != 24 && depth != 32) || size > bytes.size() - 18)
        return false;
    pixels.assign(bytes.begin() + 18, bytes.begin() + 18 + static_cast<std::ptrdiff_t>(size));
    width = w;
    height = h;
    bits = depth;
    return true;
}

} // namespace

void InstallKitTgaReader()
{
    kit::SetTgaReader(
        [](const std::string& name, int32_t& width, int32_t& height, int32_t& bits,
           std::vector<uint8_t>& pixels)
        {
            // a name without a device ("textures/x.tga") is one of the
            // engine's data directories, which only the kit's reader knows:
            // the file system is not asked, so it reports no miss
            const size_t colon = name.find(':');
            if (colon == std::string::npos || colon < 2)
                return ReadKitTga(name, width, height, bits, pixels);
            uint8_t* block = LoadTgaImage(BLWString(name.c_str()), width, height, bits);
            if (block == nullptr)
                return ReadKitTga(name, width, height, bits, pixels);
            pixels.assign(block,
                          block + static_cast<size_t>(width) * static_cast<size_t>(height) * (bits / 8));
            kit::HeapFree(block);
            return true;
        });
}
