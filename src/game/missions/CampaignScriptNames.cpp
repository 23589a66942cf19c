// The campaign scripts' name constants. Definition order is creation
// order: mission 4's first, then those of missions 5 to 12, each mission's
// together and each kind in its list's order; the program destroys them at
// exit in the reverse order.

#include "game/missions/CampaignScriptNames.h"

#include <iterator>
#include <vector>

namespace scriptnames
{

// ==== Mission 4 ====
namespace m04
{
// The extern declarations in the header give these constants external linkage; a const defined
// here without one would stay private to this source file. Their order of creation against static
// objects of other source files is not fixed, so code that runs during static initialisation
// elsewhere must not read their texts.
const BLString kTimerHint03("Timer_Hint03");
const BLString kTimerHint04("Timer_Hint04");
const BLString kTimerHint05("Timer_Hint05");
const BLString kTimerHint06("Timer_Hint06");
const BLString kTimerHint07("Timer_Hint07");
const BLString kTimerHint08("Timer_Hint08");
const BLString kTimerHint10("Timer_Hint10");
const BLString kTimerHint11("Timer_Hint11");
const BLString kTimerHint14("Timer_Hint14");
const BLString kTimerCountdown("Timer_Countdown");
const BLString kTimerCutscene01Waiting("Timer_Cutscene01Waiting");
const BLString kSnowbank("snowbank");
const BLWString kUnnamed(u"Unnamed");
const BLWString kBuried(u"Versch");
const BLWString kOnHouse(u"pOnHouse");
const BLWString kRoofT(u"T");
// The four names below begin with these two characters: NameBeginsWith accepts "WR3" for this
// part, NameIs does not.
const BLString kPackWolfPart("WR");
const BLWString kPackWolves[4] = {BLWString(u"WR1"), BLWString(u"WR2"), BLWString(u"WR3"), BLWString(u"WR4")};
const BLString kThudEffect("m04_thud04");
const BLWString kNoWolf(u"nowolf");
const BLWString kDangerousAreaBegins(u"dangerousAreaBegins");
const BLWString kWolfTraps[5] = {BLWString(u"TW1"), BLWString(u"TW2"), BLWString(u"TW3"), BLWString(u"TW4"),
                                 BLWString(u"TW5")};
const BLWString kNoSelection[3] = {BLWString(u"noSelection01"), BLWString(u"noSelection02"),
                                   BLWString(u"noSelection03")};
// Spawn points and paths run in step: the same index gives the same number in both arrays, as
// index 2 gives "WS3" and "WP3". An entry put into one array alone would break the pairing.
const BLWString kWolfSpawnPoints[5] = {BLWString(u"WS1"), BLWString(u"WS2"), BLWString(u"WS3"),
                                       BLWString(u"WS4"), BLWString(u"WS5")};
const BLWString kWolfPaths[5] = {BLWString(u"WP1"), BLWString(u"WP2"), BLWString(u"WP3"), BLWString(u"WP4"),
                                 BLWString(u"WP5")};
// The marker texts below begin with this text as well, so only a comparison of the whole name
// tells "cutscene" from "cutscene01".
const BLString kIntroPath("cutscene");
const BLString kSpawnMarkers[5] = {BLString("cutscene01"), BLString("cutscene02"), BLString("cutscene03"),
                                   BLString("cutscene04"), BLString("cutscene05")};
const BLWString kSpawnPointPart(u"WS");
const BLWString kPathPart(u"WP");
} // namespace m04

// ==== Mission 5 ====
namespace m05
{
// An index is the position in this list, not the number in the text: "SinkingShipTime" is at 5 and
// "Hint16Time" at 6. A text inserted in the middle shifts the index of those behind it, and a new
// array size has to go into the header's declaration too.
const BLString kTimers[12] = {
    BLString("Hint02Time"),  BLString("Hint03Time"), BLString("Hint04Time"),
    BLString("Hint05Time"),  BLString("Hint06Time"), BLString("SinkingShipTime"),
    BLString("Hint16Time"),  BLString("Hint17Time"), BLString("Hint18aTime"),
    BLString("Hint18bTime"), BLString("CSCWB"),      BLString("Timer_Cutscene01Waiting")};
const BLString kCameraPath("cutscene");
const BLString kCameraMarker("CutsceneShip");
const BLWString kTriggers[3] = {BLWString(u"hint_08a_trigger"), BLWString(u"cutscene01trigger"),
                                BLWString(u"explosion01")};
// "gut01" to "gut04" stand at 7 to 10. "strudel" at 11 is also the beginning of "strudel_FMB" at
// 12, so a test by leading characters accepts both.
const BLWString kPaths[14] = {
    BLWString(u"ertrunkener01"), BLWString(u"ertrunkener02"),   BLWString(u"ertrunkener03"),
    BLWString(u"ertrunkener04"), BLWString(u"ertrunkener05"),   BLWString(u"ertrunkener06"),
    BLWString(u"ertrunkener07"), BLWString(u"gut01"),           BLWString(u"gut02"),
    BLWString(u"gut03"),         BLWString(u"gut04"),           BLWString(u"strudel"),
    BLWString(u"strudel_FMB"),   BLWString(u"kollisionsschiff")};
const BLWString kPersons[5] = {BLWString(u"SCHIFFertrunkener1"), BLWString(u"SCHIFFertrunkener2"),
                               BLWString(u"SCHIFFertrunkener3"), BLWString(u"highriseAp"),
                               BLWString(u"highriseBp")};
const BLWString kVehicles[5] = {BLWString(u"sunkencar1"), BLWString(u"sunkencar2"), BLWString(u"sunkencar3"),
                                BLWString(u"sunkencar4"), BLWString(u"collidingShip")};
// The effects of the sunken cars lie seven places behind the cars in kVehicles: kVehicles[0] is
// "sunkencar1" and kObjects[7] "sunkencarEffect1", up to 3 and 10. "explosion01" is also a trigger
// and "strudel" also a path, so the kind is needed to tell those entries apart.
const BLWString kObjects[15] = {BLWString(u"sinkingShip"),
                                BLWString(u"hochhausapart2"),
                                BLWString(u"hochhausapart3"),
                                BLWString(u"hochhausbpart2"),
                                BLWString(u"hochhausbpart3"),
                                BLWString(u"explosion01"),
                                BLWString(u"schiffeffekt"),
                                BLWString(u"sunkencarEffect1"),
                                BLWString(u"sunkencarEffect2"),
                                BLWString(u"sunkencarEffect3"),
                                BLWString(u"sunkencarEffect4"),
                                BLWString(u"strudel"),
                                BLWString(u"jump1"),
                                BLWString(u"jump2"),
                                BLWString(u"jump3")};
const BLString kParticleEffect("splash");
} // namespace m05

// ==== Mission 6 ====
namespace m06
{
// "Timer_Cutscene01Waiting" also stands among the timers of missions 4, 5 and 9; the text alone
// does not tell whose timer it is.
const BLString kTimers[4] = {BLString("Timer_Cutscene01Waiting"), BLString("Timer_CutsceneMolotovWaiting"),
                             BLString("Timer_SPVF"), BLString("Timer_FG_Explode")};
const BLString kCameraPath("cutscene");
const BLString kCameraMarkers[2] = {BLString("gangster"), BLString("molotov1")};
const BLWString kTriggers[2] = {BLWString(u"playHint11"), BLWString(u"plunderer_waitforcutscene")};
const BLWString kPaths[4] = {BLWString(u"rf_fluchtweg01"), BLWString(u"rf_fluchtweg02"),
                             BLWString(u"OutPlundercar"), BLWString(u"escapep")};
const BLWString kPersons[3] = {BLWString(u"rf"), BLWString(u"FireRiser"), BLWString(u"plunderer")};
const BLWString kVehicles[2] = {BLWString(u"molotovcar"), BLWString(u"pluenderwagen")};
// NameIs keeps this name apart from kVehicles[0], since "molotovcar01" is two characters longer
// than "molotovcar"; NameBeginsWith with the shorter text accepts both. A narrow text cannot be an
// element of the wide array, hence the separate constant.
const BLString kVehicleNarrow("molotovcar01");
const BLWString kObjects[4] = {BLWString(u"demo"), BLWString(u"demosign"), BLWString(u"shop eingang"),
                               BLWString(u"ff")};
const BLWString kUnused[5] = {BLWString(u"levelout1"), BLWString(u"levelout2"), BLWString(u"levelout3"),
                              BLWString(u"elektrohaus01"), BLWString(u"elektrohaus02")};
const BLString kUnusedNarrow("zielpunkt_pluenderer");
} // namespace m06

// ==== Mission 7 ====
namespace m07
{
const BLString kTimers[3] = {BLString("Timer_Tutorial_Hint01"), BLString("Timer_Hint13"),
                             BLString("Timer_CutSceneMissionStartStart")};
const BLString kCameraPath("cutscene");
// The second part is the beginning of the first: a name that starts with "bigtower1_part" passes
// the test for "bigtower" too. Where the two must lead to different results, the longer part has
// to be tested first.
const BLWString kNameParts[3] = {BLWString(u"bigtower1_part"), BLWString(u"bigtower"), BLWString(u"bridge")};
const BLWString kUnused[4] = {BLWString(u"C01"), BLWString(u"C02"), BLWString(u"P01"), BLWString(u"P02")};
const BLString kUnusedNarrow[4] = {
    BLString("Timer_ActivateCivilianSpawnpoint1"), BLString("Timer_ActivateCivilianSpawnpoint2"),
    BLString("Timer_ActivateCVehicleSpawnpoint1"), BLString("Timer_ActivateCVehicleSpawnpoint2")};
} // namespace m07

// ==== Mission 8 ====
namespace m08
{
const BLString kTimers[5] = {BLString("Hint04Time"), BLString("Hint13Time"), BLString("Hint14Time"),
                             BLString("Hint17Time"), BLString("IsFirePlaneReadyTime")};
const BLString kCameraPath("cutscene");
// The index is not the house number: the houses stand in the order 02, 04, 01, 03, 05.
const BLWString kPersons[6] = {BLWString(u"house02person"), BLWString(u"house04person"),
                               BLWString(u"house01person"), BLWString(u"house03person"),
                               BLWString(u"house05person"), BLWString(u"tourist")};
// From index 2 on, the houses follow the order of kPersons: kPersons[i] and kObjects[i + 2] carry
// the same number for i from 0 to 4, as "house04person" at 1 and "bighouse04" at 3. Reorder both
// arrays together or neither.
const BLWString kObjects[7] = {BLWString(u"fire_hint01"), BLWString(u"fire_hint02"), BLWString(u"bighouse02"),
                               BLWString(u"bighouse04"),  BLWString(u"bighouse01"),  BLWString(u"bighouse03"),
                               BLWString(u"bighouse05")};
const BLWString kNameParts[2] = {BLWString(u"firejump"), BLWString(u"_sparks")};
} // namespace m08

// ==== Mission 9 ====
namespace m09
{
// The cloud timers fill the last six places, so the one numbered n is at 8 + n: "Cloud03StartTime"
// is at 11.
const BLString kTimers[14] = {BLString("Hint04Time"),
                              BLString("Hint08Time"),
                              BLString("Hint11Time"),
                              BLString("LKWIsCrashed_WaitAWhile_Time"),
                              BLString("NoInjuredDockworkerThreaded_Time"),
                              BLString("NoExtinguishCommandGiven_Time"),
                              BLString("SparkleHouseStartsBurning_Time"),
                              BLString("Timer_Cutscene01Waiting"),
                              BLString("Cloud00StartTime"),
                              BLString("Cloud01StartTime"),
                              BLString("Cloud02StartTime"),
                              BLString("Cloud03StartTime"),
                              BLString("Cloud04StartTime"),
                              BLString("Cloud05StartTime")};
const BLString kCameraPath("cutscene");
const BLString kCameraMarkers[2] = {BLString("cutsceneShip"), BLString("lkw1")};
const BLString kTrigger("hafentrigger");
const BLWString kVehicle(u"unfall lkw");
const BLWString kObjects[4] = {BLWString(u"lkw_opfer1"), BLWString(u"lkw_opfer2"), BLWString(u"unfallhouse"),
                               BLWString(u"sparks01")};
const BLString kObjectsNarrow[2] = {BLString("Contam2_m09"), BLString("brand")};
const BLWString kNameParts[2] = {BLWString(u"contAuto"), BLWString(u"Left")};
// Some parts begin others: "schiff" begins "schiffsprung", "_" begins "_sp" and "civil" begins
// "civil_reaction_". NameEndsWith has no overload for narrow parts, so a part from this list must
// be widened by the caller before it is compared with the end of a name.
const BLString kNamePartsNarrow[11] = {
    BLString("schiff"), BLString("schiffsprung"),    BLString("01"),   BLString("02"),
    BLString("03"),     BLString("civil_reaction_"), BLString("wp"),   BLString("_"),
    BLString("_sp"),    BLString("Cloud0"),          BLString("civil")};
const BLWString kUnused(u"lkwPfad");
} // namespace m09

// ==== Mission 10 ====
namespace m10
{
// The hint timers are not in one run: "Timer_Hint27" is at 17 and "Timer_Hint29" at 31, with
// thirteen other timers between them.
const BLString kTimers[35] = {BLString("Timer_Hint02"),  BLString("Timer_Hint03"),  BLString("Timer_Hint04"),
                              BLString("Timer_Hint071"), BLString("Timer_Hint072"), BLString("Timer_Hint091"),
                              BLString("Timer_Hint092"), BLString("Timer_Hint101"), BLString("Timer_Hint102"),
                              BLString("Timer_Hint141"), BLString("Timer_Hint142"), BLString("Timer_Hint19"),
                              BLString("Timer_Hint20"),  BLString("Timer_Hint22"),  BLString("Timer_Hint23"),
                              BLString("Timer_Hint24"),  BLString("Timer_Hint25"),  BLString("Timer_Hint27"),
                              BLString("SDPE2"),         BLString("SDPE3"),         BLString("PCDT"),
                              BLString("CBT"),           BLString("ECSD"),          BLString("ECSCH"),
                              BLString("EPO1"),          BLString("EPO2"),          BLString("CUALS2"),
                              BLString("DPACH"),         BLString("DPXA"),          BLString("SMO2"),
                              BLString("MET"),           BLString("Timer_Hint29"),  BLString("Timer_Hint30"),
                              BLString("Timer_FR3"),     BLString("Achievement")};
const BLString kCameraPath("cutscene");
const BLString kCameraMarkers[3] = {BLString("staudamm"), BLString("cutscene_db"), BLString("lawine")};
// The comparisons forgive case but not spelling, so a changed letter here stops the match with the
// scene's name. "s1_par_w1" to "s1_par_w3" are at 13 to 15, and "s3_w" with number n is at 19 + n.
// "chemical" at 12 also begins several other names of this list, such as "chemical_flood", so it
// singles out its object only when compared whole.
const BLWString kObjects[26] = {BLWString(u"chemical_vo2"),    BLWString(u"chemical_vo"),
                                BLWString(u"s2_unsavearea"),   BLWString(u"s2_destinationPoint"),
                                BLWString(u"savespot1"),       BLWString(u"savespot2"),
                                BLWString(u"chemical_contam"), BLWString(u"chemical_flood"),
                                BLWString(u"chemical_puddle"), BLWString(u"s2_watersplash"),
                                BLWString(u"cemical_swich"),   BLWString(u"chemical_acid"),
                                BLWString(u"chemical"),        BLWString(u"s1_par_w1"),
                                BLWString(u"s1_par_w2"),       BLWString(u"s1_par_w3"),
                                BLWString(u"phys_w4"),         BLWString(u"s1_phys_w1"),
                                BLWString(u"s1_phys_w2"),      BLWString(u"dest_stone"),
                                BLWString(u"s3_w1"),           BLWString(u"s3_w2"),
                                BLWString(u"s3_w3"),           BLWString(u"s3_w4"),
                                BLWString(u"s3_w5"),           BLWString(u"s3_w6")};
// These parts overlap: a name such as "s2_diverzonevictim1" begins with the parts at 7 ("s2"), 11
// ("s2_diverzone") and 12 ("s2_diverzonevictim"). The result of a chain of tests therefore depends
// on its order, the most specific part first.
const BLWString kNameParts[15] = {BLWString(u"victim_snow"),
                                  BLWString(u"victim_debris"),
                                  BLWString(u"s2_db_person"),
                                  BLWString(u"s2_victim_drowning"),
                                  BLWString(u"s2_victim_diverzone"),
                                  BLWString(u"second"),
                                  BLWString(u"s1"),
                                  BLWString(u"s2"),
                                  BLWString(u"debris"),
                                  BLWString(u"savespot"),
                                  BLWString(u"s3_w"),
                                  BLWString(u"s2_diverzone"),
                                  BLWString(u"s2_diverzonevictim"),
                                  BLWString(u"s2_deepwater"),
                                  BLWString(u"s2_flood")};
// Two files stand here twice, at 2 and 5 and at 6 and 10. They are separate constants: changing
// the text of one leaves the other as it is, and a search by text from the front stops at the
// lower index.
const BLWString kSoundFiles[12] = {BLWString(u"mod:Audio/FX/destruction/mission_building_breakdown2.wav"),
                                   BLWString(u"mod:Audio/FX/destruction/mission_building_breakdown.wav"),
                                   BLWString(u"mod:Audio/FX/misc/Watersplash02.wav"),
                                   BLWString(u"mod:Audio/FX/misc/Watersplash03.wav"),
                                   BLWString(u"mod:Audio/FX/misc/Watersplash01.wav"),
                                   BLWString(u"mod:Audio/FX/misc/Watersplash02.wav"),
                                   BLWString(u"base:Audio/FX/misc/dam_light_m10.wav"),
                                   BLWString(u"base:Audio/FX/misc/dam_middle_m10.wav"),
                                   BLWString(u"base:Audio/FX/misc/dam_heavy_m10.wav"),
                                   BLWString(u"base:Audio/FX/misc/acid_m10.wav"),
                                   BLWString(u"base:Audio/FX/misc/dam_light_m10.wav"),
                                   BLWString(u"mod:Audio/FX/destruction/avalanche.wav")};
const BLWString kUnused[2] = {BLWString(u"mod:Maps/4100_m10.dds"), BLWString(u"mod:Maps/4100_m10_2.dds")};
const BLString kUnusedNarrow("DAOIUA");
} // namespace m10

// ==== Mission 11 ====
namespace m11
{
const BLString kTimers[11] = {BLString("Timer_Hint03"),
                              BLString("Timer_Hint12"),
                              BLString("Timer_Hint13"),
                              BLString("Timer_Hint14"),
                              BLString("Timer_Hint15"),
                              BLString("Timer_Hint16"),
                              BLString("Timer_CutSceneMissionStartStart"),
                              BLString("Timer_Cutscene_Explosion"),
                              BLString("Timer_RainStopsAfterMissionStart"),
                              BLString("Timer_RainStopsAfterRainingRestart"),
                              BLString("Timer_SunshineStartsAfterRainHasStopped")};
const BLString kCameraPath("cutscene");
// The same text is also a person and an object of this mission, both wide, and it begins the
// vehicle name "tvcar".
const BLString kCameraMarker("tv");
const BLWString kPath(u"flucht");
const BLWString kPersons[2] = {BLWString(u"tv"), BLWString(u"windowperson")};
const BLWString kVehicle(u"tvcar");
const BLWString kObjects[7] = {BLWString(u"barricade"),       BLWString(u"temp blockade"),
                               BLWString(u"baricade3"),       BLWString(u"tv"),
                               BLWString(u"m11_treewarning"), BLWString(u"m11_housewarning"),
                               BLWString(u"m11_houseend")};
const BLWString kNameParts[2] = {BLWString(u"Puddle"), BLWString(u"person")};
} // namespace m11

// ==== Mission 12 ====
namespace m12
{
const BLString kTimers[6] = {BLString("Timer_Hint04"), BLString("Timer_Hint05"),
                             BLString("Timer_Hint07"), BLString("Timer_Hint09"),
                             BLString("Timer_Hint10"), BLString("PersonBecomeNormal")};
const BLString kCameraPath("cutscene");
const BLWString kTrigger(u"dogattack");
// This mission's triggers come in both widths, "dogattack" wide and these narrow, so code that
// goes through them has to handle both texts of a ScriptName.
const BLString kTriggersNarrow[3] = {BLString("estate_storeroom"), BLString("estate_guardroom"),
                                     BLString("estate_escape")};
const BLWString kPaths[6] = {BLWString(u"escapeway01a"), BLWString(u"escapeway01b"),
                             BLWString(u"escapeway01c"), BLWString(u"escapeway01d"),
                             BLWString(u"escapeway02"),  BLWString(u"escapeway03")};
const BLWString kPersons[6] = {BLWString(u"GateGuard01"), BLWString(u"GateGuard02"), BLWString(u"pOnTower"),
                               BLWString(u"WH"),          BLWString(u"leader"),      BLWString(u"dog")};
const BLWString kVehicle(u"limousine");
// "dogdoor" stands at 7 and again at 13, and "dogdoorswich" at 3 begins with it, as "Towerlight"
// begins with "Tower". For these names a whole comparison and a comparison of the beginning give
// different answers.
const BLWString kObjects[15] = {
    BLWString(u"switchbox"),    BLWString(u"swichbox01"),  BLWString(u"swichbox02"),
    BLWString(u"dogdoorswich"), BLWString(u"Tower"),       BLWString(u"Streetlamp"),
    BLWString(u"Towerlight"),   BLWString(u"dogdoor"),     BLWString(u"mainGate"),
    BLWString(u"WP_lagerraum"), BLWString(u"WP_wachraum"), BLWString(u"WP_zentral"),
    BLWString(u"Members"),      BLWString(u"dogdoor"),     BLWString(u"gangsterHouse")};
// Since case is ignored, "r" also matches the beginning of a name that starts with "Room", and "v"
// the end of one that ends in "WV".
const BLWString kNameParts[5] = {BLWString(u"WW"), BLWString(u"WV"), BLWString(u"Room"), BLWString(u"r"),
                                 BLWString(u"v")};
const BLString kUnusedNarrow[2] = {BLString("hiddenGangsterDestination"), BLString("WVDestination")};
} // namespace m12

// ==== Comparisons ====

bool NameIs(const BLWString& name, const BLWString& constant)
{
    // The whole text has to agree: "DOGDOOR" equals "dogdoor", but "dogdoorswich" does not.
    return BLWString::EqualsNoCase(name, constant);
}

bool NameIs(const BLWString& name, const BLString& constant)
{
    // Builds a wide copy of the constant on each call and passes it to the wide overload above;
    // the temporary lives until that call has returned.
    return NameIs(name, BLWString(constant.GetText()));
}

bool NameBeginsWith(const BLWString& name, const BLWString& part)
{
    // The length test settles short names before anything is cut: "W" against "WR" is 1 < 2 and
    // gives false. For "WR3" the first two characters are compared, "WR" with "WR", and the rest
    // is ignored. An empty part has length 0 and passes this test for any name.
    const int32_t length = part.Length();
    if (name.Length() < length)
        return false;
    return BLWString::EqualsNoCase(name.Left(length), part);
}

bool NameBeginsWith(const BLWString& name, const BLString& part)
{
    // Widens the part first, so that the length is counted on the same kind of text as that of the
    // name.
    return NameBeginsWith(name, BLWString(part.GetText()));
}

bool NameEndsWith(const BLWString& name, const BLWString& part)
{
    // Mirrors NameBeginsWith at the other end: with the part "_sparks" the last seven characters
    // are compared, so "house_sparks" matches and "house_sparks2" does not.
    const int32_t length = part.Length();
    if (name.Length() < length)
        return false;
    return BLWString::EqualsNoCase(name.Right(length), part);
}

// ==== The table ====

namespace
{

// One row of the table: a mission number and the entries collected for it. The entries point at
// the constants and own no text.
struct MissionTable
{
    int32_t mMission = 0;
    std::vector<ScriptName> mNames;
};

// Taking the array by reference lets the compiler deduce N, so an array that grows needs no change
// here. The element type picks this overload or the wide one, and with it which of the two
// pointers is set.
template <size_t N>
void AddAll(std::vector<ScriptName>& list, NameKind kind, const BLString (&names)[N])
{
    // The loop variable must be a reference: with a copy, &name would be the address of a loop
    // local that is gone after the pass, and the list would hold dangling pointers.
    for (const BLString& name : names)
        list.push_back({kind, &name, nullptr});
}

template <size_t N>
void AddAll(std::vector<ScriptName>& list, NameKind kind, const BLWString (&names)[N])
{
    for (const BLWString& name : names)
        list.push_back({kind, nullptr, &name});
}

// Stores the address of the argument, so it must be one of the global constants; a temporary would
// bind to the parameter just as well and leave a dangling pointer in the list.
void Add(std::vector<ScriptName>& list, NameKind kind, const BLString& name)
{
    list.push_back({kind, &name, nullptr});
}

void Add(std::vector<ScriptName>& list, NameKind kind, const BLWString& name)
{
    list.push_back({kind, nullptr, &name});
}

// The entries follow the order in which the constants are defined, not their kind, which is why
// persons and name parts alternate here. MissionNames and AllNames promise that order, so a new
// constant needs its line at the matching place in its mission's function.
std::vector<ScriptName> Mission04()
{
    using K = NameKind;
    std::vector<ScriptName> list;
    using namespace m04;
    // Mission 4's timers are single constants, not an array, so the loop runs over their
    // addresses. A braced list of the strings themselves would hold copies, and Add would then
    // store the addresses of those copies.
    for (const BLString* timer :
         {&kTimerHint03, &kTimerHint04, &kTimerHint05, &kTimerHint06, &kTimerHint07, &kTimerHint08,
          &kTimerHint10, &kTimerHint11, &kTimerHint14, &kTimerCountdown, &kTimerCutscene01Waiting})
        Add(list, K::Timer, *timer);
    Add(list, K::NamePart, kSnowbank);
    Add(list, K::Person, kUnnamed);
    Add(list, K::NamePart, kBuried);
    Add(list, K::Person, kOnHouse);
    Add(list, K::Person, kRoofT);
    Add(list, K::NamePart, kPackWolfPart);
    AddAll(list, K::Person, kPackWolves);
    Add(list, K::ParticleEffect, kThudEffect);
    Add(list, K::Trigger, kNoWolf);
    Add(list, K::Trigger, kDangerousAreaBegins);
    AddAll(list, K::Trigger, kWolfTraps);
    AddAll(list, K::ObjectOrArea, kNoSelection);
    AddAll(list, K::SpawnPoint, kWolfSpawnPoints);
    AddAll(list, K::Path, kWolfPaths);
    Add(list, K::CameraPath, kIntroPath);
    AddAll(list, K::CameraMarker, kSpawnMarkers);
    // Constants of the kind Unused are listed too, so whoever goes through the names has to filter
    // by kind. These two bring mission 4 to 50 entries.
    Add(list, K::Unused, kSpawnPointPart);
    Add(list, K::Unused, kPathPart);
    return list;
}

// Only one mission's namespace may be opened in a function: kTimers, kCameraPath and others exist
// in several of them and would become ambiguous.
std::vector<ScriptName> Mission05()
{
    using K = NameKind;
    using namespace m05;
    std::vector<ScriptName> list;
    AddAll(list, K::Timer, kTimers);
    Add(list, K::CameraPath, kCameraPath);
    Add(list, K::CameraMarker, kCameraMarker);
    AddAll(list, K::Trigger, kTriggers);
    AddAll(list, K::Path, kPaths);
    AddAll(list, K::Person, kPersons);
    AddAll(list, K::Vehicle, kVehicles);
    AddAll(list, K::ObjectOrArea, kObjects);
    Add(list, K::ParticleEffect, kParticleEffect);
    return list;
}

std::vector<ScriptName> Mission06()
{
    using K = NameKind;
    using namespace m06;
    std::vector<ScriptName> list;
    AddAll(list, K::Timer, kTimers);
    Add(list, K::CameraPath, kCameraPath);
    AddAll(list, K::CameraMarker, kCameraMarkers);
    AddAll(list, K::Trigger, kTriggers);
    AddAll(list, K::Path, kPaths);
    AddAll(list, K::Person, kPersons);
    AddAll(list, K::Vehicle, kVehicles);
    // Comes after the wide vehicles as it does in the definitions, so the two widths of one kind
    // stay next to each other in the list.
    Add(list, K::Vehicle, kVehicleNarrow);
    AddAll(list, K::ObjectOrArea, kObjects);
    AddAll(list, K::Unused, kUnused);
    Add(list, K::Unused, kUnusedNarrow);
    return list;
}

std::vector<ScriptName> Mission07()
{
    using K = NameKind;
    using namespace m07;
    std::vector<ScriptName> list;
    AddAll(list, K::Timer, kTimers);
    Add(list, K::CameraPath, kCameraPath);
    AddAll(list, K::NamePart, kNameParts);
    AddAll(list, K::Unused, kUnused);
    // The same kind is added twice because the wide and the narrow constants are separate arrays;
    // mission 7 ends up with 3 + 1 + 3 + 4 + 4 = 15 entries.
    AddAll(list, K::Unused, kUnusedNarrow);
    return list;
}

std::vector<ScriptName> Mission08()
{
    using K = NameKind;
    using namespace m08;
    std::vector<ScriptName> list;
    AddAll(list, K::Timer, kTimers);
    Add(list, K::CameraPath, kCameraPath);
    AddAll(list, K::Person, kPersons);
    // Adding the array in one go keeps its inner order, so the offset of two between persons and
    // houses also holds among the entries.
    AddAll(list, K::ObjectOrArea, kObjects);
    AddAll(list, K::NamePart, kNameParts);
    return list;
}

std::vector<ScriptName> Mission09()
{
    using K = NameKind;
    using namespace m09;
    std::vector<ScriptName> list;
    AddAll(list, K::Timer, kTimers);
    Add(list, K::CameraPath, kCameraPath);
    AddAll(list, K::CameraMarker, kCameraMarkers);
    Add(list, K::Trigger, kTrigger);
    Add(list, K::Vehicle, kVehicle);
    AddAll(list, K::ObjectOrArea, kObjects);
    // For the two object arrays the entries differ in the pointer that is set: mWide for the four
    // before, mNarrow for these two. A reader must check which one is not null before using it.
    AddAll(list, K::ObjectOrArea, kObjectsNarrow);
    AddAll(list, K::NamePart, kNameParts);
    AddAll(list, K::NamePart, kNamePartsNarrow);
    Add(list, K::Unused, kUnused);
    return list;
}

std::vector<ScriptName> Mission10()
{
    using K = NameKind;
    using namespace m10;
    std::vector<ScriptName> list;
    AddAll(list, K::Timer, kTimers);
    Add(list, K::CameraPath, kCameraPath);
    AddAll(list, K::CameraMarker, kCameraMarkers);
    AddAll(list, K::ObjectOrArea, kObjects);
    AddAll(list, K::NamePart, kNameParts);
    // Repeated files are not merged: all twelve constants get an entry, each with its own address.
    AddAll(list, K::SoundFile, kSoundFiles);
    AddAll(list, K::Unused, kUnused);
    Add(list, K::Unused, kUnusedNarrow);
    return list;
}

std::vector<ScriptName> Mission11()
{
    using K = NameKind;
    using namespace m11;
    std::vector<ScriptName> list;
    AddAll(list, K::Timer, kTimers);
    Add(list, K::CameraPath, kCameraPath);
    // This "tv" is told from the person and the object of the same text by its kind alone.
    Add(list, K::CameraMarker, kCameraMarker);
    Add(list, K::Path, kPath);
    AddAll(list, K::Person, kPersons);
    Add(list, K::Vehicle, kVehicle);
    AddAll(list, K::ObjectOrArea, kObjects);
    AddAll(list, K::NamePart, kNameParts);
    return list;
}

std::vector<ScriptName> Mission12()
{
    using K = NameKind;
    using namespace m12;
    std::vector<ScriptName> list;
    AddAll(list, K::Timer, kTimers);
    Add(list, K::CameraPath, kCameraPath);
    Add(list, K::Trigger, kTrigger);
    // Continues the kind Trigger with the narrow texts, giving mission 12 four triggers in a row.
    AddAll(list, K::Trigger, kTriggersNarrow);
    AddAll(list, K::Path, kPaths);
    AddAll(list, K::Person, kPersons);
    Add(list, K::Vehicle, kVehicle);
    AddAll(list, K::ObjectOrArea, kObjects);
    AddAll(list, K::NamePart, kNameParts);
    AddAll(list, K::Unused, kUnusedNarrow);
    return list;
}

// Built on first use from the constants above; the table holds addresses
// only.
const std::vector<MissionTable>& Tables()
{
    // A function-local static is built once, on the first call, even when several threads arrive
    // together. The initialiser list copies the vectors into place, which does no harm since the
    // copied entries still point at the same constants. The order of the rows is the order in
    // which AllNames joins them.
    static const std::vector<MissionTable> tables = {{4, Mission04()},  {5, Mission05()},  {6, Mission06()},
                                                     {7, Mission07()},  {8, Mission08()},  {9, Mission09()},
                                                     {10, Mission10()}, {11, Mission11()}, {12, Mission12()}};
    return tables;
}

} // namespace

// The span views a vector of the static table, which is not changed after it is built, so callers
// may keep the span while the program runs but must not use it once static objects are being
// destroyed.
std::span<const ScriptName> MissionNames(int32_t mission)
{
    // The row has to be taken by reference: with a copy the returned span would view a vector that
    // dies with the loop.
    for (const MissionTable& table : Tables())
    {
        if (table.mMission == mission)
            return table.mNames;
    }
    // A number without a row, such as 3, 13 or a negative one, gives an empty span, so a loop over
    // the result simply does nothing.
    return {};
}

// Joins the lists of the nine missions into one vector on first use. The entries are copies, but
// their text pointers equal those that MissionNames gives, so the same constant can be recognised
// by address in both.
std::span<const ScriptName> AllNames()
{
    static const std::vector<ScriptName> all = []
    {
        std::vector<ScriptName> list;
        // Appending in table order puts mission 4's entries at 0 to 49 and mission 5's first at
        // 50. Equal texts of different missions stay separate entries; a search that means one
        // mission should go through MissionNames.
        for (const MissionTable& table : Tables())
            list.insert(list.end(), table.mNames.begin(), table.mNames.end());
        return list;
    }();
    return all;
}

} // namespace scriptnames
