/*
 * Picks random start points in or on boxes, cylinders and spheres, stores those shapes as XML and
 * draws them as wire frames. A shape samples in its own space, centred on the origin, and Place
 * then turns and moves the point into the owner's space. A list owns its shapes and chooses one
 * for each request; a definition owns one list together with an effect name. The definition lends
 * its list to the running effect, so the effect has to go before the list does, and DestroyEffect
 * sees to that on destruction.
 */
#include "render/ParticleEmitter.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLXmlDocument.h"
#include "render/DebugLines.h"
#include "render/ParticleEffect.h"
#include "render/ParticleManager.h"
#include "render/ParticleRandom.h"

#include <cmath>
#include <cstdio>

namespace
{

constexpr float kEmitterTwoPi = 6.2831853f;
constexpr float kEmitterPi = 3.14159265f;

float EmitterU01()
{
    return ParticleRand01();
}

float EmitterU11()
{
    return ParticleRand11();
}

// A missing attribute gives 0 and not the member's initial value: a box element without SizeX
// becomes flat in x instead of keeping 100.
float ReadNumber(const BLXmlElement& element, const char* name)
{
    const char16_t* text = element.Attribute(name);
    return text != nullptr ? static_cast<float>(BLWtof(text)) : 0.0f;
}

void WriteNumber(BLXmlElement& element, const char* name, float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    element.SetAttribute(name, text);
}

// The world point of a local point of a primitive placed at position,
// rotation inside an owner placed at ownerPosition, ownerRotation.
struct DebugFrame
{
    kit::Vector centre;
    kit::Matrix3 orientation;
    // The callers build centre and orientation from the owner's placement, so this equals rotation
    // * Place(local) + position: the wire frame lies where the points of GetRandomPoint end up
    // once the owner's placement is applied.
    kit::Vector operator()(const kit::Vector& local) const { return orientation * local + centre; }
};

} // namespace

// ---- EmitterPrimitive ----

void EmitterPrimitive::GetRandomPoint(kit::Vector& out) const
{
    out = mPosition;
}

void EmitterPrimitive::DrawDebug(const kit::Vector&, const kit::Matrix3&) const {}

void EmitterPrimitive::DrawLine(const kit::Vector& from, const kit::Vector& to) const
{
    DrawLine3D(from, to, mDebugColor[0], mDebugColor[1], mDebugColor[2], 255, 1.0f);
}

// The type number written here is what EmitterPrimitiveList::Read uses to pick the class. The
// derived versions call this first and then add their own dimensions.
void EmitterPrimitive::Write(BLXmlElement& element) const
{
    char type[16];
    std::snprintf(type, sizeof(type), "%i", mType);
    element.SetAttribute("type", type);
    WriteNumber(element, "PosX", mPosition.x);
    WriteNumber(element, "PosY", mPosition.y);
    WriteNumber(element, "PosZ", mPosition.z);
    const kit::Vector angles = kit::MatrixToEuler(mRotation);
    WriteNumber(element, "RotX", angles.x);
    WriteNumber(element, "RotY", angles.y);
    WriteNumber(element, "RotZ", angles.z);
    element.SetAttribute("Hollow", mHollow ? "yes" : "no");
}

void EmitterPrimitive::Read(const BLXmlElement& element)
{
    mPosition =
        kit::Vector(ReadNumber(element, "PosX"), ReadNumber(element, "PosY"), ReadNumber(element, "PosZ"));
    mRotation = kit::EulerToMatrix(ReadNumber(element, "RotX"), ReadNumber(element, "RotY"),
                                   ReadNumber(element, "RotZ"));
    // Only "yes", in any letter case, makes the shape hollow. A missing attribute means filled,
    // although a newly constructed primitive starts hollow.
    const char16_t* hollow = element.Attribute("Hollow");
    mHollow = hollow != nullptr && BLWcsicmp(hollow, u"yes") == 0;
}

// ---- EmitterSphere ----

