/*
 * Test helpers for driving the player: builders for the controls held in one tick, an enemy that
 * counts its stomps and hits, and a fixture over a recording audio device. SetUp registers the
 * player's sounds and the dying music and keeps each handle with its name. Tick writes the control
 * records and runs one entity update. Played then turns the device's recorded calls into the names
 * of the sounds and music started since the last drain.
 */
#include "PlayerTestSupport.h"

#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "audio/AudioPackage.h"
#include "core/ControlManager.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <cstdio>
#include <map>
#include <sstream>

HeldControls Idle()
{
    return HeldControls();
}

HeldControls Right()
{
    HeldControls held;
    held.right = true;
    return held;
}

HeldControls Left()
{
    HeldControls held;
    held.left = true;
    return held;
}

HeldControls BothWays()
{
    HeldControls held;
    held.left = held.right = true;
    return held;
}

HeldControls JumpPress()
{
    HeldControls held;
    held.jumpPressed = held.jumpDown = true;
    return held;
}

HeldControls JumpHeld()
{
    HeldControls held;
    held.jumpDown = true;
    return held;
}

HeldControls JumpRelease()
{
    HeldControls held;
    held.jumpReleased = true;
    return held;
}

HeldControls Shoot()
{
    HeldControls held;
    held.shootPressed = true;
    return held;
}

TestEnemy::TestEnemy(float x, float y, float width, float height)
{
    // Width and height become right and bottom of a box at the origin before SetPosition, which
    // moves the box by its top-left corner and keeps that size.
    box.right = width;
    box.bottom = height;
    SetPosition(x, y);
}

void TestEnemy::OnStomped()
{
    stompedCount++;
    if (stompTotal) (*stompTotal)++;
    // The combo point is given only when a player exists.
    if (PlayerTarrow* player = GetPlayer()) player->comboPoints += 1;
    RootEnemy::OnStomped();
}

void TestEnemy::OnShot()
{
    shotCount++;
    if (shotTotal) (*shotTotal)++;
    RootEnemy::OnShot();
}

void PlayerWorldTest::SetUp()
{
    WorldTest::SetUp();
    // The recording device is installed before the AudioManager is made, so every load and play
    // reaches it.
    SetAudioDevice(&device);
    AudioManager* audio = new AudioManager();
    GetEngineRecord()->audioManager = audio;
    for (const char* name : {"PelluJump", "PelluStomp", "PelluShoot", "PelluHurt"}) AddSound(name);
    AudioPackage* music = new AudioPackage();
    music->LoadStream("DyingMusic.ogg");
    audio->AddMusic("DyingMusic", music);
    // The music's name gets a "music " prefix, which Played uses to tell music from sounds.
    handles.emplace_back(music->GetHandle(), "music DyingMusic");
    // Drains the calls made while loading, so the first Played reports only what the test caused.
    device.Take();
}

void PlayerWorldTest::TearDown()
{
    EngineRecord* e = GetEngineRecord();
    // The audio manager is deleted and its pointer nulled before the world's own teardown.
    delete e->audioManager;
    e->audioManager = nullptr;
    WorldTest::TearDown();
}

void PlayerWorldTest::AddSound(const char* name)
{
    AudioPackage* sound = new AudioPackage();
    sound->LoadSample((std::string(name) + ".wav").c_str());
    GetAudioManager()->AddSound(name, sound);
    handles.emplace_back(sound->GetHandle(), name);
}

PlayerTarrow* PlayerWorldTest::Player()
{
    return GetPlayer();
}

void PlayerWorldTest::UseLevel(const std::vector<std::string>& rows)
{
    GetMapManager()->SetLevel(LevelFromPicture(rows));
}

std::vector<std::string> PlayerWorldTest::Floor(int width, int height, int floorRow)
{
    std::vector<std::string> rows(height, std::string(width, '.'));
    // Solid from floorRow to the bottom across the whole width; Floor(400, 120, 100) leaves rows 0
    // to 99 free.
    Fill(&rows, 0, floorRow, width, height, '#');
    return rows;
}

