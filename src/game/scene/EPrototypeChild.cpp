/*
 * Saves, loads and keeps the parts that a prototype is built from, each a reference to another
 * prototype with its own placement. Loading walks the "Child" elements, picks a class from the
 * stored type, lets the object read itself and appends it to the list. A part read from a file
 * knows its prototype only by file name; a later resolve step turns the name into a pointer and
 * drops parts that have none. All parts draw ids from one shared counter, which reading pushes
 * past each stored id. The derived parts write and read the common data first, then their own
 * nested element.
 */
#include "game/scene/EPrototypeChild.h"

#include "game/controller/LoadTimeProfiler.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "ge_baselib/BLConsole.h"

#include <algorithm>
#include <cstdio>

namespace
{

int32_t g_nextChildId = 1;

// Three decimals per matrix cell, so 0.70710678 is stored as 0.707 and a rotation comes back
// slightly rounded.
const char* const kRotationFormat = "%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f";

BLString FormatRotation(const kit::Matrix3& rotation)
{
    const float* m = rotation.m;
    return BLString::Formatted(
        kRotationFormat, static_cast<double>(m[0]), static_cast<double>(m[1]), static_cast<double>(m[2]),
        static_cast<double>(m[3]), static_cast<double>(m[4]), static_cast<double>(m[5]),
        static_cast<double>(m[6]), static_cast<double>(m[7]), static_cast<double>(m[8]));
}

} // namespace

// Returns true only when nine numbers were read; on null or short text the caller's matrix stays
// untouched, because the cells are collected in a local array first.
bool ParseRotationText(const char16_t* text, kit::Matrix3& rotation)
{
    if (text == nullptr)
        return false;
    const BLString narrow = BLWString(text).ToNarrow();
    float m[9] = {};
    if (std::sscanf(narrow.GetText(), "%f %f %f %f %f %f %f %f %f", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5],
                    &m[6], &m[7], &m[8]) != 9)
        return false;
    for (int32_t k = 0; k < 9; ++k)
        rotation.m[k] = m[k];
    return true;
}

BLString FormatRotationText(const kit::Matrix3& rotation)
{
    return FormatRotation(rotation);
}

// Each construction uses up an id, even if Read replaces it afterwards. With the counter at 5, a
// new child gets 5 and the counter becomes 6; reading a stored id of 20 then moves it to 21.
EPrototypeChild::EPrototypeChild(EPrototype* prototype, int32_t type) : mType(type), mId(g_nextChildId++)
{
    SetPrototype(prototype);
}

// Only peeks: the id is not reserved, and the next child constructed takes it.
int32_t EPrototypeChild::GetNextId()
{
    return g_nextChildId;
}

// Keeps later children from receiving an id already loaded. With the counter at 5, id 9 moves it
// to 10, while id 3 changes nothing. INT32_MAX is ignored because adding 1 would overflow.
void EPrototypeChild::RaiseNextId(int32_t id)
{
    if (id < INT32_MAX && g_nextChildId <= id)
        g_nextChildId = id + 1;
}

// Pointer and file name change together, since Write stores only the name; null clears both.
void EPrototypeChild::SetPrototype(EPrototype* prototype)
{
    mPrototype = prototype;
    mFileName = prototype != nullptr ? prototype->GetFileName() : BLWString(u"");
}

// Looks the file name up only while no pointer is set, so a resolved child costs nothing to ask
// again. Without a manager the pointer stays null and the result is false.
bool EPrototypeChild::ResolvePrototype()
{
    if (mPrototype == nullptr)
    {
        if (EPrototypeManager* manager = EPrototypeManager::GetInstance())
            mPrototype = manager->GetPrototype(mFileName);
    }
    return mPrototype != nullptr;
}

// Returns the new element so that derived classes can nest their own element inside it.
PrototypeElement EPrototypeChild::Write(const PrototypeElement& parent) const
{
    PrototypeElement e = parent.AddChild("Child");
    e.SetInt("Type", mType);
    e.SetInt("ID", mId);
    e.SetText("Name", mName);
    e.SetText("Filename", mFileName);
    e.SetFloat("PosX", mPosition.x, "%.1f");
    e.SetFloat("PosY", mPosition.y, "%.1f");
    e.SetFloat("PosZ", mPosition.z, "%.1f");
    e.SetText("Rotation", FormatRotation(mRotation));
    e.SetBool("Instantiate", mInstantiate);
    e.SetBool("WithCollisionBox", mWithCollisionBox);
    e.SetInt("BurnStatus", mBurnStatus);
    return e;
}

