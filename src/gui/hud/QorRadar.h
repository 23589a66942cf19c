#pragma once
// The HUD's mini-map at the right edge: the loaded map's picture with the
// whole world rectangle letterboxed into it, coloured blips for units,
// incidents, injured persons, fires and targets, the rotated marker of the
// camera's view and four department filter buttons. Holding the left
// button on the map moves the camera there, the right button issues the
// armed move at that point, and Ctrl+click pings the point to the other
// players of a network game. It keeps three camera bookmarks and writes its
// open state and the bookmarks into save games.
//
// Radar units are the pixels of "radar_map": (0, 0) its top-left corner, x
// to the right, y downwards; world x grows to the right of the picture,
// world y to its top. Blips are "UIStaticBitmap" children of "radar_clip",
// pooled per style. Objects passes run every 0.6 s; between them only the
// blink phases move.
//
// Layout "base:gui/radar/radar.xml": besides the elements, one child node
// per style name fills that style ("image", "imagewidth", "imageheight",
// "width", "height", "color" or "imagecolor"). One instance at a time,
// reached through GetInstance. Main thread only.

#include "gui/front/QorSlidingDialog.h"
#include "platform/kit/KitMath.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <vector>

class EArchive;
class EPerson;
class EScene;
class EVehicle;
class UIGeneralButton;
class UIStaticBitmap;

class CQorRadar : public CQorSlidingDialog
{
public:
    enum Style : int32_t
    {
        kTeammateVehicle,
        kTeammatePerson,
        kAmbulanceVehicle,
        kAmbulancePerson,
        kFireDeptVehicle,
        kFireDeptPerson,
        kPoliceVehicle,
        kPolicePerson,
        kCivilProtectionVehicle,
        kCivilProtectionPerson,
        kMissionSpot,
        kTfmbSpot,
        kFgrbSpot,
        kFire,
        kInjured,
        kGangster,
        kBorder,
        kMark,
        kPing,
        kStyleCount,
        kNoStyle = -1,
    };

    static constexpr int32_t kBookmarkCount = 3;
    static constexpr float kSlideTime = 0.15f;
    static constexpr float kRefreshInterval = 0.6f;
    static constexpr float kBlinkOn = 1.0f;
    static constexpr float kBlinkPeriod = 1.5f;
    static constexpr float kBlinkDuration = 10.0f;
    static constexpr float kMergeDistance = 4.0f;
    static constexpr float kBookmarkFlight = 1.0f;

    struct BlipStyle
    {
        std::vector<UIStaticBitmap*> pool;
        BLWString image;
        float imageWidth = -1.0f;
        float imageHeight = -1.0f;
        float width = -1.0f;
        float height = -1.0f;
        BLColor colour{1.0f, 1.0f, 1.0f, 1.0f};
        bool freeplayOnly = false;
        bool persistent = false;
        bool merge = true;
    };

    struct Blip
    {
        UIStaticBitmap* element = nullptr;
        int32_t style = kNoStyle;
        float x = 0.0f;
        float y = 0.0f;
        bool blinking = false;
        float blinkStart = 0.0f;
        bool seen = false;
        float nearest = 0.0f;
        float targetX = 0.0f;
        float targetY = 0.0f;
        bool active = true;
    };

    struct Bookmark
    {
        kit::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
        kit::Vector orientation{0.0f, 0.0f, 0.0f, 1.0f};
        kit::Vector extra{0.0f, 0.0f, 1.0f, 1.0f};
        bool valid = false;
    };

    CQorRadar();
    ~CQorRadar() override;
    CQorRadar(const CQorRadar&) = delete;
    CQorRadar& operator=(const CQorRadar&) = delete;

    static CQorRadar* GetInstance();
    // The style names in style order.
    static const char* GetStyleName(int32_t style);
    // The style of a layout node name, as the layout accepts it (rows 3 to
    // 13 in any case, the others in exactly this spelling), or kNoStyle.
    static int32_t StyleOfNode(const char16_t* name);
    // The style of a vehicle or person, kNoStyle for none.
    static int32_t StyleOf(const EVehicle& vehicle);
    static int32_t StyleOf(const EPerson& person);

    // Sets the game's radar hooks (map picture, world bounds, marks, pings,
    // the save body's radar part); they reach the radar of the moment.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();
    // The cursor's step while a HUD element has captured it: the HUD's
    // cursor; over the open radar's map the armed "MoveTo" or "FlyTo" shows
    // its own; with the navigator open the command bar takes the point
    // (a command current on the HUD stays: the press holds the cursor on it).
    static void UpdateCapturedCursor();

    // UIBase
    const char* GetClassName() const override { return "CQorRadar"; }
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool AcceptNode(UILoadContext& context) override;
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    void Clear() override;
    // UIElement
    void Hide() override;
    // UIDialog
    bool Create() override;

    // The save state: open, then each bookmark's position, orientation and
    // extra value and its valid flag. A block that does not arrive whole
    // changes nothing and answers false.
    bool WriteState(EArchive* archive);
    bool ReadState(EArchive* archive);
    bool SaveOpenState(EArchive* archive) override { return WriteState(archive); }
    bool LoadOpenState(EArchive* archive) override { return ReadState(archive); }

