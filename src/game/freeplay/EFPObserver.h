#pragma once
// EFPObserver: the base of the freeplay observers. An observer follows one
// running incident after its start: most watch one game object (the
// pickpocket, the bomb, the failed traffic light), a few watch nothing
// (watched id 0) and act on the world as a whole. The freeplay controller
// keeps them in one list (EFreeplay_Observers.cpp), gives each one Update
// per tick, forwards the mission notifications to them and deletes an
// observer once its Update answers 1.
//
// The observer mark: while an observer exists, its watched object's
// mIncidentRole holds the observer's type id. The constructor sets it when
// the scene has the object, the destructor sets it back to -1 when the
// object is still there. The mark is the object's own state (saved and
// replicated with it), so an observer read from a save does not set it.
//
// Every class has a fixed type id, 0 to 44, which its save record and the
// load factory (EFPObserverFactory.h) use. Main thread only.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>

class EAction;
class EActor;
class EGenericObject;
class EPerson;
struct EActionInfo;

class EFPObserver : public ISerializable
{
public:
    // The type ids run from 0 to kTypeCount - 1.
    static constexpr int32_t kTypeCount = 45;
    // Some type ids the controller's dispatch rules name.
    static constexpr int32_t kTypeTrain = 4;
    static constexpr int32_t kTypeHostageTaking = 7;
    static constexpr int32_t kTypeDemonstration = 11;
    static constexpr int32_t kTypePunchFest = 13;
    static constexpr int32_t kTypeSuicideWindow = 16;
    static constexpr int32_t kTypeTumbledTree = 30;
    static constexpr int32_t kTypeCarAccident = 40;
    static constexpr int32_t kTypeTraining = 42;
    static constexpr int32_t kTypeMeteorShower = 43;
    // The insert mode of the observers' own actions: abort all, clear,
    // append.
    static constexpr int32_t kInsertMode = 4;

    // Stores both and marks the watched object when the scene has it.
    EFPObserver(int32_t typeId, int32_t watchedId);
    // For the load factory: type id -1 and watched id 0 until the loader
    // and SerializeFrom set them; no mark is touched.
    EFPObserver();
    // Resets the watched object's mark to -1 when the scene still has it.
    ~EFPObserver() override;
    EFPObserver(const EFPObserver&) = delete;
    EFPObserver& operator=(const EFPObserver&) = delete;

    // The base record: type id and watched id as int32, then the class's
    // own values. Reading refuses a short record (nothing changes then), a
    // type id outside the table and one that differs from the type the
    // loader created.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // 1: done (the controller deletes the observer), 0: go on.
    virtual int32_t Update() = 0;

    // ---- Notifications (the controller's dispatch rules decide who hears
    // what; see EFreeplay_Observers.cpp). The class name is the action's.
    // The answers mean what the mission hooks' answers mean.
    virtual int32_t OnActionFinished(const char* className, const EActionInfo& info)
    {
        (void)className, (void)info;
        return 0;
    }
    virtual int32_t OnActionStart(const char* className, const EActionInfo& info)
    {
        (void)className, (void)info;
        return 0;
    }
    virtual int32_t OnActionAborted(const char* className, const EActionInfo& info)
    {
        (void)className, (void)info;
        return 0;
    }
    // 0 the path's own rule, 1 remove the object, 2 restart at the path's
    // start, 3 leave the path.
    virtual int32_t OnPathEnd(EActor* path, EGenericObject* object)
    {
        (void)path, (void)object;
        return 0;
    }
    // The answer is not used.
    virtual bool OnObjectFlattened(EGenericObject* object, EGenericObject* vehicle)
    {
        (void)object, (void)vehicle;
        return true;
    }
    virtual bool CanFlattenObject(EGenericObject* object, EGenericObject* vehicle)
    {
        (void)object, (void)vehicle;
        return true;
    }
    // 0 the move's own handling, 1 the mover goes on through the obstacle.
    virtual int32_t OnMoveBlocked(EGenericObject* mover, EActor* obstacle, int32_t flags)
    {
        (void)mover, (void)obstacle, (void)flags;
        return 0;
    }
    virtual void OnPhysicsContact(EGenericObject* a, EGenericObject* b, const kit::Vector& point,
                                  const kit::Vector& normal, float force)
    {
        (void)a, (void)b, (void)point, (void)normal, (void)force;
    }
    // Hit object and hit point are null when the shot hit nothing.
    virtual bool CanShotHit(EPerson* shooter, EGenericObject* hitObject, const kit::Vector* hitPoint)
    {
        (void)shooter, (void)hitObject, (void)hitPoint;
        return true;
    }
    virtual void OnTrigger(const char* triggerName, EGenericObject* object)
    {
        (void)triggerName, (void)object;
    }
    virtual bool CanIssueCommand(const char* command, EGenericObject* unit, EGenericObject* target)
    {
        (void)command, (void)unit, (void)target;
        return true;
    }
    virtual void OnUseFinished(EGenericObject* user, EGenericObject* used) { (void)user, (void)used; }
    // ---- end of notifications

    // The building the hostage-taking observer keeps (its dispatch rule);
    // -1 for every other class.
    virtual int32_t GetKeptBuildingId() const { return -1; }

    int32_t GetTypeId() const { return mTypeId; }
    // The loader gives an observer the type id it read before the record.
    void SetTypeId(int32_t typeId) { mTypeId = typeId; }
    int32_t GetWatchedId() const { return mWatchedId; }
    // Lets go of the watched object without touching its mark: an observer
    // of a load that failed is deleted so, as the mark is the object's own
    // saved state.
    void ForgetObject() { mWatchedId = -1; }
    // The watched generic object from the scene; null when it is gone.
    EGenericObject* GetObject() const;

    // The person is out of play: null, an empty action list, in a vehicle,
    // with a carrier, carried, injured or dead, or hidden.
    static bool IsOutOfPlay(EPerson* person);
    // The same for the watched person; also when the scene has no person
    // with the watched id.
    bool IsPersonOutOfPlay() const;

    // Inserts the action (made by the caller) into the object's action list
    // with kInsertMode, then initialises it; a refused insert or a failed
    // initialisation leaves no action behind (null). A placed action is
    // written to the object's action record while its actions are recorded.
    static EAction* InsertAction(EGenericObject& object, EAction* action,
                                 const std::function<bool(EAction& action, EGenericObject* owner)>& init);

protected:
    int32_t mTypeId = -1;
    int32_t mWatchedId = 0;
};
