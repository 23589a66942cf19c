#!/usr/bin/env python3
"""Writes the high-score and achievement screens' sample layouts under
data/data/gui: the name entries and the result lists (MissionResult/), the
front end's freeplay and campaign high-score pages, the achievements page
with its 38 achievement elements, and the achievement popup. The rows and
the achievement grid are regular, so they are written here rather than by
hand. Run from the repository root."""

from pathlib import Path

OUT = Path("data/data/gui")
FONT = 'font="base:/Fonts/arial_10"'


def write(name, text):
    path = OUT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def button(ident, x, y, w, h, text, image="base:gui/MainMenu/btn_mainmenu.dds"):
    label = f' text="{text}" {FONT}' if text else ""
    return (f'    <Button id="{ident}" x="{x}" y="{y}" width="{w}" height="{h}">\n'
            f'      <normal image="{image}"{label} textColor="ffffff"/>\n'
            f'      <highlighted image="base:gui/MainMenu/btn_mainmenu_over.dds"{label} textColor="ffe080"/>\n'
            f'      <disabled image="{image}"{label} textColor="808080"/>\n'
            f'    </Button>\n')


def dual(ident, x, y, w, text=None):
    if text is None:
        return (f'    <DualButton id="{ident}" x="{x}" y="{y}" width="{w}" height="32">\n'
                f'      <normal image="base:gui/MainMenu/btn_mainmenu.dds"/>\n'
                f'      <highlighted image="base:gui/MainMenu/btn_mainmenu_over.dds"/>\n'
                f'      <disabled image="base:gui/MainMenu/btn_mainmenu.dds"/>\n'
                f'    </DualButton>\n')
    return (f'    <DualButton id="{ident}" x="{x}" y="{y}" width="{w}" height="32">\n'
            f'      <normal text="{text}" {FONT} textColor="ffffff" textHAlign="left"/>\n'
            f'      <highlighted text="{text}" {FONT} textColor="ffe080" textHAlign="left"/>\n'
            f'      <disabled text="{text}" {FONT} textColor="808080" textHAlign="left"/>\n'
            f'    </DualButton>\n')


def text(ident, x, y, w, h, text_id="", align="left", indent="    "):
    t = f' text="{text_id}"' if text_id else ""
    return (f'{indent}<StaticText id="{ident}" x="{x}" y="{y}" width="{w}" height="{h}"{t} {FONT} '
            f'textColor="ffffff" textHAlign="{align}"/>\n')


COLOURS = ('  <Define id="defNormalColor" textcolor="ffffff"/>\n'
           '  <Define id="defHLColor" textcolor="ffc000"/>\n')


def result_rows(top, columns):
    rows = ""
    for i in range(10):
        rows += f'    <Box id="player{i}" x="30" y="{top + 24 * i}" width="540" height="22">\n'
        for ident, x, w, align in columns:
            content = f"{i + 1}" if ident == "textRank" else ""
            t = f' text="{content}"' if content else ""
            rows += (f'      <StaticText id="{ident}" x="{x}" y="0" width="{w}" height="22"{t} {FONT} '
                     f'textColor="ffffff" textHAlign="{align}"/>\n')
        rows += "    </Box>\n"
    return rows


# ---- the name entries
def entry(name, comment):
    return f'''<?xml version="1.0"?>
<!-- {comment} -->
<dialog version="1" id="{name}Dialog" x="0" y="0" width="1024" height="768">
  <Box id="NewHighscore" width="420" height="230">
{text("textMessage", 20, 16, 380, 40, "ID_CHALLENGE_NEWHIGHSCORE_MESSAGE", "center")}{text("textScore", 20, 60, 380, 24, "", "center")}{text("textEnterName", 20, 96, 380, 24, "ID_CHALLENGE_NEWHIGHSCORE_ENTERNAME")}    <TextEdit id="editName" x="20" y="124" width="380" height="24" {FONT} cursorimage="base:gui/white4x4.dds"/>
{button("btnNext", 40, 176, 150, 32, "ID_NEXT")}{button("btnPublishHighscore", 230, 176, 150, 32, "ID_PUBLISH_HIGHSCORE")}    <StaticBitmap id="box" x="0" y="0" width="420" height="230" image="base:gui/black4x4.dds" imagecolor="000000:c8"/>
  </Box>
</dialog>
'''


write("MissionResult/NewHighscore.xml",
      entry("NewHighscore", "The name entry after a freeplay result that made the top ten."))
write("MissionResult/NewCampaignHighscore.xml",
      entry("NewCampaignHighscore", "The name entry after a campaign mission whose score made the top ten."))

RESULT_COLUMNS = [("textRank", 0, 40, "right"), ("textName", 60, 200, "left"), ("textScore", 270, 100, "right"),
                  ("textTime", 380, 70, "right"), ("textDate", 460, 80, "right")]


