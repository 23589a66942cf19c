#pragma once
// The camera input that the camera keys write and the per-frame camera
// update reads, the key arithmetic, the pitch that belongs to a zoom
// distance and the hooks through which the camera reaches the cursor
// object and the HUD. Main thread only.

#include <cstdint>
#include <functional>

namespace QOR
{

struct CameraInput
{
    // Rotation input, 1400 per key unit.
    float mRotateSpeed = 0.0f;
    // Move input along the heading (x ahead, y to the left), 3000 per key
    // unit.
    float mMoveX = 0.0f;
    float mMoveY = 0.0f;
    // Zoom input, 2000 per key unit.
    float mZoomSpeed = 0.0f;
    // Direction keys held: 1 right, 2 left, 4 up, 8 down; while the rotation
    // mode is on the same keys are held as 0x10, 0x20, 0x40, 0x80.
    uint16_t mKeyFlags = 0;
    bool mRotateMode = false;
};

// The single record, all 0 at start.
CameraInput& GetCameraInput();
void ResetCameraInput();

// The camera keys. A value below 1 in size does nothing; a key goes down
// with a positive value and up with a negative one.
enum class CameraKey
{
    kRight,
    kLeft,
    kUp,
    kDown,
};
void OnCameraDirectionKey(CameraKey key, float value);
void OnCameraZoomIn(float value);
void OnCameraZoomOut(float value);
void OnCameraToggleRotate(float value);

// Degrees: h + asin(min(sin h * distance / 3000, 1)), h half of the main
// render context's vertical field of view.
float CameraPitchForDistance(float distance);

// The clicks are ignored while this is above 0 (2 after a boundary push of
// an edge scroll, counted down once per frame).
int32_t GetScrollCounter();
void SetScrollCounter(int32_t value);

// The cursor picture of the edge-scroll bits (1 right, 2 left, 4 up,
// 8 down), with its hot spot; left wins over right.
struct DirectionCursorPicture
{
    const char* mPicture;
    int32_t mHotX;
    int32_t mHotY;
};
DirectionCursorPicture GetDirectionCursorPicture(uint8_t scrollFlags);

// What the camera asks of the cursor object and the HUD, installed by the
// interface at start-up; until then nothing is shown and nothing holds the
// cursor.
struct CameraHooks
{
    std::function<bool()> hasCursorObject;
    std::function<void(const char* picture, int32_t hotX, int32_t hotY)> setCursorPicture;
    std::function<void(bool on)> setDirectionMode;
    // The HUD holds the mouse cursor (over a dialog).
    std::function<bool()> hudHoldsCursor;
};
CameraHooks& GetCameraHooks();

} // namespace QOR
