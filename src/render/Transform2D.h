#pragma once
// A 3x3 matrix for 2D points, used with row vectors (x, y, 1): a point is
// transformed as p x M. The managed bitmaps turn their rotated quads with
// it, and the GUI's rotated elements use the same operations. Angles are
// degrees.

class Transform2D
{
public:
    // The identity.
    Transform2D() = default;

    void SetIdentity();
    // Rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1).
    void SetRotation(float degrees);
    // this = this x other.
    void Multiply(const Transform2D& other);
    // this = this x the translation by (x, y).
    void Translate(float x, float y);
    // this = this x the rotation of SetRotation.
    void Rotate(float degrees);
    // With the homogeneous divide.
    void TransformPoint(float x, float y, float& outX, float& outY) const;

    float Get(int row, int column) const { return m[row][column]; }

private:
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
};