    void SetMapImage(const BLWString& path);
    // The colour hint of the scripts' radar messages.
    void SetMessageColor(const float color[4]) { std::copy(color, color + 4, mMessageColor); }
    const float* GetMessageColor() const { return mMessageColor; }
    void SetWorldBounds(float maxX, float maxY, float minX, float minY);
    void WorldToRadar(float x, float y, float& u, float& v) const;
    // The world point under a point of "radar_map_button" (its own GUI
    // units);
    // false off the drawn map.
    bool ButtonToWorld(float px, float py, float& x, float& y) const;
    // The world point under the mouse; false off the drawn map.
    bool MouseToWorld(float& x, float& y) const;
    // The point in GUI units.
    bool IsOverMap(float x, float y) const;
    // Moves the camera to look at the world point, or at the nearest point
    // of the map's camera bounds when the point lies outside them (a map
    // without bounds has no outside); then the camera control re-applies
    // its limits. The camera's height and its offset from its point stay.
    // False (nothing moves) without a camera or a nearest point.
    bool MoveCameraTo(float x, float y);

    void AddMissionSpot(const kit::Vector& position) { AddBlip(position, kMissionSpot, true); }
    void AddMark(const kit::Vector& position) { AddBlip(position, kMark, true); }
    void AddTfmbSpot(const kit::Vector& position) { AddBlip(position, kTfmbSpot, true); }
    void AddFgrbSpot(const kit::Vector& position) { AddBlip(position, kFgrbSpot, true); }
    void SetTfmbSpotVisible(const kit::Vector& position, bool visible)
    {
        SetSpotVisible(position, kTfmbSpot, visible);
    }
    void SetFgrbSpotVisible(const kit::Vector& position, bool visible)
    {
        SetSpotVisible(position, kFgrbSpot, visible);
    }
    void SendPing(float x, float y, int32_t player);
    void AddPing(float x, float y);
    void AddBlip(const kit::Vector& position, int32_t style, bool blink);
    void ClearBlips();
    // One refresh step (the blink phases; the objects every 0.6 s).
    void Refresh();

    bool SetBookmark(int32_t index);
    bool GoToBookmark(int32_t index);
    bool ClearBookmark(int32_t index);

    const std::list<Blip>& GetBlips() const { return mBlips; }
    const BlipStyle& GetStyle(int32_t style) const { return mStyles[static_cast<size_t>(style)]; }
    const Bookmark& GetBookmark(int32_t index) const { return mBookmarks[static_cast<size_t>(index)]; }
    UIGeneralButton* GetMapButton() const { return mMapButton; }
    UIElement* GetViewMarker() const { return mDisplay; }
    UIElement* GetSquare() const { return mSquare; }
    UIElement* GetClip() const { return mClip; }
    float GetDrawWidth() const { return mDrawWidth; }
    float GetDrawHeight() const { return mDrawHeight; }
    float GetDrawOffsetX() const { return mDrawOffsetX; }
    float GetDrawOffsetY() const { return mDrawOffsetY; }
    bool GetFilter(int32_t index) const { return mFilters[static_cast<size_t>(index)]; }
    const BLWString& GetMapImagePath() const { return mMapImagePath; }

private:
    enum Filter : int32_t
    {
        kShowVehicles,
        kShowPersons,
        kShowFires,
        kShowInjured,
        kFilterCount,
    };

    void SetSpotVisible(const kit::Vector& position, int32_t style, bool visible);
    void CreateBlip(float u, float v, int32_t style, bool blink);
    void PlaceBlip(UIElement* element, float u, float v) const;
    void RefreshObjects();
    void RefreshGenericObjects(EScene& scene);
    void RefreshLandingSpots(EScene& scene);
    void Purge();
    void SetFilterPictures(int32_t filter);
    void ToggleFilter(int32_t filter);
    void ToggleOpenClosed();
    void UpdateViewMarker();
    void MoveCamera();
    bool IsCtrlDown() const;
    void PingAtMouse();

    std::array<BlipStyle, kStyleCount> mStyles;
    std::list<Blip> mBlips;
    float mLastRefresh = 0.0f;
    UIElement* mBox = nullptr;
    UIElement* mDisplay = nullptr;
    UIElement* mClip = nullptr;
    UIElement* mBackground = nullptr;
    UIStaticBitmap* mMap = nullptr;
    UIGeneralButton* mMapButton = nullptr;
    UIElement* mOpen = nullptr;
    UIElement* mClose = nullptr;
    std::array<UIGeneralButton*, kFilterCount> mFilterButtons{};
    UIElement* mSquare = nullptr;
    BLWString mMapImagePath;
    std::array<bool, kFilterCount> mFilters{true, true, true, true};
    float mWorldAspect = 1.0f;
    float mMapHeight = 0.0f;
    float mMapWidth = 0.0f;
    kit::Vector mCameraFocus{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<Bookmark, kBookmarkCount> mBookmarks;
    float mMaxX = 0.0f;
    float mMaxY = 0.0f;
    float mMinX = 0.0f;
    float mMinY = 0.0f;
    bool mBoundsSet = false;
    float mDrawWidth = 0.0f;
    float mDrawHeight = 0.0f;
    float mDrawOffsetX = 0.0f;
    float mDrawOffsetY = 0.0f;
    float mMessageColor[4] = {};
};
