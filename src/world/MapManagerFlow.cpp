// The level flow around play: the intro with its lives screen, the level
// end that loads the next map, the restart after the player's death, the
// credits pages and the ending screen; the tick and the frame of the map.
#include "world/MapManager.h"

#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "core/ControlManager.h"
#include "core/EngineServices.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/Font.h"
#include "graphics/ScreenRecord.h"
#include "graphics/Texture.h"
#include "scripting/DataLibrary.h"
#include "world/LineartLevel.h"
#include "world/MapBGModule.h"

#include <GL/gl.h>
#include <string>
#include <strings.h>

namespace
{
const char* const kLivesScreenPath = "Root/Images/GUI/All/LivesScreen";
const char* const kEndingImagePath = "Root/Images/GUI/All/Credits";
const char* const kCreditsFontPath = "Data/Quenmoria.otf";

const int kIntroTicks = 90;
const int kFadeTicks = 30;
const int kLevelEndFadeTick = 173;
const int kLevelEndLoadTick = 202;
const int kWarpStartTick = kLevelEndFadeTick - 1;
const int kCreditsPageTicks = 300;
const int kCreditsPageCount = 6;
const int kCreditsTicks = kCreditsPageTicks * kCreditsPageCount;
const float kCreditsScroll = 1.5f;
// The ending takes no input during its first second, and closes over 29
// ticks once it has some.
const int kEndingDeafTicks = 60;
const int kEndingCloseTicks = 29;

// Up to four lines a page, each at most 79 characters; at the credits'
// scale about 36 fit across the screen.
const char* const kCreditsPages[kCreditsPageCount][4] = {
    {"Pellu: Marrowquist", "", "A courier with small wings", "and a kingdom of letters."},
    {"Design, code and levels", "", "The Marrowquist workshop", ""},
    {"Pictures and animation", "", "Forest, lake, caves and castle,", "drawn in line and painted by hand."},
    {"Music and sound", "", "A theme for every road and boss,", "a jingle for every letter."},
    {"Tested by", "", "Everyone who fell into a pit", "and tried again."},
    {"Thank you", "", "for carrying every letter", "all the way to the end."},
};

AudioManager* Audio()
{
    return GetAudioManager();
}

// Looked for every frame while it is missing, so a miss is not reported.
Texture* FindImage(const char* path)
{
    DataLibrary* library = GetDataLibrary();
    if (!library) return nullptr;
    bool previous = library->GetSuppressErrors();
    library->SetSuppressErrors(true);
    Texture* image = FindLibraryTexture(library, path);
    library->SetSuppressErrors(previous);
    return image;
}

// A quad over the logical screen, written to no depth, so that whatever is
// drawn later at its place still shows.
void DrawScreenQuad(float r, float g, float b, float a)
{
    ScreenRecord* screen = GetScreenRecord();
    glDepthMask(GL_FALSE);
    DrawRectFilled(0.0f, 0.0f, static_cast<float>(screen->logicalWidth), static_cast<float>(screen->logicalHeight), r, g, b,
                   a);
    glDepthMask(GL_TRUE);
}

// Blending as the game sets it up, and the alpha test that lets a quad of
// alpha 0 or less draw nothing at all.
void BlendWithAlphaTest()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}
}

float CreditsPageAlpha(int creditsTick)
{
    int m = creditsTick % kCreditsPageTicks;
    const int fadeOutFrom = kCreditsPageTicks - kFadeTicks;
    if (m < kFadeTicks) return static_cast<float>(m) / kFadeTicks;
    if (m > fadeOutFrom) return 1.0f - static_cast<float>(m - fadeOutFrom) / kFadeTicks;
    return 1.0f;
}

void MapManager::ForgetImage(const void* object, void* context)
{
    MapManager* map = static_cast<MapManager*>(context);
    if (object && object == map->livesScreen) map->livesScreen = nullptr;
}

void MapManager::BeginLevelIntro()
{
    introActive = true;
    introTick = mapName && strcasecmp(mapName, "Credits") == 0 ? kIntroTicks : 0;
}

void MapManager::BeginLevelEnd()
{
    if (levelEnding) return;
    levelEnding = true;
    levelEndTick = 0;
    if (AudioManager* audio = Audio())
    {
        audio->StopMusic();
        audio->PlayMusic("LevelEndMusic");
    }
}

void MapManager::BeginWarp()
{
    if (levelEnding) return;
    levelEnding = true;
    levelEndTick = kWarpStartTick;
}

void MapManager::BeginCredits()
{
    creditsActive = true;
    creditsTick = 0;
}

void MapManager::BeginEnding()
{
    endingActive = true;
    endingTick = 0;
    endingClosingTick = 0;
}

void MapManager::RestartLevel()
{
    PlayerTarrow* player = GetPlayer();
    if (player) player->ResetForLevel();
    // The load replaces the map name it is handed: it gets a copy.
    const std::string name = mapName ? mapName : "";
    LoadMapFile(mapName ? name.c_str() : nullptr);
    if (player)
    {
        player->SetPositionAutoCenter(playerStartX, playerStartY, playerStartZ);
        player->PlaceOnGround();
    }
    BeginLevelIntro();
    restartRequested = false;
}

void MapManager::StartFade(float value, float speed)
{
    fadeActive = true;
    fadeValue = value;
    fadeSpeed = speed;
}

