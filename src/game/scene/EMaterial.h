#pragma once
// A material: how a thing ignites, burns, cools and whether it explodes.
// The scene keeps the table of materials by name (EScene_Specs.cpp).

#include "ge_baselib/BLString.h"

#include <cstdint>

class BLXmlElement;
class BLXmlNode;

class EMaterial
{
public:
    EMaterial() : mName("Unnamed") {}

    // Fills the record from a "material" element: absent numbers keep their
    // value, except the blast force and radius, which default to the
    // maximum temperature as read x 0.05 and x 0.01.
    bool ReadXml(const BLXmlElement* element);
    // Appends a "material" element to the parent.
    bool WriteXml(BLXmlNode* parent) const;

    BLString mName;
    float mCombustion = 1000.0f;
    float mMaxTemperature = 400.0f;
    float mBurnTime = 120.0f;
    float mChargeTime = 60.0f;
    float mCooling = 2.0f;
    float mHeatResistance = 0.0f;
    float mBlastForce = 20.0f;
    float mBlastRadius = 4.0f;
    bool mExplodes = false;
};
