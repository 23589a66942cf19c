/*
 * Turns a material into a "material" XML element and back. ReadXml lays the attributes it finds
 * over the values already in the record; WriteXml writes every field, so what it wrote reads back
 * without falling to a default, rounded to two decimals.
 */
#include "game/scene/EMaterial.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLXmlDocument.h"

namespace
{

void ReadNumber(const BLXmlElement* element, const char* name, float* target)
{
    if (const char16_t* value = element->Attribute(name))
        *target = static_cast<float>(BLWtof(value));
}

// Two decimals are kept, so 0.456 becomes 0.46.
void WriteNumber(BLXmlElement* element, const char* name, float value)
{
    element->SetAttribute(name, BLString().Format("%.2f", static_cast<double>(value)));
}

} // namespace

bool EMaterial::ReadXml(const BLXmlElement* element)
{
    if (element == nullptr)
        return true;
    const char16_t* name = element->Attribute("name");
    // A missing name becomes empty and does not keep the old one.
    mName = name != nullptr ? BLString(name) : BLString("");
    ReadNumber(element, "combustion", &mCombustion);
    ReadNumber(element, "maxtemp", &mMaxTemperature);
    ReadNumber(element, "burntime", &mBurnTime);
    ReadNumber(element, "chargetime", &mChargeTime);
    ReadNumber(element, "cooling", &mCooling);
    ReadNumber(element, "heatres", &mHeatResistance);
    // The maximum temperature must have been read by now: 600 gives force 30 and radius 6, and the
    // attributes read next replace either one.
    mBlastForce = mMaxTemperature * 0.05f;
    ReadNumber(element, "force", &mBlastForce);
    mBlastRadius = mMaxTemperature * 0.01f;
    ReadNumber(element, "forceradius", &mBlastRadius);
    int32_t explode = 0;
    // Without the attribute the flag turns false, unlike the numbers, which stay.
    mExplodes = element->Attribute("explode", &explode) != nullptr && explode != 0;
    return true;
}

bool EMaterial::WriteXml(BLXmlNode* parent) const
{
    if (parent == nullptr)
        return false;
    auto* element = new BLXmlElement("material");
    if (element == nullptr)
        return false;
    element->SetAttribute("name", mName.GetText() != nullptr ? mName.GetText() : "");
    WriteNumber(element, "combustion", mCombustion);
    WriteNumber(element, "maxtemp", mMaxTemperature);
    WriteNumber(element, "burntime", mBurnTime);
    WriteNumber(element, "chargetime", mChargeTime);
    WriteNumber(element, "cooling", mCooling);
    WriteNumber(element, "heatres", mHeatResistance);
    WriteNumber(element, "force", mBlastForce);
    WriteNumber(element, "forceradius", mBlastRadius);
    element->SetAttribute("explode", BLString().Format("%i", mExplodes ? 1 : 0));
    parent->AppendChild(element);
    return true;
}
