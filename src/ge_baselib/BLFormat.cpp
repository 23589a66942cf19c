#include "ge_baselib/BLFormat.h"

#include "ge_baselib/BLCharCase.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace
{

// Collects output up to the caller's count; past that it only remembers that
// something was cut, so long paddings end as soon as the buffer is full.
template <class C>
class Sink
{
public:
    Sink(C* buf, size_t count) : mBuf(buf), mCount(count) {}

    void Put(C c)
    {
        if (mPos < mCount)
            mBuf[mPos++] = c;
        else
            mCut = true;
    }
    void Repeat(C c, size_t n)
    {
        for (; n > 0 && !mCut; --n)
            Put(c);
    }
    bool Full() const { return mCut; }

    int Finish()
    {
        if (mCut)
            return -1;
        if (mPos < mCount)
            mBuf[mPos] = 0;
        return mPos > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(mPos);
    }

private:
    C* mBuf;
    size_t mCount;
    size_t mPos = 0;
    bool mCut = false;
};

enum class Len
{
    None,
    HH,
    H,
    L,
    LL,
    BigL,
    I,
    I32,
    I64,
    J,
    Z,
    T,
    W,
};

struct Directive
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1; // -1: none given
    Len len = Len::None;
    char conv = 0;
};

template <class C>
C Out(char c)
{
    if constexpr (sizeof(C) == 1)
        return c;
    else
        return BLWidenChar(c);
}

template <class C>
C OutWide(char16_t c)
{
    if constexpr (sizeof(C) == 1)
        return BLNarrowChar(c);
    else
        return c;
}

template <class C>
void PadAndWrite(Sink<C>& sink, const Directive& directive, size_t length, auto&& writeBody)
{
    const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
    const size_t pad = width > length ? width - length : 0;
    if (!directive.left)
        sink.Repeat(Out<C>(directive.zero ? '0' : ' '), pad);
    writeBody();
    if (directive.left)
        sink.Repeat(Out<C>(' '), pad);
}

template <class C>
void WriteNarrowText(Sink<C>& sink, const Directive& directive, const char* text)
{
    if (text == nullptr)
        text = "(null)";
    size_t n = 0;
    const size_t max = directive.precision >= 0 ? static_cast<size_t>(directive.precision) : SIZE_MAX;
    while (n < max && text[n])
        ++n;
    PadAndWrite(sink, directive, n,
                [&]
                {
                    for (size_t i = 0; i < n && !sink.Full(); ++i)
                        sink.Put(Out<C>(text[i]));
                });
}

template <class C>
void WriteWideText(Sink<C>& sink, const Directive& directive, const char16_t* text)
{
    if (text == nullptr)
        text = u"(null)";
    const size_t max = directive.precision >= 0 ? static_cast<size_t>(directive.precision) : SIZE_MAX;
    const size_t n = BLWcsnlen(text, max);
    PadAndWrite(sink, directive, n,
                [&]
                {
                    for (size_t i = 0; i < n && !sink.Full(); ++i)
                        sink.Put(OutWide<C>(text[i]));
                });
}

template <class C>
void WriteChar(Sink<C>& sink, const Directive& directive, C c)
{
    PadAndWrite(sink, directive, 1, [&] { sink.Put(c); });
}

template <class C>
void WriteInteger(Sink<C>& sink, const Directive& directive, uint64_t magnitude, bool negative)
{
    char digits[72];
    int n = 0;
    unsigned base = 10;
    const char* alphabet = "0123456789abcdef";
    switch (directive.conv)
    {
    case 'o':
        base = 8;
        break;
    case 'x':
        base = 16;
        break;
    case 'X':
    case 'p':
        base = 16;
        alphabet = "0123456789ABCDEF";
        break;
    default:
        break;
    }
    for (uint64_t v = magnitude; v != 0; v /= base)
        digits[n++] = alphabet[v % base];

    // The precision is the minimum number of digits; 0 with the value 0
    // prints no digits at all.
    int precision = directive.precision >= 0 ? directive.precision : 1;
    if (directive.conv == 'p')
        precision = 16;
    size_t zeros = precision > n ? static_cast<size_t>(precision - n) : 0;
    if (directive.conv == 'o' && directive.alt && zeros == 0 && (n == 0 || digits[n - 1] != '0'))
        zeros = 1;

    char prefix[3] = {0, 0, 0};
    int prefixLen = 0;
    const bool isSigned = directive.conv == 'd' || directive.conv == 'i';
    if (isSigned)
    {
        if (negative)
            prefix[prefixLen++] = '-';
        else if (directive.plus)
            prefix[prefixLen++] = '+';
        else if (directive.space)
            prefix[prefixLen++] = ' ';
    }
    if (directive.alt && magnitude != 0 && (directive.conv == 'x' || directive.conv == 'X'))
    {
        prefix[prefixLen++] = '0';
        prefix[prefixLen++] = directive.conv;
    }

    size_t body = static_cast<size_t>(prefixLen) + zeros + static_cast<size_t>(n);
    const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
    // The 0 flag pads between sign and digits, and only without a precision.
    if (directive.zero && !directive.left && directive.precision < 0 && width > body)
    {
        zeros += width - body;
        body = width;
    }
    const size_t pad = width > body ? width - body : 0;
    if (!directive.left)
        sink.Repeat(Out<C>(' '), pad);
    for (int i = 0; i < prefixLen; ++i)
        sink.Put(Out<C>(prefix[i]));
    sink.Repeat(Out<C>('0'), zeros);
    while (n > 0 && !sink.Full())
        sink.Put(Out<C>(digits[--n]));
    if (directive.left)
        sink.Repeat(Out<C>(' '), pad);
}