void EmitterSphere::GetRandomPoint(kit::Vector& out) const
{
    // Named locals fix the order of the three draws. Written as constructor arguments they could
    // be evaluated in any order, and the same random sequence could give other points.
    const float x = EmitterU11();
    const float y = EmitterU11();
    const float z = EmitterU11();
    kit::Vector direction(x, y, z);
    // Hollow keeps the unit direction, so the point lies on the surface. Otherwise a fourth draw
    // scales it; that factor is linear, so with even draws half the points fall within half the
    // radius.
    direction.Normalize();
    if (!mHollow)
        direction *= EmitterU01();
    out = Place(direction * mRadius);
}

void EmitterSphere::DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const
{
    const DebugFrame frame{rotation * mPosition + position, rotation * mRotation};
    auto at = [&](int32_t latitude, int32_t longitude)
    {
        const float theta = static_cast<float>(latitude) * kEmitterPi / 14.0f;
        const float phi = static_cast<float>(longitude) * kEmitterTwoPi / 15.0f;
        return frame(
            kit::Vector(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)) *
            mRadius);
    };
    for (int32_t i = 0; i < 15; ++i)
    {
        for (int32_t j = 0; j < 15; ++j)
        {
            if (i > 0)
                DrawLine(at(i - 1, j), at(i, j));
            if (j > 0)
                DrawLine(at(i, j - 1), at(i, j));
        }
    }
}

void EmitterSphere::Write(BLXmlElement& element) const
{
    EmitterPrimitive::Write(element);
    WriteNumber(element, "Radius", mRadius);
}

void EmitterSphere::Read(const BLXmlElement& element)
{
    EmitterPrimitive::Read(element);
    mRadius = ReadNumber(element, "Radius");
}

// ---- EmitterBox ----

void EmitterBox::GetRandomPoint(kit::Vector& out) const
{
    const float x = -mSize.x / 2.0f + EmitterU01() * mSize.x;
    const float y = -mSize.y / 2.0f + EmitterU01() * mSize.y;
    const float z = -mSize.z / 2.0f + EmitterU01() * mSize.z;
    kit::Vector point(x, y, z);
    if (mHollow)
    {
        // A hollow box takes the filled point and pushes one coordinate out to a face. The six
        // faces are equally likely whatever their area, so a thin box gets as many points on its
        // narrow sides as on its broad ones.
        switch (ParticleRand() % 6)
        {
        case 0:
            point.z = -mSize.z / 2.0f;
            break;
        case 1:
            point.z = mSize.z / 2.0f;
            break;
        case 2:
            point.x = mSize.x / 2.0f;
            break;
        case 3:
            point.x = -mSize.x / 2.0f;
            break;
        case 4:
            point.y = mSize.y / 2.0f;
            break;
        default:
            point.y = -mSize.y / 2.0f;
            break;
        }
    }
    out = Place(point);
}

void EmitterBox::DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const
{
    const DebugFrame frame{rotation * mPosition + position, rotation * mRotation};
    const kit::Vector h = mSize * 0.5f;
    kit::Vector corners[8];
    // The bits of the index choose the signs, bit 0 for x, bit 1 for y, bit 2 for z: corner 5 is
    // +x, -y, +z.
    for (int32_t i = 0; i < 8; ++i)
        corners[i] = frame(
            kit::Vector((i & 1) != 0 ? h.x : -h.x, (i & 2) != 0 ? h.y : -h.y, (i & 4) != 0 ? h.z : -h.z));
    for (int32_t i = 0; i < 8; ++i)
    {
        for (int32_t bit = 1; bit < 8; bit <<= 1)
        {
            // Corners that differ in one bit share an edge. Drawing only from the corner where the
            // bit is clear gives the 12 edges once: corner 0 draws to 1, 2 and 4, corner 7 draws
            // none.
            if ((i & bit) == 0)
                DrawLine(corners[i], corners[i | bit]);
        }
    }
}

void EmitterBox::Write(BLXmlElement& element) const
{
    EmitterPrimitive::Write(element);
    WriteNumber(element, "SizeX", mSize.x);
    WriteNumber(element, "SizeY", mSize.y);
    WriteNumber(element, "SizeZ", mSize.z);
}

