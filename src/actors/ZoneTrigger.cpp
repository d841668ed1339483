/*
 * Invisible trigger zones. Each Update tests the player's hitbox against the box; while they
 * overlap, it either kills the player or runs the zone's script with the zone pushed as the active
 * entity. wasInside is set after a script tick and cleared when the player leaves, which gives
 * scripts a first-tick test. SetScript turns the word DEATHPIT into the death-pit flag.
 */
#include "actors/ZoneTrigger.h"

#include "actors/PlayerTarrow.h"
#include "core/Geometry.h"
#include "core/TextHelpers.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"

#include <cstdlib>
#include <string>
#include <strings.h>

ZoneTrigger::ZoneTrigger() : wasInside(false), box(), deathPit(false), script(nullptr)
{
}

ZoneTrigger::~ZoneTrigger()
{
    free(script);
}

void ZoneTrigger::GetPosition(float* x, float* y, float* z)
{
    if (x) *x = box.x;
    if (y) *y = box.y;
    if (z) *z = box.z;
}

void ZoneTrigger::GetHitbox(Hitbox* out)
{
    if (out) *out = box;
}

void ZoneTrigger::Render()
{
}

void ZoneTrigger::SetHitbox(float x1, float y1, float x2, float y2)
{
    box.left = x1;
    box.top = y1;
    box.right = x2;
    box.bottom = y2;
    // The anchor is the top-left corner; z is not set here.
    box.x = x1;
    box.y = y1;
}

void ZoneTrigger::SetScript(const char* text)
{
    if (text && strcasecmp(text, "DEATHPIT") == 0)
    {
        deathPit = true;
        ResetString(&script, nullptr);
        return;
    }
    ResetString(&script, text);
}

bool ZoneTrigger::OverlapsPlayer() const
{
    PlayerTarrow* player = GetPlayer();
    return player && HitboxesOverlap(box, *player->GetHitboxPtr());
}

void ZoneTrigger::Update()
{
    if (!OverlapsPlayer())
    {
        wasInside = false;
        return;
    }
    // A kill returns before wasInside is set, so a killing zone never reports the player as
    // already inside.
    if (deathPit || !script)
    {
        // GetPlayer cannot be NULL here, since OverlapsPlayer is true only with a player.
        GetPlayer()->DieNoFall();
        return;
    }
    DataLibrary* library = GetDataLibrary();
    LuaManager* lua = GetLuaManager();
    if (library && lua)
    {
        // The script may replace its own path while it runs.
        const std::string path = script;
        library->PushActiveEntityAndSet(this);
        lua->ExecuteScript(path.c_str());
        library->PopActiveEntity();
    }
    // This is set even when the library or Lua manager is missing, so the next overlapping tick is
    // not a first one.
    wasInside = true;
}
