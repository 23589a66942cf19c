// The containment look-ups answer from a grid of cells: whatever the boxes'
// sizes, headings and overlaps (and a box wider than the grid takes), each
// point gets the box of the lowest identifier that holds it, as a walk of
// every box in identifier order gives; objects that leave are forgotten.

#include "RouterEnvironmentTestKit.h"

#include "ge_baselib/BLRandom.h"

#include <vector>

namespace
{

using namespace envtest;

class ContainmentGridTest : public EnvironmentTest
{
protected:
    // The walk of every registered box in identifier order.
    EActor* Walk(const std::vector<EObject*>& objects, const Vector& point, bool in3D) const
    {
        for (EObject* object : objects)
        {
            const OrientedBox* box = mEnv->GetContainmentVolume(object);
            if (box != nullptr && (in3D ? box->ContainsPoint(point) : box->ContainsPointXY(point)))
                return object;
        }
        return nullptr;
    }

    // Random points over the boxes, on cell edges and on box faces.
    void ExpectSameAsWalk(const std::vector<EObject*>& objects, bool coveredEverywhere)
    {
        std::vector<Vector> points;
        for (int32_t i = 0; i < 3000; ++i)
            points.emplace_back(BLRand01() * 9000.0f - 4500.0f, BLRand01() * 9000.0f - 4500.0f,
                                BLRand01() * 120.0f - 10.0f);
        for (const float v : {-1024.0f, -512.0f, 0.0f, 512.0f, 1536.0f})
        {
            points.emplace_back(v, v, 10.0f);
            points.emplace_back(v, -v, 10.0f);
        }
        for (EObject* object : objects)
        {
            const OrientedBox* box = mEnv->GetContainmentVolume(object);
            if (box == nullptr)
                continue;
            const Vector& c = box->GetCenter();
            const Vector& e = box->GetExtents();
            points.push_back(c + box->GetRotation() * Vector(e.x, 0.0f, 0.0f));
            points.push_back(c + box->GetRotation() * Vector(-e.x, e.y, 0.0f));
        }
        int32_t inside = 0;
        for (const Vector& p : points)
        {
            SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y << ", " << p.z);
            EActor* expected = Walk(objects, p, false);
            inside += expected != nullptr ? 1 : 0;
            ASSERT_EQ(mEnv->FindContainmentAt(p), expected);
            ASSERT_EQ(mEnv->FindContainmentAt3D(p), Walk(objects, p, true));
        }
        // the points met boxes, and (without the wide one) missed some
        EXPECT_GT(inside, 100);
        if (!coveredEverywhere)
        {
            EXPECT_LT(inside, static_cast<int32_t>(points.size()));
        }
    }
};

TEST_F(ContainmentGridTest, TheGridAnswersAsTheWalkInIdentifierOrder)
{
    BLSRand(71);
    std::vector<EObject*> objects;
    // boxes of all sizes and headings, many overlapping, some across cells
    for (int32_t i = 0; i < 120; ++i)
    {
        Shape shape;
        EPrototype* prototype = MakePrototype({shape});
        const Vector half(20.0f + BLRand01() * 400.0f, 20.0f + BLRand01() * 300.0f,
                          20.0f + BLRand01() * 40.0f);
        const OrientedBox contvol(half, Vector(0, 0, half.z), Matrix3());
        prototype->SetCollisionBox(&contvol);
        const Vector at(BLRand01() * 8000.0f - 4000.0f, BLRand01() * 8000.0f - 4000.0f, 0.0f);
        objects.push_back(Place(new EObject(prototype), at, TurnZ(BLRand01() * 6.28f)));
    }
    // one wider than the grid files by cells, registered last but with a
    // middle identifier: it wins only over the boxes after it
    Shape shape;
    EPrototype* wide = MakePrototype({shape});
    const OrientedBox huge(Vector(60000, 60000, 30), Vector(0, 0, 30), Matrix3());
    wide->SetCollisionBox(&huge);
    EObject* blanket = Place(new EObject(wide), Vector(2500, 2500, 0));
    objects.insert(objects.begin() + 60, blanket);
    std::vector<EObject*> byId = objects;
    std::sort(byId.begin(), byId.end(), [](EObject* a, EObject* b) { return a->GetId() < b->GetId(); });
    for (EObject* object : objects)
        mEnv->AddObject(object);
    ASSERT_NE(mEnv->GetContainmentVolume(blanket), nullptr);
    ExpectSameAsWalk(byId, true);

    // every third leaves, the wide one among them
    std::vector<EObject*> kept;
    for (size_t i = 0; i < byId.size(); ++i)
    {
        if (i % 3 == 0 || byId[i] == blanket)
            mEnv->RemoveObject(byId[i]);
        else
            kept.push_back(byId[i]);
    }
    ExpectSameAsWalk(kept, false);
    // a point that is no number is in no box
    EXPECT_EQ(mEnv->FindContainmentAt(Vector(std::nanf(""), 0.0f, 0.0f)), nullptr);

    // a cleared environment holds nothing
    mEnv->Clear();
    EXPECT_EQ(mEnv->FindContainmentAt(kept.front()->GetPosition()), nullptr);
}

} // namespace
