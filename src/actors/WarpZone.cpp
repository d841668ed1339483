/*
 * Level-entry bubbles. SetTarget looks the text up in kLevelWords, borrows that level's bubble
 * picture and fixes the lock from the player's unlock state at that moment. Each Update sends the
 * map manager into a warp or a level end while the player overlaps an unlocked bubble. It then
 * moves the box one pixel on certain ticks of a 60-tick bob. Render draws the bubble greyed when
 * locked and a red outline when no picture was found; it draws nothing for NEXT or for an unnamed
 * zone.
 */
#include "actors/WarpZone.h"

#include "actors/PlayerTarrow.h"
#include "core/Geometry.h"
#include "core/TextHelpers.h"
#include "graphics/Texture.h"
#include "gui/GUISDialogueScreen.h"
#include "world/MapManager.h"

#include <GL/gl.h>
#include <cstdlib>
#include <strings.h>

// The order matters: entry n is level n, which is checked against the player's unlock state, and
// index 0 is never locked.
const LevelWord kLevelWords[16] = {
    {"Forest1", "Root/Images/Bubbles/Forest/1"},   {"Forest2", "Root/Images/Bubbles/Forest/2"},
    {"Forest3", "Root/Images/Bubbles/Forest/3"},   {"ForestBoss", "Root/Images/Bubbles/Forest/B"},
    {"Lake1", "Root/Images/Bubbles/Lake/1"},       {"Lake2", "Root/Images/Bubbles/Lake/2"},
    {"Lake3", "Root/Images/Bubbles/Lake/3"},       {"LakeBoss", "Root/Images/Bubbles/Lake/B"},
    {"Caves1", "Root/Images/Bubbles/Cave/1"},      {"Caves2", "Root/Images/Bubbles/Cave/2"},
    {"Caves3", "Root/Images/Bubbles/Cave/3"},      {"CavesBoss", "Root/Images/Bubbles/Cave/B"},
    {"Castle1", "Root/Images/Bubbles/Castle/1"},   {"Castle2", "Root/Images/Bubbles/Castle/2"},
    {"Castle3", "Root/Images/Bubbles/Castle/3"},   {"CastleBoss", "Root/Images/Bubbles/Castle/B"},
};

namespace
{
const char* const kNext = "NEXT";

// The ticks of the 60-tick bob at which the bubble moves, and which way.
int BobStep(int t)
{
    // There are four steps up and four down, so after a full 60 ticks the box is back where it
    // started.
    switch (t)
    {
    case 8:
    case 14:
    case 50:
    case 54: return -1;
    case 22:
    case 30:
    case 38:
    case 46: return 1;
    default: return 0;
    }
}
}

// The match ignores case, so "forest1" gives 0 and "castleboss" gives 15; a NULL or unknown word
// gives -1.
int FindLevelWord(const char* text)
{
    if (!text) return -1;
    for (int i = 0; i < 16; i++)
        if (strcasecmp(text, kLevelWords[i].word) == 0) return i;
    return -1;
}

// The bob starts at a random tick from 0 to 59, so bubbles placed together do not move in step.
WarpZone::WarpZone() : locked(false), bobTick(rand() % 60), levelIndex(-1), target(nullptr), box(), bubble(nullptr)
{
}

WarpZone::~WarpZone()
{
    free(target);
}

bool WarpZone::IsNext() const
{
    return target && strcasecmp(target, kNext) == 0;
}

void WarpZone::SetRect(float x, float y, float width, float height)
{
    box.left = x;
    box.top = y;
    box.right = x + width;
    box.bottom = y + height;
}

void WarpZone::SetTarget(const char* text)
{
    ResetString(&target, text);
    // A NULL or NEXT target returns before the lookup and leaves levelIndex and locked as they
    // were, which for a new zone is -1 and unlocked.
    if (!target || IsNext()) return;
    int index = FindLevelWord(target);
    // An unknown word keeps levelIndex at -1 and no picture, so Render outlines the box and Update
    // hands the text on as written.
    if (index >= 0)
    {
        levelIndex = index;
        borrows.BorrowTexture(&bubble, kLevelWords[index].bubble);
    }
    // Decided here, once: a level unlocked later does not open this bubble.
    PlayerTarrow* player = GetPlayer();
    locked = !(player && player->IsLevelUnlocked(levelIndex));
    // Level 0 is open even with no player.
    if (levelIndex == 0) locked = false;
}

void WarpZone::Update()
{
    if (!target) return;
    PlayerTarrow* player = GetPlayer();
    MapManager* map = GetMapManager();
    // The request to the map manager is repeated on every tick of overlap; a locked bubble never
    // makes it.
    if (!locked && player && map && HitboxesOverlap(box, *player->GetHitboxPtr()))
    {
        if (IsNext())
        {
            map->BeginLevelEnd();
        }
        else
        {
            // The map's file name is the word as the table spells it.
            map->SetNextLevel(levelIndex >= 0 ? kLevelWords[levelIndex].word : target);
            map->BeginWarp();
        }
    }
    bobTick++;
    // bobTick grows before the step is read, so a zone set to tick 7 moves up at its next update,
    // when the count reaches 8.
    int step = BobStep(bobTick % 60);
    if (step != 0) OffsetHitboxY(&box, static_cast<float>(step));
}

void WarpZone::Render()
{
    GUISDialogueScreen* dialogue = GetDialogueScreen();
    if (!dialogue || !dialogue->GetFont()) return;
    if (!name || !target || IsNext()) return;
    // Locked bubbles are drawn at half brightness; both branches put the colour back to white so
    // later drawing is not tinted.
    float shade = locked ? 0.5f : 1.0f;
    glColor4f(shade, shade, shade, 1.0f);
    if (bubble)
    {
        bubble->DrawAt(static_cast<int>(box.left), static_cast<int>(box.top));
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(box.left, box.top);
    glVertex2f(box.right, box.top);
    glVertex2f(box.right, box.bottom);
    glVertex2f(box.left, box.bottom);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
