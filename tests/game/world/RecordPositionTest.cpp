// Positions in the map records of points and fields: one that is not a number
// or lies past the world's reach is refused with a line naming the record,
// and nothing of the record is taken.

#include "game/map/ESpawnPoint.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EWaitingPoint.h"
#include "game/world/EForceField.h"
#include "game/world/EForceVolume.h"

#include "../SceneTestFixture.h"

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace
{

class RecordPositionTest : public SceneTest
{
public:
    template <typename T>
    std::string RecordOf(T& object)
    {
        return MapRecordOf(object);
    }
    template <typename T>
    bool Read(T& object, const std::string& bytes)
    {
        return ReadMapRecord(object, bytes);
    }
};

constexpr float kMarker = 1234.5f;

std::string FloatBytes(float value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The record with the last copy of the marker (the last position it holds:
// it follows the actor's box) replaced by value.
std::string WithPosition(std::string record, float value)
{
    const size_t at = record.rfind(FloatBytes(kMarker));
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        record.replace(at, 4, FloatBytes(value));
    return record;
}

struct PointCase
{
    const char* what;
    // a point of the class at (kMarker, 10, 0), its record written
    std::function<std::string(RecordPositionTest&)> record;
    // reads the bytes into a fresh point; the position x it holds after
    std::function<bool(RecordPositionTest&, const std::string&, float&)> read;
};

// The position a point of the class reads last from its record.
template <typename T>
float LastPositionX(const T& point)
{
    return point.GetPosition().x;
}
// a stopping point's trigger centre follows its position
template <>
float LastPositionX(const EStoppingPoint& point)
{
    return point.GetTriggerCentre().x;
}

template <typename T>
PointCase Case(const char* what)
{
    return {what,
            [](RecordPositionTest& test)
            {
                T point;
                point.SetId(7);
                point.SetPosition(kit::Vector(kMarker, 10.0f, 0.0f, 1.0f));
                return test.RecordOf(point);
            },
            [](RecordPositionTest& test, const std::string& bytes, float& x)
            {
                T point;
                const bool ok = test.Read(point, bytes);
                x = LastPositionX(point);
                return ok;
            }};
}

TEST_F(RecordPositionTest, PositionsPastTheWorldAreRefused)
{
    const PointCase cases[] = {
        Case<EWaitingPoint>("Waiting point"),   Case<ESpawnPoint>("Spawn point"),
        Case<EStoppingPoint>("Stopping point"), Case<EStartEntryPoint>("Start entry point"),
        Case<EForceField>("Force field"),       Case<EForceVolume>("Force volume"),
    };
    for (const PointCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string record = c.record(*this);
        float x = 0.0f;
        // the reach itself and a point far outside the square still read
        for (const float good : {kMarker, 65536.0f, -40000.0f})
        {
            ASSERT_TRUE(c.read(*this, WithPosition(record, good), x)) << good;
            EXPECT_EQ(x, good);
        }
        for (const float bad : {65537.0f, -1e12f, std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()})
        {
            SCOPED_TRACE(bad);
            mConsole->Forget();
            EXPECT_FALSE(c.read(*this, WithPosition(record, bad), x));
            EXPECT_EQ(x, 0.0f);
            ASSERT_FALSE(mConsole->Lines().empty());
            const std::string& line = mConsole->Lines().back();
            EXPECT_NE(line.find(c.what), std::string::npos) << line;
            EXPECT_NE(line.find("lies outside the world"), std::string::npos) << line;
        }
    }
}

} // namespace
