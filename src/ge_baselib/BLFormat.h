#pragma once
// The program's printf-style formatter, for narrow (char) and wide (char16_t)
// output. The conversions mean what the program's format texts were written
// for, which is not what glibc means by them:
//
//   narrow format: %s narrow text (const char*),     %S wide text (const char16_t*)
//                  %c narrow character,              %C wide character
//   wide format:   %s wide text (const char16_t*),   %S narrow text (const char*)
//                  %c wide character,                %C narrow character
//   either:        %hs / %hc narrow, %ls / %lc / %ws / %wc wide
//
// Narrow text written into wide output widens byte n to unit n; a wide unit
// above 255 written into narrow output becomes '?'. A null text prints
// "(null)".
//
// Supported: flags "-+ #0", width and precision (digits or '*'), length
// modifiers hh h l ll L I I32 I64 j z t w, and the conversions
// d i u o x X c C s S f F e E g G a A p %. %p prints the pointer as 16
// upper-case hex digits. %n consumes its argument and writes nothing.
// An unknown conversion character is printed as itself.
//
// Return value and termination follow _vsnprintf: the number of units
// written when the whole output fits in count units; a NUL follows only when
// there is room for it (output of exactly count units is NOT terminated);
// when the output does not fit, the first count units are written, again
// without a NUL, and the result is -1. A caller that needs a terminated text
// passes one unit less than its buffer and terminates the last unit itself.

#include <cstdarg>
#include <cstddef>

int BLVsnprintf(char* buf, size_t count, const char* fmt, va_list args);
int BLSnprintf(char* buf, size_t count, const char* fmt, ...);
int BLVsnwprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list args);
int BLSnwprintf(char16_t* buf, size_t count, const char16_t* fmt, ...);
