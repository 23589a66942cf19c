#pragma once
// ECutsceneController: the scripted camera sequences of a mission. It takes
// the game into the cutscene state (camera pose and clip distances saved,
// game speed 1, the running mission timers paused, HUD and supervisor
// quiet) and back, draws the letterbox bars and the full-screen black mask,
// lets the camera follow or look at a target, turns, zooms and runs the
// camera along a path, and shakes it. Each mission owns one (EMission::
// Reset makes it); while it is active the player's camera input is blocked.
//
// Times are the controller's own interpolated game clock: it advances with
// the game's simulation steps, is smoothed between them by the core time
// scaled with the game speed, and stands still while the game is paused.
//
// Targets (the followed and the looked-at object, a path run's scene path)
// are held by identifier and looked up every frame: one that has left the
// scene ends that move, since the mission may outlive the object.
// Main thread only.

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class EGenericObject;
class EMission;
class EScreenMask;
class EScreenMaskTextured;

// A marker camera path of a mission: the scene's camera locations
// "<name>1", "<name>2", ... flown at a speed in metres per second.
struct CameraPathEntry
{
    BLString mName;
    bool mDisabled = false;
    // metres per second
    float mSpeed = 0.0f;
    // metres; the scene's playback takes it as its second speed
    float mSecondValue = 0.0f;

    // Nothing when disabled; otherwise the running mission's letterbox
    // slides in (when asked), the cursor freezes where it is and hides, and
    // the scene plays the path with both values in world units.
    void Play(bool letterbox) const;
};

class ECutsceneController
{
public:
    // The slide time's and the bars' defaults come from k7_blackbar_fadetime
    // and k7_blackbar_height; the mask's picture.
    static constexpr const char16_t* kBlackTexture = u"base:/Textures/black.dds";
    // The height the bars are given for, and the half of it they grow to.
    static constexpr float kReferenceHeight = 768.0f;
    static constexpr float kHalfReferenceHeight = 384.0f;
    // The last seconds of a hold in which the black mask fades.
    static constexpr float kMaskFadeSeconds = 1.5f;
    // The supervisor's delay when hints show after a cutscene.
    static constexpr float kHintsAfterDelay = 3.0f;
    // The clip distances of a cutscene unless kept.
    static constexpr float kCutsceneNearClip = 100.0f;
    static constexpr float kCutsceneFarClip = 100000.0f;
    // A look-at blend record expires after these seconds.
    static constexpr float kBlendSeconds = 2.0f;

    // The mission whose hooks it tells (null: none, as the idle controller
    // of a mission whose controller was destroyed).
    explicit ECutsceneController(EMission* mission = nullptr);
    ~ECutsceneController();
    ECutsceneController(const ECutsceneController&) = delete;
    ECutsceneController& operator=(const ECutsceneController&) = delete;
    ECutsceneController(ECutsceneController&&) noexcept;
    ECutsceneController& operator=(ECutsceneController&&) noexcept;

    // ---- Cutscene state
    // Enters the cutscene state; nothing while active. A running shake
    // continues.
    void BeginCutscene(bool keepClip = false, bool showHintsAfter = false);
    // Leaves it; nothing when not active. The camera goes back to the saved
    // pose in a flight of blend seconds (at once for 0) when asked. During a
    // timed letterbox phase the request waits and the phase's end repeats
    // it with the last arguments. Answers the mission's OnCutsceneEnd.
    void EndCutscene(bool restoreCamera = false, float blend = 0.0f);
    bool IsCutsceneRunning() const { return mActive; }

    // ---- Letterbox
    // Hides the HUD, then the bars slide in (seconds <= 0: the default
    // time); nothing while they slide in.
    void ShowLetterbox(float seconds);
    // The timed phase: the bars slide out, or with closeToBlack grow until
    // the screen is black, which holds for hold seconds (the mission's
    // OnCutsceneCameraDone at black) and fades in the last 1.5 of them plus
    // 1.5; a hold below -1.5 stays black. Nothing while a timed phase runs.
    void EndLetterbox(float seconds, bool closeToBlack, float hold);
    // Both bars go at once (the result dialog opens).
    void RemoveLetterbox();

    // ---- Camera follow, look-at and the moves
    // Follows the object at the offset (default: the camera's present
    // offset to it); null stops following.
    void SetCameraFollow(EGenericObject* object);
    void SetCameraFollow(EGenericObject* object, const kit::Vector& offset);
    // Looks at the object; while one is followed also zooms at the rate
    // (world units per second, positive nearer) for the seconds.
    void SetCameraLookAt(EGenericObject* object, bool blend, float zoomRate, float zoomDuration);
    // The camera stays where it is and looks at the point, which it then
    // follows at its present offset; zooms as above.
    void SetCameraLookAtPoint(const kit::Vector& point, bool blend, float zoomRate, float zoomDuration);
    // Turns by the angles (degrees) at the rate in degrees per second; a
    // rate of 0 stores the values and starts nothing.
    void StartCameraTurn(const kit::Vector& angles, float rate);
    void SetCameraOrientation(const kit::Vector& angles);
    // To the height when absolute, else by the value.
    void MoveCameraVertical(float value, bool absolute);
    // Runs the camera along the scene's path of the name, or along the two
    // points, at the speed; nothing while an object is followed or a path
    // runs, and a path of fewer than two points starts no run.
    void StartCameraPath(const char* name, float speed);
    void StartCameraPathBetween(const kit::Vector& a, const kit::Vector& b, float speed);
    // (x, y, the path height, 1).
    kit::Vector MakePathPoint(float x, float y) const;
    // The direction the scene camera looks in, w 1.
    kit::Vector GetCameraDirection() const;