def result_list(name, comment, buttons, background):
    return f'''<?xml version="1.0"?>
<!-- {comment} -->
<dialog version="1" id="{name}Dialog" x="0" y="0" width="1024" height="768">
{COLOURS}  <Box id="ShowLocalHighscore" width="600" height="400">
{text("textTitle", 20, 14, 560, 26, "", "center")}{result_rows(52, RESULT_COLUMNS)}{buttons}{background}    <StaticBitmap id="box" x="0" y="0" width="600" height="400" image="base:gui/black4x4.dds" imagecolor="000000:c8"/>
  </Box>
</dialog>
'''


write("MissionResult/ShowLocalHighscore.xml", result_list(
    "ShowLocalHighscore", "The ten best freeplay results after a game, the new one highlighted.",
    button("btnMainMenu", 30, 350, 160, 32, "ID_MAINMENU")
    + button("btnContinue", 220, 350, 160, 32, "ID_CONTINUE")
    + button("btnNewFPGame", 410, 350, 160, 32, "ID_NEW_FREEPLAY_GAME"),
    '    <StaticBitmap id="bmpBackground" x="0" y="0" width="600" height="400" fullsize="true" '
    'image="base:gui/MissionResult/ui_mission-success06.dds"/>\n'))
write("MissionResult/ShowLocalCampaignHighscore.xml", result_list(
    "ShowLocalCampaignHighscore", "The ten best results of the campaign mission just played.",
    button("btnMainMenu", 20, 350, 130, 32, "ID_MAINMENU")
    + button("btnRerun", 160, 350, 130, 32, "ID_RERUN")
    + button("btnContinue", 300, 350, 130, 32, "ID_CONTINUE")
    + button("btnNextMission", 440, 350, 140, 32, "ID_NEXT_MISSION"), ""))


# ---- the front end's pages
def slider(ident, x, y, w, h, picture):
    return (f'    <Box id="{ident}" x="{x}" y="{y}" width="{w}" height="{h}">\n'
            f'      <StaticBitmap id="bmp{ident}" x="0" y="0" width="{w}" height="{h}" fullsize="true" image="{picture}"/>\n'
            f'    </Box>\n')


PAGE_ROWS = [("textRank", 0, 40, "right"), ("textName", 60, 260, "left"), ("textScore", 330, 120, "right")]
# the campaign page's score ends before its efficiency column
CAMPAIGN_PAGE_ROWS = PAGE_ROWS[:2] + [("textScore", 300, 110, "right")]


def page_rows(extra_texts=(), medals=False, columns=PAGE_ROWS):
    rows = ""
    for i in range(10):
        rows += f'      <Box id="player{i}" x="20" y="{60 + 30 * i}" width="520" height="26">\n'
        for ident, x, w, align in list(columns) + list(extra_texts):
            t = f' text="{i + 1}."' if ident == "textRank" else ""
            rows += (f'        <StaticText id="{ident}" x="{x}" y="0" width="{w}" height="26"{t} {FONT} '
                     f'textColor="ffffff" textHAlign="{align}"/>\n')
        if medals:
            for ident, picture in [("bitmapMissionMedalGold", "medal_gold"), ("bitmapMissionMedalSilver", "medal_silver"),
                                   ("bitmapMissionMedalBronze", "medal_bronze"), ("bitmapMissionMedal", "medal_frame")]:
                rows += (f'        <StaticBitmap id="{ident}" x="490" y="1" width="24" height="24" fullsize="true" '
                         f'image="base:gui/MainMenu/Campaign/{picture}.dds"/>\n')
        rows += "      </Box>\n"
    return rows


write("MainMenu/Freeplay/FreeplayHighscore.xml", f'''<?xml version="1.0"?>
<!-- The freeplay high-score page: a map's endless or challenge top ten. -->
<dialog version="1" id="FreeplayHighscore" x="0" y="0" width="1024" height="768">
{COLOURS}  <Box id="FPHighScore" width="900" height="560">
{dual("btnShowChallenge2", 70, 60, 180, "ID_SINGLEPLAYER_RANKING_CHALLENGE")}{dual("btnShowChallenge", 60, 60, 200)}{dual("btnShowEndless2", 70, 100, 180, "ID_SINGLEPLAYER_RANKING_FREEPLAY")}{dual("btnShowEndless", 60, 100, 200)}{dual("btnMainMenu2", 70, 510, 180, "ID_BACK")}{dual("btnMainMenu", 60, 510, 200)}{slider("OptionsSliderTopLeft", 10, 20, 40, 140, "base:gui/MainMenu/Credits/sm_credits-slider.dds")}{slider("FPHighScoreSliderDownLeft", 10, 440, 40, 100, "base:gui/MainMenu/Credits/sm_credits-slider.dds")}    <Box id="FPHighScoreSliderRight" x="300" y="20" width="580" height="520">
{text("textTitle", 20, 16, 540, 28, "", "center", "      ")}{page_rows()}      <StaticBitmap id="CampaignBmpSliderRight" x="0" y="0" width="580" height="520" fullsize="true" image="base:gui/MainMenu/Credits/sm_credits-window.dds"/>
    </Box>
    <StaticBitmap id="bgImage" x="0" y="0" width="900" height="560" image="base:gui/black4x4.dds" imagecolor="000000:40"/>
  </Box>
</dialog>
''')