void PlayerWorldTest::Fill(std::vector<std::string>* rows, int x0, int y0, int x1, int y1, char c)
{
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) (*rows)[y][x] = c;
}

void PlayerWorldTest::PlaceBox(float left, float top)
{
    PlayerTarrow* player = Player();
    player->SetPositionAutoCenter(left, top, 0);
    player->vx = player->vy = 0.0f;
    // Zeroing the remainders makes the next move start from whole-pixel edges.
    player->hitbox.fracX = player->hitbox.fracY = 0.0f;
}

void PlayerWorldTest::ResetCounters()
{
    PlayerTarrow* player = Player();
    // -1 marks each counter inactive.
    player->standCounter = player->spareCounter = player->walkCounter = -1;
    player->airCounter = player->flapCounter = player->dyingCounter = -1;
}

void PlayerWorldTest::Tick(const HeldControls& held)
{
    ControlManager* controls = GetControlManager();
    NamedList* list = controls->GetControls();
    // Every record is cleared first, so controls that HeldControls does not name are idle this
    // tick.
    for (int i = 0; i < list->GetCount(); i++)
    {
        ControlRecord* record = static_cast<ControlRecord*>(list->GetAt(i));
        record->pressed = record->released = record->down = false;
    }
    controls->GetControl("Left")->down = held.left;
    controls->GetControl("Right")->down = held.right;
    ControlRecord* jump = controls->GetControl("Jump");
    jump->down = held.jumpDown;
    jump->pressed = held.jumpPressed;
    jump->released = held.jumpReleased;
    controls->GetControl("Shoot")->pressed = held.shootPressed;
    // Shoot is also held down on the tick it is pressed.
    controls->GetControl("Shoot")->down = held.shootPressed;
    // One entity update runs on these records, with no ControlManager update to overwrite them.
    GetEntityManager()->Update();
}

TestEnemy* PlayerWorldTest::AddEnemy(float x, float y, float width, float height)
{
    TestEnemy* enemy = new TestEnemy(x, y, width, height);
    enemy->stompTotal = &stomps;
    enemy->shotTotal = &shots;
    // The entity manager owns the enemy and frees it with DeleteRootObject.
    GetEntityManager()->AddEntity("X", enemy, DeleteRootObject);
    return enemy;
}

std::vector<std::string> PlayerWorldTest::Played()
{
    // Handle-to-name lookup over every registered sound and the music.
    std::map<unsigned, std::string> names(handles.begin(), handles.end());
    std::map<unsigned, size_t> channels;
    std::vector<std::string> played;
    // Each recorded call is a line of words: a verb, a handle, then its arguments.
    for (const std::string& call : device.Take())
    {
        std::istringstream words(call);
        std::string verb;
        unsigned handle = 0;
        words >> verb >> handle;
        // A GetChannel line carries the sound handle, an arrow word and the channel. The channel
        // is mapped to this entry's index, so a later Set on that channel can amend the entry.
        if (verb == "GetChannel")
        {
            std::string arrow;
            unsigned channel = 0;
            words >> arrow >> channel;
            channels[channel] = played.size();
            played.push_back(names[handle]);
        }
        else if (verb == "Set" && channels.count(handle))
        {
            // Here the handle read is a channel. Only the frequency is reported, as a ratio to the
            // device frequency with two decimals: a frequency 1.15 times the device's adds " at
            // 1.15".
            std::string attribute;
            float value = 0;
            words >> attribute >> value;
            if (attribute != "frequency") continue;
            char scale[32];
            snprintf(scale, sizeof scale, " at %.2f", static_cast<double>(value / device.frequency));
            played[channels[handle]] += scale;
        }
        else if ((verb == "Play" || verb == "Stop") && names.count(handle) && names[handle].rfind("music ", 0) == 0)
        {
            // Only music handles are listed on Play and Stop; a Stop gives "stop " followed by the
            // name without its "music " prefix.
            played.push_back(verb == "Play" ? names[handle] : "stop " + names[handle].substr(6));
        }
    }
    return played;
}