void EmitterBox::Read(const BLXmlElement& element)
{
    EmitterPrimitive::Read(element);
    mSize =
        kit::Vector(ReadNumber(element, "SizeX"), ReadNumber(element, "SizeY"), ReadNumber(element, "SizeZ"));
}

// ---- EmitterCylinder ----

void EmitterCylinder::GetRandomPoint(kit::Vector& out) const
{
    // Hollow means the curved side only; the end discs get no points of their own. The axis is z,
    // with half the length on either side of the centre.
    const float r = mHollow ? mRadius : EmitterU01() * mRadius;
    const float angle = EmitterU01() * kEmitterTwoPi;
    const float z = -mLength / 2.0f + EmitterU01() * mLength;
    out = Place(kit::Vector(std::cos(angle) * r, std::sin(angle) * r, z));
}

void EmitterCylinder::DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const
{
    const DebugFrame frame{rotation * mPosition + position, rotation * mRotation};
    const float bottom = -mLength / 2.0f;
    const float top = mLength / 2.0f;
    kit::Vector previousBottom;
    kit::Vector previousTop;
    // Sixteen steps make 15 segments: step 15 is a full turn and meets step 0 again, which closes
    // both rings.
    for (int32_t step = 0; step < 16; ++step)
    {
        const float angle = static_cast<float>(step) * kEmitterTwoPi / 15.0f;
        const float x = std::cos(angle) * mRadius;
        const float y = std::sin(angle) * mRadius;
        const kit::Vector b = frame(kit::Vector(x, y, bottom));
        const kit::Vector t = frame(kit::Vector(x, y, top));
        DrawLine(b, t);
        if (step > 0)
        {
            DrawLine(previousBottom, b);
            DrawLine(previousTop, t);
        }
        previousBottom = b;
        previousTop = t;
    }
}

void EmitterCylinder::Write(BLXmlElement& element) const
{
    EmitterPrimitive::Write(element);
    WriteNumber(element, "Radius", mRadius);
    WriteNumber(element, "Length", mLength);
}

void EmitterCylinder::Read(const BLXmlElement& element)
{
    EmitterPrimitive::Read(element);
    mRadius = ReadNumber(element, "Radius");
    mLength = ReadNumber(element, "Length");
}

// ---- EmitterPrimitiveList ----

void EmitterPrimitiveList::GetRandomPoint(kit::Vector& out) const
{
    if (mPrimitives.empty())
    {
        out = kit::Vector(0.0f, 0.0f, 0.0f);
        return;
    }
    // The primitives are equally likely whatever their size, so a small sphere beside a large box
    // receives as many points and looks denser. Read and Add keep null out of the list, which lets
    // this dereference without a check.
    const auto index = static_cast<size_t>(ParticleRand()) % mPrimitives.size();
    mPrimitives[index]->GetRandomPoint(out);
}

// Primitives already in the list stay, so a caller that wants only those of the element must start
// with an empty list.
void EmitterPrimitiveList::Read(const BLXmlElement& element)
{
    for (const BLXmlElement* child = element.FirstChildElement("primitive"); child != nullptr;
         child = child->NextSiblingElement("primitive"))
    {
        int32_t type = -1;
        if (child->Attribute("type", &type) == nullptr)
            continue;
        std::unique_ptr<EmitterPrimitive> primitive;
        if (type == EmitterPrimitive::kBox)
            primitive = std::make_unique<EmitterBox>();
        else if (type == EmitterPrimitive::kCylinder)
            primitive = std::make_unique<EmitterCylinder>();
        else if (type == EmitterPrimitive::kSphere)
            primitive = std::make_unique<EmitterSphere>();
        else
            continue;
        primitive->Read(*child);
        mPrimitives.push_back(std::move(primitive));
    }
}

