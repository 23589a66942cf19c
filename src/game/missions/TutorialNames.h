/*
 * Holds the names the tutorial looks up its map items by as compile-time text, so a renamed actor,
 * path or marker is changed in one spot. The constants are pointers to literals: == on two of them
 * compares addresses, so matching needs a string comparison. Several names are the beginning of
 * others, which matters wherever one is used as a prefix.
 */
#pragma once
// The names the tutorial finds its actors, paths, camera markers and timers
// by. Actor and path names are wide (compared ignoring case), camera names,
// timers, tags and animations narrow. Header only.

namespace tutorialnames
{

// ---- Actors kept by identifier
inline constexpr const char16_t* kDogLeader = u"E4_Rescue_Dog_Leader";
// This text is also the beginning of kDogLeader and of the dog path names; only a comparison of
// the whole name tells the dog from its leader.
inline constexpr const char16_t* kDog = u"E4_Rescue_Dog";
inline constexpr const char16_t* kDogDigEffect = u"E4_DogDig_Effect";
inline constexpr const char16_t* kCrane1 = u"E4_Crane1";
inline constexpr const char16_t* kCrane2 = u"E4_Crane2";
inline constexpr const char16_t* kStoneDest1Left = u"E4_Stone_Destination1_Left";
inline constexpr const char16_t* kStoneDest1Right = u"E4_Stone_Destination1_Right";
inline constexpr const char16_t* kStoneDest2Left = u"E4_Stone_Destination2_Left";
inline constexpr const char16_t* kStoneDest2Right = u"E4_Stone_Destination2_Right";
inline constexpr const char16_t* kBulldozer = u"E4_Bulldozer";
inline constexpr const char16_t* kFireCar = u"Fire_Car";
inline constexpr const char16_t* kBurningHouse = u"Fire_House_Burning";
inline constexpr const char16_t* kCoolableHouse = u"Fire_House_Coolable";
inline constexpr const char16_t* kDiver = u"E5_Diver";
inline constexpr const char16_t* kStreetCar = u"Street_Car";
inline constexpr const char16_t* kStreetDummy = u"Street_Dummy";
inline constexpr const char16_t* kStreetFireDepartment = u"Street_Fire_Department";
inline constexpr const char16_t* kStreetHeli = u"Street_Heli";
inline constexpr const char16_t* kLandingMarker = u"Heli_Landemarkierung";
inline constexpr const char16_t* kStreetMarker = u"Street_Marker";
inline constexpr const char16_t* kIntroHeliDest = u"Intro_Heli_Dest";
// prefixes
inline constexpr const char16_t* kTecRescue1Car = u"Tec_Rescue1_Car";
inline constexpr const char16_t* kTecRescue2Car = u"Tec_Rescue2_Car";
inline constexpr const char16_t* kPoliceCar = u"Police_Car";
// The six helicopter names from here to kHeliPolice run in the order of kHeliDestinations: index 0
// belongs to kHeliRescue1, index 5 to kHeliPolice, and reordering one side breaks the pairing.
// Each is also the beginning of its destination's name, so a prefix search for Heli_Rescue1
// matches Heli_Rescue1_Dest too.
inline constexpr const char16_t* kHeliRescue1 = u"Heli_Rescue1";
inline constexpr const char16_t* kHeliRescue2 = u"Heli_Rescue2";
inline constexpr const char16_t* kHeliSek = u"Heli_SEK";
inline constexpr const char16_t* kHeliTecRescue1 = u"Heli_Tec_Rescue1";
inline constexpr const char16_t* kHeliTecRescue2 = u"Heli_Tec_Rescue2";
inline constexpr const char16_t* kHeliPolice = u"Heli_Police";
// destinations of the six helicopters, in their order
inline constexpr const char16_t* kHeliDestinations[6] = {
    u"Heli_Rescue1_Dest",     u"Heli_Rescue2_Dest",     u"Heli_SEK_Dest",
    u"Heli_Tec_Rescue1_Dest", u"Heli_Tec_Rescue2_Dest", u"Heli_Police_Dest",
};

// ---- Further actors
inline constexpr const char16_t* kLargeBoat = u"E5_Large_Boat";
inline constexpr const char16_t* kStone1 = u"E4_Stone1";
inline constexpr const char16_t* kStone2 = u"E4_Stone2";
inline constexpr const char16_t* kIntroHeli = u"Intro_Heli";
inline constexpr const char16_t* kShooterPrefixes[2] = {u"SS", u"SP"};
inline constexpr const char16_t* kHiddenTargetSuffix = u"_Target";
// Contains kHiddenTargetSuffix but does not end with it: a name ending in _Target_Visible fails a
// test for the ending _Target, while a search for _Target anywhere in the name hits both kinds.
inline constexpr const char16_t* kVisibleTargetSuffix = u"_Target_Visible";
inline constexpr const char16_t* kPlayerHeliLanding = u"player_heli_landing";
// kept as names; nothing uses them
inline constexpr const char16_t* kIntroCar = u"Intro_Car";
inline constexpr const char16_t* kIntroTrigger = u"Intro_Trigger";

// ---- Paths
inline constexpr const char16_t* kBulldozerPath1 = u"E4_Bulldozer_Path1";
inline constexpr const char16_t* kBulldozerPath2 = u"E4_Bulldozer_Path2";
inline constexpr const char16_t* kDogPathPrefix = u"E4_Rescue_Dog_Path";
// Entry i is kDogPathPrefix followed by i + 1, so index 0 is E4_Rescue_Dog_Path1 and index 4 is
// E4_Rescue_Dog_Path5; a changed prefix has to be changed in these entries as well.
inline constexpr const char16_t* kDogPaths[5] = {
    u"E4_Rescue_Dog_Path1", u"E4_Rescue_Dog_Path2", u"E4_Rescue_Dog_Path3",
    u"E4_Rescue_Dog_Path4", u"E4_Rescue_Dog_Path5",
};
inline constexpr const char16_t* kDiverPath1 = u"E5_Diver_Path1";
inline constexpr const char16_t* kDiverPath2 = u"E5_Diver_Path2";
inline constexpr const char16_t* kFireCarPath = u"Fire_Car_Path";
inline constexpr const char16_t* kStreetHeliPath = u"Street_Heli_Path";
inline constexpr const char16_t* kTecRescue1PathIn = u"Tec_Rescue1_Path_In";
inline constexpr const char16_t* kTecRescue1PathOut = u"Tec_Rescue1_Path_Out";
inline constexpr const char16_t* kTecRescue2PathIn = u"Tec_Rescue2_Path_In";
inline constexpr const char16_t* kTecRescue2PathOut = u"Tec_Rescue2_Path_Out";
inline constexpr const char16_t* kPolicePathIn = u"Police_Path_In";
// spelt as on the map
inline constexpr const char16_t* kPolicePathOut = u"Polcie_Path_Out";

// ---- Camera
inline constexpr const char* kIntroCameraPath = "cutscene";
inline constexpr const char* kFireAreaMarkers[3] = {"2_cutscene1", "2_cutscene2", "2_cutscene3"};
inline constexpr const char* kAccidentAreaMarkers[3] = {"3_cutscene1", "3_cutscene2", "3_cutscene3"};

// ---- Timers, tags and animations
inline constexpr const char* kTimerWelcome = "Timer_HBB";
// ObjectiveRegistry ignores case in timer names and replaces a timer of the same name, so the
// timer names must differ in more than case.
inline constexpr const char* kTimerAfterIntro = "Timer_SMAICTF";
inline constexpr const char* kTimerRepeatHint05 = "Timer_RepeatHint05";
// EGenericObject::HasTagAction compares tag texts ignoring case, so tags that differ only in case
// would count as one.
inline constexpr const char* kTagNextStone = "takeNextStone";
inline constexpr const char* kTagEndDogDig = "endDogDig";
inline constexpr const char* kTagSendDog = "sendDog";

} // namespace tutorialnames