// Beyond this many digits a double's decimal (or hex) expansion is all zeros,
// so larger precisions are formatted with this one and the zeros added here;
// the C library would otherwise take as long as the zeros are many.
constexpr int kMaxFloatPrecision = 1100;

// Floats go through the C library, one conversion at a time, so that their
// digits are exactly those of printf. Width and padding are applied here, so
// a huge width costs no more than the room left in the output.
template <class C>
void WriteFloat(Sink<C>& sink, const Directive& directive, bool isLong, long double value)
{
    char fmt[16];
    int f = 0;
    fmt[f++] = '%';
    if (directive.plus)
        fmt[f++] = '+';
    if (directive.space)
        fmt[f++] = ' ';
    if (directive.alt)
        fmt[f++] = '#';
    fmt[f++] = '.';
    fmt[f++] = '*';
    if (isLong)
        fmt[f++] = 'L';
    fmt[f++] = directive.conv;
    fmt[f] = 0;

    int precision = directive.precision;
    size_t extraZeros = 0;
    if (precision > kMaxFloatPrecision)
    {
        const char c = directive.conv;
        const bool keepsZeros = c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'a' || c == 'A' ||
                                ((c == 'g' || c == 'G') && directive.alt);
        if (keepsZeros && std::isfinite(value))
            extraZeros = static_cast<size_t>(precision - kMaxFloatPrecision);
        precision = kMaxFloatPrecision;
    }

    auto print = [&](char* out, size_t size)
    {
        // The decimal forms of a finite double come from std::to_chars, whose
        // digits are printf's (exactly rounded) without printf's set-up; the
        // alternate form, long doubles, hex and the rest go to the C library.
        const char c = directive.conv;
        const bool decimal = c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G';
        // A negative precision counts as none: six digits.
        const int digits = precision < 0 ? 6 : precision;
        if (!isLong && decimal && !directive.alt && digits <= 100 && size >= 512 && std::isfinite(value))
        {
            const double v = static_cast<double>(value);
            char* p = out;
            if (!std::signbit(v) && (directive.plus || directive.space))
                *p++ = directive.plus ? '+' : ' ';
            const std::chars_format form = c == 'f' || c == 'F'   ? std::chars_format::fixed
                                           : c == 'e' || c == 'E' ? std::chars_format::scientific
                                                                  : std::chars_format::general;
            const std::to_chars_result r = std::to_chars(p, out + size - 1, v, form, digits);
            if (r.ec == std::errc())
            {
                if (c == 'E' || c == 'G')
                {
                    for (char* q = p; q < r.ptr; ++q)
                        *q = *q == 'e' ? 'E' : *q;
                }
                *r.ptr = 0;
                return static_cast<int>(r.ptr - out);
            }
        }
        return isLong ? std::snprintf(out, size, fmt, precision, value)
                      : std::snprintf(out, size, fmt, precision, static_cast<double>(value));
    };
    char small[512];
    const int needed = print(small, sizeof small);
    if (needed < 0)
        return;
    const char* text = small;
    std::string big;
    if (static_cast<size_t>(needed) >= sizeof small)
    {
        big.resize(static_cast<size_t>(needed) + 1);
        print(big.data(), big.size());
        text = big.data();
    }
    const size_t length = static_cast<size_t>(needed);

    // The added zeros go in front of the exponent, if there is one.
    size_t zerosAt = length;
    if (extraZeros > 0)
    {
        const bool hex = directive.conv == 'a' || directive.conv == 'A';
        for (size_t i = 0; i < length; ++i)
        {
            const char c = text[i];
            if (hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E'))
            {
                zerosAt = i;
                break;
            }
        }
    }
    // Sign, and the 0x of the hex forms, stay in front of zero padding.
    size_t prefix = 0;
    if (length > 0 && (text[0] == '-' || text[0] == '+' || text[0] == ' '))
        prefix = 1;
    if ((directive.conv == 'a' || directive.conv == 'A') && length >= prefix + 2 && text[prefix] == '0')
        prefix += 2;

    const size_t total = length + extraZeros;
    const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
    const size_t pad = width > total ? width - total : 0;
    const bool zeroPad = directive.zero && !directive.left && std::isfinite(value);

    auto put = [&](size_t from, size_t to)
    {
        for (size_t i = from; i < to && !sink.Full(); ++i)
            sink.Put(Out<C>(text[i]));
    };
    if (!directive.left && !zeroPad)
        sink.Repeat(Out<C>(' '), pad);
    put(0, prefix);
    if (zeroPad)
        sink.Repeat(Out<C>('0'), pad);
    put(prefix, zerosAt);
    sink.Repeat(Out<C>('0'), extraZeros);
    put(zerosAt, length);
    if (directive.left)
        sink.Repeat(Out<C>(' '), pad);
}

template <class F>
inline char Ascii(F c)
{
    return static_cast<unsigned>(c) < 128 ? static_cast<char>(c) : '\x7f';
}

// The argument list, wrapped so the steps of one format can share it (a
// va_list cannot be passed on by reference portably).
struct Args
{
    va_list list;
};

// The flags "-+ #0", in any order and number.
template <class C>
const C* ParseFlags(const C* p, Directive& directive)
{
    for (;; ++p)
    {
        const char c = Ascii(*p);
        if (c == '-')
            directive.left = true;
        else if (c == '+')
            directive.plus = true;
        else if (c == ' ')
            directive.space = true;
        else if (c == '#')
            directive.alt = true;
        else if (c == '0')
            directive.zero = true;
        else
            return p;
    }
}

// Decimal digits, held at INT_MAX instead of overflowing.
template <class C>
const C* ParseDigits(const C* p, int& value)
{
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value > (INT_MAX - 9) / 10 ? INT_MAX : value * 10 + (*p - '0');
    return p;
}

// The width, given in digits or as '*' from the arguments; a negative
// argument means the '-' flag and its magnitude.
template <class C>
const C* ParseWidth(const C* p, Args& args, Directive& directive)
{
    if (*p != '*')
        return ParseDigits(p, directive.width);
    directive.width = va_arg(args.list, int);
    if (directive.width < 0)
    {
        directive.left = true;
        directive.width = directive.width == INT_MIN ? INT_MAX : -directive.width;
    }
    return p + 1;
}

// The precision after '.', in digits or as '*'; a lone '.' is 0 and a
// negative argument counts as none given.
template <class C>
const C* ParsePrecision(const C* p, Args& args, Directive& directive)
{
    if (*p != '.')
        return p;
    ++p;
    directive.precision = 0;
    if (*p != '*')
        return ParseDigits(p, directive.precision);
    directive.precision = va_arg(args.list, int);
    if (directive.precision < 0)
        directive.precision = -1;
    return p + 1;
}

// The length modifiers hh h l ll L w j z t I I32 I64.
template <class C>
const C* ParseLength(const C* p, Directive& directive)
{
    switch (Ascii(*p))
    {
    case 'h':
        ++p;
        directive.len = Len::H;
        if (*p == 'h')
        {
            ++p;
            directive.len = Len::HH;
        }
        break;
    case 'l':
        ++p;
        directive.len = Len::L;
        if (*p == 'l')
        {
            ++p;
            directive.len = Len::LL;
        }
        break;
    case 'L':
        ++p;
        directive.len = Len::BigL;
        break;
    case 'w':
        ++p;
        directive.len = Len::W;
        break;
    case 'j':
        ++p;
        directive.len = Len::J;
        break;
    case 'z':
        ++p;
        directive.len = Len::Z;
        break;
    case 't':
        ++p;
        directive.len = Len::T;
        break;
    case 'I':
        ++p;
        directive.len = Len::I;
        if (p[0] == '6' && p[1] == '4')
        {
            p += 2;
            directive.len = Len::I64;
        }
        else if (p[0] == '3' && p[1] == '2')
        {
            p += 2;
            directive.len = Len::I32;
        }
        break;
    default:
        break;
    }
    return p;
}

// Parses one conversion (flags, width, precision, length), p standing behind its '%'. Width and
// precision given as '*' are taken from the arguments here. The position of
// the conversion character, or null when the format ends before it.
template <class C>
const C* ParseDirective(const C* p, Args& args, Directive& directive)
{
    p = ParseFlags(p, directive);
    p = ParseWidth(p, args, directive);
    p = ParsePrecision(p, args, directive);
    p = ParseLength(p, directive);
    if (*p == 0)
        return nullptr;
    directive.conv = Ascii(*p);
    return p;
}

int64_t TakeSigned(Args& args, Len len)
{
    switch (len)
    {
    case Len::HH:
        return static_cast<signed char>(va_arg(args.list, int));
    case Len::H:
        return static_cast<short>(va_arg(args.list, int));
    case Len::L:
        return va_arg(args.list, long);
    case Len::LL:
    case Len::I64:
        return va_arg(args.list, long long);
    case Len::J:
        return va_arg(args.list, intmax_t);
    case Len::Z:
    case Len::T:
    case Len::I:
        return va_arg(args.list, ptrdiff_t);
    default:
        return va_arg(args.list, int);
    }
}

uint64_t TakeUnsigned(Args& args, Len len)
{
    switch (len)
    {
    case Len::HH:
        return static_cast<unsigned char>(va_arg(args.list, unsigned));
    case Len::H:
        return static_cast<unsigned short>(va_arg(args.list, unsigned));
    case Len::L:
        return va_arg(args.list, unsigned long);
    case Len::LL:
    case Len::I64:
        return va_arg(args.list, unsigned long long);
    case Len::J:
        return va_arg(args.list, uintmax_t);
    case Len::Z:
    case Len::T:
    case Len::I:
        return va_arg(args.list, size_t);
    default:
        return va_arg(args.list, unsigned);
    }
}

// Whether a %c, %C, %s or %S argument is wide: the plain letter is the
// format's own width, the capital the other one; h and l/w name the width
// outright.
template <class C>
bool TakesWideArgument(const Directive& directive)
{
    constexpr bool kWide = sizeof(C) != 1;
    if (directive.len == Len::H)
        return false;
    if (directive.len == Len::L || directive.len == Len::W)
        return true;
    const bool plain = directive.conv == 'c' || directive.conv == 's';
    return plain == kWide;
}

// Produces one parsed conversion, taking its argument. `written` is the
// conversion character as the format holds it; an unknown conversion prints
// it unchanged.
template <class C>
void Produce(Sink<C>& sink, const Directive& directive, C written, Args& args)
{
    switch (directive.conv)
    {
    case 'd':
    case 'i':
    {
        const int64_t v = TakeSigned(args, directive.len);
        const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        WriteInteger(sink, directive, magnitude, v < 0);
        break;
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        WriteInteger(sink, directive, TakeUnsigned(args, directive.len), false);
        break;
    case 'p':
    {
        const void* v = va_arg(args.list, const void*);
        Directive pointerDirective = directive;
        pointerDirective.precision = -1;
        pointerDirective.alt = false;
        WriteInteger(sink, pointerDirective, reinterpret_cast<uintptr_t>(v), false);
        break;
    }
    case 'c':
    case 'C':
    {
        const int v = va_arg(args.list, int);
        if (TakesWideArgument<C>(directive))
            WriteChar(sink, directive, OutWide<C>(static_cast<char16_t>(v)));
        else
            WriteChar(sink, directive, Out<C>(static_cast<char>(v)));
        break;
    }
    case 's':
    case 'S':
        if (TakesWideArgument<C>(directive))
            WriteWideText(sink, directive, va_arg(args.list, const char16_t*));
        else
            WriteNarrowText(sink, directive, va_arg(args.list, const char*));
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (directive.len == Len::BigL)
            WriteFloat(sink, directive, true, va_arg(args.list, long double));
        else
            WriteFloat(sink, directive, false, va_arg(args.list, double));
        break;
    case 'n':
        // Writing through a pointer taken from the argument list is never
        // wanted; the argument is consumed so the rest stays aligned.
        (void)va_arg(args.list, void*);
        break;
    case '%':
        sink.Put(Out<C>('%'));
        break;
    default:
        sink.Put(written);
        break;
    }
}

template <class C>
int Format(C* buf, size_t count, const C* fmt, va_list list)
{
    Sink<C> sink(buf, count);
    if (fmt == nullptr)
        return sink.Finish();

    Args args;
    va_copy(args.list, list);
    for (const C* p = fmt; *p && !sink.Full();)
    {
        if (*p != '%')
        {
            sink.Put(*p++);
            continue;
        }
        Directive directive;
        const C* conversion = ParseDirective(p + 1, args, directive);
        if (conversion == nullptr)
            break;
        Produce(sink, directive, *conversion, args);
        p = conversion + 1;
    }
    va_end(args.list);
    return sink.Finish();
}

} // namespace

int BLVsnprintf(char* buf, size_t count, const char* fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int result = Format(buf, count, fmt, copy);
    va_end(copy);
    return result;
}

int BLSnprintf(char* buf, size_t count, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int result = Format(buf, count, fmt, args);
    va_end(args);
    return result;
}

int BLVsnwprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int result = Format(buf, count, fmt, copy);
    va_end(copy);
    return result;
}

int BLSnwprintf(char16_t* buf, size_t count, const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int result = Format(buf, count, fmt, args);
    va_end(args);
    return result;
}
