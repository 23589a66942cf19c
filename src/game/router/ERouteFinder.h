#pragma once
// The route finder: time-sliced route searches.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>
#include <vector>

class EActor;

class ERouteFinder
{
public:
    // The one instance, null before Create and after Destroy.
    static ERouteFinder* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static ERouteFinder* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    ERouteFinder() = default;
    virtual ~ERouteFinder() = default;
    ERouteFinder(const ERouteFinder&) = delete;
    ERouteFinder& operator=(const ERouteFinder&) = delete;

    void Update();
    int32_t GetUpdateCount() const { return mUpdates; }

    // The obstacles and roads that searches take into account. The router
    // environment comes with the searches; so far it keeps who is in it.
    void AddObject(EActor* object);
    void RemoveObject(EActor* object);
    void AddVirtualObject(EActor* area);
    void RemoveVirtualObject(EActor* area);
    // rebuild: connect the street to the network at once
    void AddStreet(EActor* street, bool rebuild);
    void RemoveStreet(EActor* street, bool rebuild);
    bool Contains(const EActor* actor) const;

private:
    static ERouteFinder* sInstance;
    static bool sDestroyed;
    int32_t mUpdates = 0;
    std::vector<EActor*> mObjects;
    std::vector<EActor*> mVirtualObjects;
    std::vector<EActor*> mStreets;
};