    // ---- Shake
    // Shakes the camera; merges with a running shake (the larger duration,
    // against the time the running one has lasted, and strength). A serving
    // machine tells its clients unless localOnly.
    void ShakeCamera(float duration, float strength, bool localOnly);
    void StopShake() { mShaking = false; }

    // Once per frame: the clock, the slide-in, the timed phase, the camera
    // moves, follow and look-at while active, the shake.
    void Update();

    // ---- What it holds (tests and the interface read it)
    float GetClockTime() const { return mClockTime; }
    float GetSavedGameSpeed() const { return mSavedSpeed; }
    const std::vector<BLString>& GetPausedTimers() const { return mPausedTimers; }
    bool IsShaking() const { return mShaking; }
    float GetShakeDuration() const { return mShakeDuration; }
    float GetShakeStrength() const { return mShakeStrength; }
    float GetShakeStart() const { return mShakeStart; }
    bool IsSlidingIn() const { return mSlidingIn; }
    bool IsTimedPhase() const { return mTimedPhase; }
    bool IsHolding() const { return mHolding; }
    bool HasPendingEnd() const { return mPendingEnd; }
    // The bars' present height in pixels (0 while none shows).
    float GetBarHeight() const { return mBarHeight; }
    bool AreBarsShown() const;
    bool IsMaskShown() const;
    // The mask's alpha, 0 to 255, as last set.
    float GetMaskAlpha() const { return mMaskAlpha; }
    int32_t GetFollowId() const { return mFollowId; }
    int32_t GetLookAtId() const { return mLookAtId; }
    bool IsFixedPointMode() const { return mFixedPoint; }
    const kit::Vector& GetFollowOffset() const { return mFollowOffset; }
    bool IsTurning() const { return mTurnActive; }
    bool IsPathRunning() const { return mPathRunning; }
    float GetZoomBase() const { return mZoomBase; }
    float GetZoomRate() const { return mZoomRate; }
    float GetBlendTime() const { return mBlendTime; }

private:
    struct Clip
    {
        float mNear = 0.0f;
        float mFar = 0.0f;
    };

    void ResetCutsceneState();
    void UpdateClock();
    void UpdateSlideIn();
    void UpdateTimedPhase();
    // The phase's end: bars away, HUD back, a pending end carried out.
    void FinishTimedPhase();
    void UpdateTurn();
    void UpdateZoom();
    void UpdatePathRun();
    void UpdateFollow();
    void UpdateLookAt();
    void UpdateShake();
    void StartPathRun(const std::vector<kit::Vector>& points, float speed);
    bool TakeSegment();
    // The game clock's milliseconds; the controller's own without a game.
    int64_t CounterMs() const;
    void EnsureMasks();
    void SetBars(float height);
    void HideBars();

    EMission* mMission = nullptr;

    bool mActive = false;
    bool mRestored = false;
    bool mKeepClip = false;
    bool mShowHintsAfter = false;
    Clip mSavedClip;
    kit::Vector mSavedPosition;
    kit::Vector mSavedOrientation;
    float mSavedSpeed = 1.0f;
    std::vector<BLString> mPausedTimers;

    // letterbox
    std::unique_ptr<EScreenMask> mTopBar;
    std::unique_ptr<EScreenMask> mBottomBar;
    std::unique_ptr<EScreenMaskTextured> mMask;
    bool mSlidingIn = false;
    bool mTimedPhase = false;
    bool mHolding = false;
    bool mCloseToBlack = false;
    float mLetterboxStart = 0.0f;
    float mSlideDuration = 1.0f;
    // the given hold, and the stored one with the fade's seconds
    float mHoldGiven = 0.0f;
    float mHold = 0.0f;
    float mHoldStart = 0.0f;
    bool mPendingEnd = false;
    bool mPendingRestore = false;
    float mPendingBlend = 0.0f;
    float mBarHeight = 0.0f;
    float mMaskAlpha = 0.0f;

    // follow and look-at
    int32_t mFollowId = -1;
    int32_t mLookAtId = -1;
    bool mFixedPoint = false;
    kit::Vector mFixedPointPosition;
    kit::Vector mFollowOffset;
    kit::Vector mStoredOrientation;
    // zoom
    float mZoomRate = 0.0f;
    float mZoomDuration = 0.0f;
    float mZoomStart = 0.0f;
    float mZoomBase = 0.0f;
    float mZoomShift = 0.0f;
    // timed turn
    bool mTurnActive = false;
    kit::Vector mTurnTarget;
    kit::Vector mTurnRate;
    kit::Vector mTurnOrientation;
    kit::Vector mTurnOffset;
    float mTurnStart = 0.0f;
    // path run: the scene path by identifier (-1: the controller's own
    // points)
    bool mPathRunning = false;
    int32_t mPathId = -1;
    std::vector<kit::Vector> mPathPoints;
    int32_t mPathIndex = 0;
    kit::Vector mSegmentDirection;
    float mSegmentLength = 0.0f;
    float mTravelled = 0.0f;
    float mAccumulated = 0.0f;
    float mPathSpeed = 0.0f;
    float mPathHeight = 0.0f;
    int64_t mLastCounterMs = 0;
    // look-at blend record: the time (-1 none) and the camera's rotation
    float mBlendTime = -1.0f;
    kit::Vector mBlendRotation;

    // shake
    bool mShaking = false;
    float mShakeStart = 0.0f;
    float mShakeDuration = 0.0f;
    float mShakeStrength = 0.0f;

    // interpolated clock
    bool mClockStarted = false;
    uint32_t mClockTicks = 0;
    float mClockCore = 0.0f;
    float mClockBase = 0.0f;
    float mClockSpeed = 1.0f;
    float mClockTime = 0.0f;
};
