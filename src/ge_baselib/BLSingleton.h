#pragma once
// The one form of a program-wide object (a manager, registry or cache of
// which the program holds exactly one): one instance pointer and one
// "destroyed" flag per class, reached through the same names everywhere.
//
//   class EScene : public BLSingleton<EScene> { ... };
//
//   EScene::Create();          // makes it when there is none
//   EScene::GetInstance();     // the instance, null before Create
//   EScene::Destroy();         // sets the flag, deletes it, clears the pointer
//   EScene::DestroyAtExit();   // what an exit holder runs: Destroy unless done
//
// A class that is made on first use derives from BLSingletonOnFirstUse
// instead: its GetInstance makes the instance, GetExisting never does.
//
// The orderly shutdown deletes each object with Destroy; a holder object at
// file scope (BLSingletonExitHolder, or the application's list of holders)
// runs DestroyAtExit when the process ends. The flag makes sure that
// whichever comes first deletes the object and the other does nothing.
// Creating the object again clears the flag. A singleton cannot be copied.
// Main thread only.

#include <new>

template <typename T>
class BLSingletonOnFirstUse;

template <typename T>
class BLSingleton
{
public:
    // The instance; null before Create and after Destroy.
    static T* GetInstance() { return sInstance; }

    // Makes the instance when there is none and clears the destroyed flag.
    // Null when memory is short.
    static T* Create() { return Make(true); }

    // Sets the destroyed flag, clears the pointer and deletes the instance
    // (when there is one). The pointer is cleared first, so code that runs
    // inside the destructor already finds no instance.
    static void Destroy()
    {
        sDestroyed = true;
        T* instance = sInstance;
        sInstance = nullptr;
        delete instance;
    }

    // The exit holder's step: Destroy, unless something destroyed the
    // instance before and nothing created it again since.
    static void DestroyAtExit()
    {
        if (!sDestroyed)
            Destroy();
    }

    static bool IsDestroyed() { return sDestroyed; }

    BLSingleton(const BLSingleton&) = delete;
    BLSingleton& operator=(const BLSingleton&) = delete;

protected:
    BLSingleton() = default;
    // An instance deleted by other means than Destroy still clears the
    // pointer, so a later Destroy does nothing.
    ~BLSingleton()
    {
        if (sInstance == this)
            sInstance = nullptr;
    }

private:
    friend class BLSingletonOnFirstUse<T>;

    // A class whose constructor is private names BLSingleton<T> its friend.
    static T* Make(bool mayFail)
    {
        if (sInstance == nullptr)
        {
            sInstance = mayFail ? new (std::nothrow) T() : new T();
            sDestroyed = false;
        }
        return sInstance;
    }

    static inline T* sInstance = nullptr;
    static inline bool sDestroyed = false;
};

template <typename T>
class BLSingletonOnFirstUse : public BLSingleton<T>
{
public:
    // The instance, made when there is none. Never null: a failed
    // allocation throws.
    static T* GetInstance() { return BLSingleton<T>::Make(false); }

    // The instance when it exists; never makes one. For code that may run
    // after the shutdown deleted the instance.
    static T* GetExisting() { return BLSingleton<T>::GetInstance(); }

protected:
    BLSingletonOnFirstUse() = default;
    ~BLSingletonOnFirstUse() = default;
};

// Runs T::DestroyAtExit when the process ends. Define one at file scope in
// the translation unit whose order of static objects fixes when it runs.
template <typename T>
struct BLSingletonExitHolder
{
    ~BLSingletonExitHolder() { T::DestroyAtExit(); }
};