write("MainMenu/Campaign/campaignhighscore.xml", f'''<?xml version="1.0"?>
<!-- The campaign high-score page: one mission's top ten with efficiency and medal. -->
<dialog version="1" id="CampaignHighscoreDialog" x="0" y="0" width="1024" height="768">
{COLOURS}  <Box id="campaignhighscore" width="900" height="560">
{dual("campaignHighScoreBack2", 70, 510, 180, "ID_BACK")}{dual("campaignHighScoreBack", 60, 510, 200)}{slider("CampaignHighScoreSliderDownLeft", 10, 20, 40, 520, "base:gui/MainMenu/Credits/sm_credits-slider.dds")}    <Box id="CampaignHighScoreRight" x="300" y="20" width="580" height="520">
{text("textTitle", 20, 16, 540, 28, "", "center", "      ")}{page_rows([("textScoreInPercent", 420, 60, "right")], True, CAMPAIGN_PAGE_ROWS)}      <StaticBitmap id="BmpCampaignHighScoreMissionSelect" x="0" y="0" width="580" height="520" fullsize="true" image="base:gui/MainMenu/Campaign/sm_missionselect.dds"/>
    </Box>
  </Box>
</dialog>
''')


# ---- the achievements page: eight per row, rows 81 units apart, six rows
# to a page of 486 units
def achievement(n, x, y):
    return (f'        <Button id="Achievement_{n}" x="{x}" y="{y}" width="64" height="64">\n'
            f'          <normal image="base:gui/MainMenu/Achievements/achievement_{n:02d}.dds"/>\n'
            f'        </Button>\n')


grid = ""
for i in range(30):
    grid += achievement(i + 1, 8 + 72 * (i % 8), 8 + 81 * (i // 8))
edition = ""
for i in range(8):
    edition += achievement(31 + i, 8 + 72 * i, 8)

write("MainMenu/Achievements/achievements.xml", f'''<?xml version="1.0"?>
<!-- The achievements page: a picture per achievement, the unlocked ones shown,
     scrolled by pages of 486 units; the edition's own eight in their box. -->
<dialog version="1" id="Achievements" x="0" y="0" width="1024" height="768">
  <Box id="AchievementsMenu" width="900" height="560">
{dual("btnAchievementsBack2", 70, 510, 180, "ID_BACK")}{dual("btnAchievementsBack", 60, 510, 200)}{slider("AchievementsSliderLeft", 10, 20, 40, 520, "base:gui/MainMenu/Credits/sm_credits-slider.dds")}    <Box id="AchievementsSliderRight" x="300" y="20" width="600" height="520">
{button("btnScrollUp", 540, 10, 40, 32, "")}{button("btnScrollDown", 540, 470, 40, 32, "")}      <Box id="AchievementsVisibleBox" x="0" y="0" width="590" height="486">
      <Box id="AchievementsInside" x="0" y="0" width="590" height="1200">
      <Box id="vx4100Achievments" x="0" y="0" width="590" height="400">
{grid}      </Box>
      <Box id="vx4200Achievments" x="0" y="400" width="590" height="90">
{edition}      </Box>
      </Box>
      </Box>
      <StaticBitmap id="AchievementsFrame" x="0" y="0" width="600" height="520" fullsize="true" image="base:gui/MainMenu/Credits/sm_credits-window.dds"/>
    </Box>
    <StaticBitmap id="AchievementsBmpSliderDownLeft" x="0" y="0" width="1" height="1" image="base:gui/black4x4.dds" imagecolor="00000000"/>
  </Box>
</dialog>
''')

write("AchievementWindow/achievementwindow.xml", f'''<?xml version="1.0"?>
<!-- The popup that announces an unlocked achievement: its picture and name. -->
<dialog version="1" id="AchievementWindowDialog" x="0" y="0" width="1024" height="768">
  <Box id="achievementwindow" width="360" height="120">
{button("btnCancel", 300, 8, 48, 24, "ID_CANCEL")}    <StaticBitmap id="bmpAchievement" x="16" y="28" width="64" height="64" fullsize="true" image="base:gui/MainMenu/Achievements/achievement_01.dds"/>
{text("text", 96, 40, 250, 40)}    <StaticBitmap id="bmpAchievementFrame" x="0" y="0" width="360" height="120" image="base:gui/black4x4.dds" imagecolor="000000:c8"/>
  </Box>
</dialog>
''')
