#pragma once

#include "../audio/RecordingAudioDevice.h"
#include "actors/RootEnemy.h"
#include "world/WorldTestSupport.h"

#include <string>
#include <vector>

class PlayerTarrow;

// The controls a test holds for one tick: each is pressed, released or
// down exactly as written, every other control idle.
struct HeldControls
{
    bool left = false;
    bool right = false;
    bool jumpDown = false;
    bool jumpPressed = false;
    bool jumpReleased = false;
    bool shootPressed = false;
};

HeldControls Idle();
HeldControls Right();
HeldControls Left();
HeldControls BothWays();
// Pressed this tick and held.
HeldControls JumpPress();
HeldControls JumpHeld();
HeldControls JumpRelease();
HeldControls Shoot();

// An enemy of the base class's behaviour whose stomp reaction adds its
// point to the player's combo, as every enemy class's does; its box is
// placed by its top-left corner.
class TestEnemy : public RootEnemy
{
public:
    TestEnemy(float x, float y, float width, float height);
    void OnStomped() override;
    void OnShot() override;
    int stompedCount = 0;
    int shotCount = 0;
    // Counted here too when set: a stomped or shot enemy is deleted at the
    // end of its update.
    int* stompTotal = nullptr;
    int* shotTotal = nullptr;
    void SetDefeated(bool on) { defeated = on; }
    const Hitbox& Box() const { return box; }
};

// The world with the player over a recording sound output, the sounds the
// player plays registered, and levels drawn as pictures.
class PlayerWorldTest : public WorldTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    PlayerTarrow* Player();
    // The level from its rows; '#' solid.
    void UseLevel(const std::vector<std::string>& rows);
    // A level width by height pixels, solid from row floorRow down.
    static std::vector<std::string> Floor(int width, int height, int floorRow);
    // Fills x0 <= x < x1, y0 <= y < y1 of the rows with c.
    static void Fill(std::vector<std::string>* rows, int x0, int y0, int x1, int y1, char c);
    // The player's box placed by its top-left corner, its speeds and
    // remainders zero.
    void PlaceBox(float left, float top);
    // Every animation counter inactive.
    void ResetCounters();
    // Sets the control records as the ControlManager's update would, then
    // runs one entity update (the player first).
    void Tick(const HeldControls& held = HeldControls());
    // Counts its stomps and hits into stomps and shots.
    TestEnemy* AddEnemy(float x, float y, float width = 16, float height = 12);
    int stomps = 0;
    int shots = 0;
    // The sounds and music played since the last call, by name, in order,
    // e.g. "PelluJump", "PelluStomp x1.15", "music DyingMusic".
    std::vector<std::string> Played();
    // One more sound for Played to name.
    void AddSound(const char* name);

    RecordingAudioDevice device;

private:
    std::vector<std::pair<unsigned, std::string>> handles;
};
