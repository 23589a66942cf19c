/*
 * Builds and combines 3x3 matrices for 2D points taken as row vectors, with the translation in the
 * third row. Translate and Rotate go through Multiply, which appends the new step after the
 * existing ones: Translate(10, 0) then Rotate(90) takes (0, 0) to (10, 0) and on to (0, 10).
 */
#include "render/Transform2D.h"

#include <cmath>
#include <numbers>

void Transform2D::SetIdentity()
{
    *this = Transform2D();
}

void Transform2D::SetRotation(float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m[0][0] = c;
    m[0][1] = s;
    m[0][2] = 0.0f;
    m[1][0] = -s;
    m[1][1] = c;
    m[1][2] = 0.0f;
    m[2][0] = 0.0f;
    m[2][1] = 0.0f;
    m[2][2] = 1.0f;
}

void Transform2D::Multiply(const Transform2D& other)
{
    // Collected apart because m is still being read, and other may be this same object.
    float result[3][3];
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            result[r][c] = m[r][0] * other.m[0][c] + m[r][1] * other.m[1][c] + m[r][2] * other.m[2][c];
    }
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[r][c] = result[r][c];
    }
}

void Transform2D::Translate(float x, float y)
{
    Transform2D translation;
    translation.m[2][0] = x;
    translation.m[2][1] = y;
    Multiply(translation);
}

void Transform2D::Rotate(float degrees)
{
    Transform2D rotation;
    rotation.SetRotation(degrees);
    Multiply(rotation);
}

void Transform2D::TransformPoint(float x, float y, float& outX, float& outY) const
{
    // Stays 1 for matrices made of rotations and translations.
    const float w = x * m[0][2] + y * m[1][2] + m[2][2];
    outX = (x * m[0][0] + y * m[1][0] + m[2][0]) / w;
    outY = (x * m[0][1] + y * m[1][1] + m[2][1]) / w;
}