// Fills the common fields but does not look up the prototype; ResolvePrototype does that later
// from the file name.
void EPrototypeChild::Read(const PrototypeElement& e)
{
    const LoadTimeScope scope(e.IsBinary() ? "PrototypeChildFromBinaryXML" : "PrototypeChild");
    mType = e.IntOr("Type", 0);
    if (!e.IsBinary())
        mId = e.IntOr("ID", 0);
    else
        e.GetInt("ID", mId);
    mName = BLWString(u"");
    e.GetText("Name", mName);
    mFileName = BLWString(u"");
    e.GetText("Filename", mFileName);
    mPosition = kit::Vector(e.FloatOr("PosX", 0.0f), e.FloatOr("PosY", 0.0f), e.FloatOr("PosZ", 0.0f));
    // The angles win when both forms are present. Write emits only the matrix text, so saving
    // converts an older entry.
    if (e.Has("RotX"))
    {
        // the older form: Euler angles
        mRotation =
            kit::EulerToMatrix(e.FloatOr("RotX", 0.0f), e.FloatOr("RotY", 0.0f), e.FloatOr("RotZ", 0.0f));
    }
    else
        ParseRotationText(e.Text("Rotation"), mRotation);
    mInstantiate = e.IntOr("Instantiate", 0) != 0;
    mWithCollisionBox = e.IntOr("WithCollisionBox", 0) != 0;
    mBurnStatus = e.IntOr("BurnStatus", 0);
    // A missing or zero status becomes 7, so no child has status 0 after a read.
    if (mBurnStatus == 0)
        mBurnStatus = 7;
    RaiseNextId(mId);
}

PrototypeElement EPrototypeVehicleWheel::Write(const PrototypeElement& parent) const
{
    PrototypeElement e = EPrototypeChild::Write(parent);
    e.AddChild("VehicleWheel").SetBool("Steering", mSteering);
    return e;
}

void EPrototypeVehicleWheel::Read(const PrototypeElement& element)
{
    const LoadTimeScope scope(element.IsBinary() ? "PrototypeVehicleWheelFromBinaryXML"
                                                 : "PrototypeVehicleWheel");
    EPrototypeChild::Read(element);
    // Reset first, so a child without the nested element ends up not steering.
    mSteering = false;
    if (const PrototypeElement wheel = element.FirstChild("VehicleWheel"))
        mSteering = wheel.IntOr("Steering", 0) != 0;
}

PrototypeElement EPrototypeDoor::Write(const PrototypeElement& parent) const
{
    PrototypeElement e = EPrototypeChild::Write(parent);
    PrototypeElement door = e.AddChild("Door");
    // decimals, so that a slanted axis survives the XML form
    door.SetFloat("AxisX", mAxis.x, "%.3f");
    door.SetFloat("AxisY", mAxis.y, "%.3f");
    door.SetFloat("AxisZ", mAxis.z, "%.3f");
    door.SetFloat("OpenAngle", mOpenAngle, "%.3f");
    door.SetInt("Type", mDoorType);
    door.SetInt("ActionType", mActionType);
    door.SetText("OpenSound", mOpenSound);
    door.SetText("CloseSound", mCloseSound);
    door.SetInt("GroupId", mGroupId);
    door.SetBool("Entrance", mEntrance);
    return e;
}

void EPrototypeDoor::Read(const PrototypeElement& element)
{
    const LoadTimeScope scope(element.IsBinary() ? "PrototypeDoorFromBinaryXML" : "EPrototypeDoor");
    EPrototypeChild::Read(element);
    const PrototypeElement door = element.FirstChild("Door");
    // Without a "Door" element the common part is read and the door's own fields keep their
    // present values.
    if (!door)
        return;
    mAxis =
        kit::Vector(door.FloatOr("AxisX", 0.0f), door.FloatOr("AxisY", 0.0f), door.FloatOr("AxisZ", 0.0f));
    mOpenAngle = door.FloatOr("OpenAngle", 0.0f);
    mDoorType = door.IntOr("Type", 0);
    mActionType = door.IntOr("ActionType", 0);
    mOpenSound = BLString("");
    door.GetText("OpenSound", mOpenSound);
    mCloseSound = BLString("");
    door.GetText("CloseSound", mCloseSound);
    mGroupId = door.IntOr("GroupId", 0);
    mEntrance = door.IntOr("Entrance", 0) != 0;
}