void EmitterPrimitiveList::Write(BLXmlElement& element) const
{
    for (const std::unique_ptr<EmitterPrimitive>& primitive : mPrimitives)
    {
        BLXmlElement child("primitive");
        primitive->Write(child);
        element.InsertEndChild(child);
    }
}

void EmitterPrimitiveList::DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const
{
    for (const std::unique_ptr<EmitterPrimitive>& primitive : mPrimitives)
        primitive->DrawDebug(position, rotation);
}

void EmitterPrimitiveList::Add(std::unique_ptr<EmitterPrimitive> primitive)
{
    if (primitive)
        mPrimitives.push_back(std::move(primitive));
}

void EmitterPrimitiveList::Remove(const EmitterPrimitive* primitive)
{
    for (auto it = mPrimitives.begin(); it != mPrimitives.end(); ++it)
    {
        if (it->get() == primitive)
        {
            mPrimitives.erase(it);
            return;
        }
    }
}

std::unique_ptr<EmitterPrimitiveList> EmitterPrimitiveList::Clone() const
{
    auto list = std::make_unique<EmitterPrimitiveList>();
    for (const std::unique_ptr<EmitterPrimitive>& primitive : mPrimitives)
        list->Add(primitive->Clone());
    return list;
}

// ---- EmitterDefinition ----

EmitterDefinition::~EmitterDefinition()
{
    DestroyEffect();
}

// Effects are destroyed through the manager, not by delete. Without a manager the pointer is only
// dropped, and since it is cleared a second call does nothing.
void EmitterDefinition::DestroyEffect()
{
    if (mEffect != nullptr)
    {
        if (ParticleManager* manager = ParticleManager::GetInstance())
            manager->DestroyEffect(mEffect);
    }
    mEffect = nullptr;
}

void EmitterDefinition::Write(BLXmlElement& element) const
{
    element.SetAttribute("EffectName", mEffectName.c_str());
    mList->Write(element);
}

void EmitterDefinition::Read(const BLXmlElement& element)
{
    // Reading replaces the name but leaves a running effect as it is; SetEffect(nullptr) has to
    // follow to make one from the new name.
    mEffectName.clear();
    if (const char16_t* name = element.Attribute("EffectName"))
    {
        // The name is narrowed to ASCII, with one '?' for each UTF-16 unit from 0x80 up, so a
        // character stored as a surrogate pair becomes two.
        for (const char16_t* c = name; *c != 0; ++c)
            mEffectName.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
    }
    mList->Read(element);
}

std::unique_ptr<EmitterDefinition> EmitterDefinition::Clone() const
{
    auto copy = std::make_unique<EmitterDefinition>();
    copy->mEffectName = mEffectName;
    copy->mList = mList->Clone();
    return copy;
}

// The old effect is destroyed first, so the argument must not be the one already held. mEffect can
// still be null afterwards, for instance when there is no manager, and the setters below then do
// nothing.
void EmitterDefinition::SetEffect(ParticleEffect* effect)
{
    DestroyEffect();
    if (effect == nullptr)
    {
        if (ParticleManager* manager = ParticleManager::GetInstance())
            effect = manager->CreateEffect(mEffectName.c_str());
    }
    mEffect = effect;
    if (mEffect != nullptr)
        mEffect->SetEmitterPrimitives(mList.get());
}

void EmitterDefinition::SetEffectName(const std::string& name)
{
    mEffectName = name;
    if (mEffect != nullptr)
        SetEffect(nullptr);
}

// The position is passed on and not kept, so without an effect it is lost, and an effect made
// later has to be placed again. SetEulerAngles works the same way.
void EmitterDefinition::SetPosition(const kit::Vector& position)
{
    if (mEffect != nullptr)
        mEffect->SetPosition(position);
}

void EmitterDefinition::SetEulerAngles(const kit::Vector& angles)
{
    if (mEffect != nullptr)
        mEffect->SetEulerAngles(angles);
}

void EmitterDefinition::DrawDebug(const kit::Vector& position, const kit::Matrix3& rotation) const
{
    mList->DrawDebug(position, rotation);
}