void MapManager::Update()
{
    if (creditsActive)
    {
        gBGStaticView.offsetX -= kCreditsScroll;
        creditsTick++;
        if (creditsTick > kCreditsTicks) creditsActive = false;
    }

    if (endingActive)
    {
        endingTick++;
        ControlManager* controls = GetControlManager();
        if (endingTick > kEndingDeafTicks && endingClosingTick == 0 && controls && controls->HadInput())
        {
            endingClosingTick = 1;
            if (AudioManager* audio = Audio()) audio->FadeOutMusic(kEndingCloseTicks);
        }
        if (endingClosingTick > 0)
        {
            endingClosingTick++;
            if (endingClosingTick > kEndingCloseTicks)
            {
                endingActive = false;
                endingClosingTick = 0;
                LevelSelectGear_Install();
            }
        }
    }

    if (introActive)
    {
        introTick++;
        // Nothing else moves while the intro counts: no fade, no background,
        // no streaming, no shake.
        if (introTick <= kIntroTicks) return;
        introActive = false;
        StartFade(1.0f, -1.0f / kFadeTicks);
        if (AudioManager* audio = Audio()) audio->PlayMusic(music);
    }
    else if (levelEnding)
    {
        levelEndTick++;
        if (levelEndTick == kLevelEndFadeTick)
        {
            StartFade(0.0f, 1.0f / kFadeTicks);
            if (AudioManager* audio = Audio()) audio->PlayMusic("NULL");
        }
        if (levelEndTick >= kLevelEndLoadTick)
        {
            if (PlayerTarrow* player = GetPlayer()) player->ResetForLevel();
            // The next map's script may set the next level during the load.
            const std::string next = nextLevel ? nextLevel : "";
            LoadMapFile(nextLevel ? next.c_str() : nullptr);
            // Over even when the load failed: the old map then stays.
            levelEnding = false;
        }
    }

    if (fadeActive)
    {
        // A float on purpose: 1/30 added 30 times reaches 1 in single
        // precision, and so the fade lasts exactly 30 ticks.
        if (fadeSpeed == 0.0f)
        {
            fadeActive = false;
        }
        else
        {
            fadeValue += fadeSpeed;
            if ((fadeSpeed > 0.0f && fadeValue >= 1.0f) || (fadeSpeed < 0.0f && fadeValue <= 0.0f))
                fadeActive = false;
        }
    }

    UpdateBackground();
    if (IsLevelLoaded()) level->Update();
    StepShake();
}

void MapManager::RenderIntro()
{
    // Found once, then kept until a script destroys it.
    if (!livesScreen) livesScreen = FindImage(kLivesScreenPath);
    if (livesScreen) livesScreen->DrawAt(0, 0);
    // Out of black over the first 30 ticks, clear from 30 to 60 (a negative
    // alpha draws nothing), back to black by 90.
    float alpha = introTick < kFadeTicks ? 1.0f - static_cast<float>(introTick) / kFadeTicks
                                         : static_cast<float>(introTick - 2 * kFadeTicks) / kFadeTicks;
    BlendWithAlphaTest();
    DrawScreenQuad(0.0f, 0.0f, 0.0f, alpha);
}

void MapManager::RenderCredits()
{
    if (creditsTick < 0 || creditsTick >= kCreditsTicks) return;
    const char* const* page = kCreditsPages[creditsTick / kCreditsPageTicks];
    // The scale stays with the font: the ending's texts are drawn with it.
    creditsFont->SetScale(0.2f);
    glColor4f(0.0f, 0.0f, 0.0f, CreditsPageAlpha(creditsTick));
    for (int n = 0; n < 4; n++)
    {
        if (page[n] && page[n][0])
            creditsFont->DrawText(20.0f, static_cast<float>(20 + 15 * n), Font::kFlipRows, page[n]);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void MapManager::RenderEnding()
{
    if (Texture* image = FindImage(kEndingImagePath))
    {
        glColor4f(1.0f, 1.0f, 1.0f, static_cast<float>(endingTick) / kFadeTicks);
        image->DrawAt(0, 0);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (creditsFont)
    {
        creditsFont->DrawText(24.0f, 24.0f, Font::kFlipRows, "Thanks for playing!");
        creditsFont->DrawText(24.0f, 36.0f, Font::kFlipRows, "See you next time!");
        creditsFont->DrawText(40.0f, 155.0f, Font::kFlipRows, "Press any key...");
    }
    if (endingClosingTick > 0)
        DrawScreenQuad(0.0f, 0.0f, 0.0f, static_cast<float>(endingClosingTick) / kEndingCloseTicks);
}

void MapManager::Render()
{
    if (introActive) RenderIntro();
    if (IsLevelLoaded()) level->Render();
    if (!creditsFont)
    {
        // Made once, whether or not the credits run; a font that fails to
        // load stays empty and is not tried again.
        creditsFont = new Font();
        creditsFont->LoadTrueType(kCreditsFontPath, 0, 0);
        creditsFont->SetAlignMode(-1.0f);
        creditsFont->FreeAtlas();
        creditsFont->BuildAtlas();
    }
    if (creditsActive) RenderCredits();
    if (endingActive) RenderEnding();
    if (fadeActive) DrawScreenQuad(0.0f, 0.0f, 0.0f, fadeValue);
    if (overlayOn)
    {
        BlendWithAlphaTest();
        DrawScreenQuad(overlayColor.r, overlayColor.g, overlayColor.b, overlayColor.a);
    }
}