PrototypeElement EPrototypeVehicleSuperstructure::Write(const PrototypeElement& parent) const
{
    PrototypeElement e = EPrototypeChild::Write(parent);
    // The element carries no attributes; loading chooses the class by "Type", not by this element.
    e.AddChild("VehicleSuperstructure");
    return e;
}

// Returns a child that has already read the element, or null for an unknown type. The prototype
// file's path serves only the console message.
std::unique_ptr<EPrototypeChild> CreateChildFromElement(const PrototypeElement& element,
                                                        const BLWString& prototypeFile)
{
    const int32_t type = element.IntOr("Type", 0);
    std::unique_ptr<EPrototypeChild> child;
    switch (type)
    {
    case EPrototypeChild::kTypePlain:
        child = std::make_unique<EPrototypeChild>();
        break;
    case EPrototypeChild::kTypeObsoleteDoor:
    {
        BLWString file;
        element.GetText("Filename", file);
        ConsolePrintf("?prototype %S with obsolete type %d", file.GetText() != nullptr ? file.GetText() : u"",
                      type);
        // Loaded as a door, but Read then sets the type from the file, so the obsolete number is
        // kept and written back on saving.
        child = std::make_unique<EPrototypeDoor>();
        break;
    }
    case EPrototypeChild::kTypeWheel:
        child = std::make_unique<EPrototypeVehicleWheel>();
        break;
    case EPrototypeChild::kTypeDoor:
        child = std::make_unique<EPrototypeDoor>();
        break;
    case EPrototypeChild::kTypeSuperstructure:
        child = std::make_unique<EPrototypeVehicleSuperstructure>();
        break;
    default:
        // no class exists for it: the element is left out
        ConsolePrintf("?prototype %S: child of unknown type %d skipped",
                      prototypeFile.GetText() != nullptr ? prototypeFile.GetText() : u"", type);
        return nullptr;
    }
    child->Read(element);
    return child;
}

// Replaces the target with clones, so the lists share no objects. They must be two different
// lists, because the target is emptied before the source is read.
void CopyChildList(const EPrototypeChildList& from, EPrototypeChildList& to)
{
    to.clear();
    for (const auto& part : from)
    {
        if (part != nullptr)
            to.push_back(part->Clone());
    }
}

// The list owns the clone; the returned pointer is valid until that child is removed.
EPrototypeChild* AddChildCopy(EPrototypeChildList& list, const EPrototypeChild& data)
{
    list.push_back(data.Clone());
    return list.back().get();
}

// Matches by address, not id, and deletes the child, so the caller's pointer is dead afterwards. A
// child not in the list changes nothing.
void RemoveChildFromList(EPrototypeChildList& list, const EPrototypeChild* part)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [part](const auto& p) { return p.get() == part; });
    if (found != list.end())
        list.erase(found);
}

// The first match in list order wins if ids repeat. Entries must not be null here.
EPrototypeChild* FindChildInList(const EPrototypeChildList& list, int32_t id)
{
    for (const auto& part : list)
    {
        if (part->mId == id)
            return part.get();
    }
    return nullptr;
}

// Deletes the children that stay unresolved, so pointers to them must not be kept across this
// call. Run it once the manager exists; before that, every child without a pointer would be lost.
void ResolveChildList(EPrototypeChildList& list)
{
    std::erase_if(list, [](const auto& part) { return !part->ResolvePrototype(); });
}

// Appends in file order without clearing the list first. An empty element adds nothing, and a
// child of unknown type is skipped while the rest still load.
void ReadChildList(const PrototypeElement& element, EPrototypeChildList& list, const BLWString& prototypeFile)
{
    for (PrototypeElement child = element ? element.FirstChild("Child") : PrototypeElement(); child;
         child = child.NextSibling("Child"))
    {
        if (std::unique_ptr<EPrototypeChild> part = CreateChildFromElement(child, prototypeFile))
            list.push_back(std::move(part));
    }
}
