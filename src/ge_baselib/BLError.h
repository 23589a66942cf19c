#pragma once
// The base library's one exception: thrown by value for exhausted memory and
// a negative array size, and caught nowhere by its type. Constructing one
// writes its report line to the log, so the report exists even though the
// exception then ends the program.

#include <cstdint>
#include <new>

class BLError
{
public:
    enum Code : int32_t
    {
        kOutOfMemory = 1,
        kInvalidArraySize = 2,
    };

    // Null texts are stored as "UNKNOWN". Writes
    // "*** EXCEPTION %x at %s (%i): %s" to the log.
    BLError(const char* message, int32_t code, const char* file, int32_t line);
    BLError(const BLError& other);
    BLError& operator=(const BLError& other);
    ~BLError();

    const char* GetMessage() const { return mMessage; }
    int32_t GetCode() const { return mCode; }
    const char* GetFile() const { return mFile; }
    int32_t GetLine() const { return mLine; }

private:
    char* mMessage = nullptr;
    int32_t mCode = 0;
    char* mFile = nullptr;
    int32_t mLine = 0;
};

// Makes the error (which logs it) and throws it.
[[noreturn]] void BLRaise(const char* message, int32_t code, const char* file, int32_t line);
[[noreturn]] inline void BLRaiseOutOfMemory(const char* file, int32_t line)
{
    BLRaise("Out of memory", BLError::kOutOfMemory, file, line);
}

// Runs make () and turns an exhausted heap (std::bad_alloc) into the
// library's "Out of memory" error naming source and line: for code that
// allocates with the standard library but reports as the base library does.
template <typename Make>
auto BLOrOutOfMemory(const char* source, int32_t line, Make&& make) -> decltype(make())
{
    try
    {
        return make();
    }
    catch (const std::bad_alloc&)
    {
        BLRaiseOutOfMemory(source, line);
    }
}
