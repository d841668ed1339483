/*
 * Drives the end-of-level tally one update at a time. The first update that finds a player records
 * the player's timers, places and locks the player and makes this object its input emulator. Later
 * updates add the four text lines at fixed ticks, and from the last tick on HandOver gives
 * everything back and asks for the next map. Meanwhile EmulateInput keeps the player walking
 * right, and the destructor undoes the hold if the tally is deleted early.
 */
#include "actors/TallyScreenAI.h"

#include "actors/PlayerTarrow.h"
#include "gui/GUIManager.h"
#include "gui/GUITextLine.h"
#include "world/RootExecutor.h"
#include "world/TransitionManager.h"

#include <cstdlib>

const char* const TallyScreenAI::kLock = "AILock";
const char* const TallyScreenAI::kNextMap = "TestRoom";
const char* const TallyScreenAI::kTextKeys[4] = {"TimeTakenLft", "TimeTakenRgt", "CrumbetsLft", "CrumbetsRgt"};

namespace
{
const char* const kFont = "Root/Fonts/All/All/SystemFont";
}

TallyScreenAI::TallyScreenAI() : started(false), tick(0), timeA(0.0f), timeB(0.0f), crumbetTime(0.0f)
{
    SetName("Tally Screen AI");
}

TallyScreenAI::~TallyScreenAI()
{
    // From tick 300 on, HandOver has already given everything back, so there is nothing to undo.
    if (!IsHoldingPlayer()) return;
    if (PlayerTarrow* player = GetPlayer())
    {
        player->RemoveControlLock(kLock);
        player->SetPassThroughWalls(false);
        player->SetTallyFlag(false);
    }
    DeleteTexts();
}

void TallyScreenAI::AddTallyText(const char* key, const char* text, float x, float y)
{
    GUIManager* gui = GetGUIManager();
    if (!gui) return;
    GUITextLine* line = new GUITextLine();
    line->SetFont(kFont);
    line->SetText(text);
    line->MoveTo(x, y);
    line->Show();
    line->SetScale(0.15f);
    line->SetColor(0.8f, 0.8f, 0.8f, 1.0f);
    gui->AddObject(key, line);
}

void TallyScreenAI::AddTimeText(const char* key, float seconds, float x, float y)
{
    // The string from FormatTime is released here with free once AddTallyText has been given it.
    char* text = PlayerTarrow::FormatTime(seconds);
    AddTallyText(key, text, x, y);
    free(text);
}

void TallyScreenAI::DeleteTexts()
{
    GUIManager* gui = GetGUIManager();
    if (!gui) return;
    for (const char* key : kTextKeys) gui->DeleteObject(key);
}

void TallyScreenAI::Update()
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return;
    if (!started)
    {
        started = true;
        // Read once, so the texts show the times as they stood when the tally began.
        timeA = player->GetTimerA();
        timeB = player->GetTimerB();
        crumbetTime = player->GetCrumbetTime();
        player->SetPositionAutoCenter(0.0f, 50.0f, 0.0f);
        player->AddControlLock(kLock);
        player->SetEmulator(this);
        player->SetTallyFlag(true);
    }
    // The hand-over comes at the end of the tally.
    if (TransitionManager* transitions = GetTransitionManager()) transitions->ExpectBegin();
    tick++;
    switch (tick)
    {
    case 60: AddTallyText(kTextKeys[0], "Time Taken: ", 0.0f, 64.0f); break;
    // Time taken is timer A plus the time gained minus timer B, for example 90 + 5 - 20 = 75
    // seconds.
    case 72: AddTimeText(kTextKeys[1], timeA + crumbetTime - timeB, 100.0f, 64.0f); break;
    case 120: AddTallyText(kTextKeys[2], "Crumbets Time Gained: ", 0.0f, 74.0f); break;
    case 132: AddTimeText(kTextKeys[3], crumbetTime, 100.0f, 74.0f); break;
    default: break;
    }
    // HandOver runs on every update from tick 300 on, and tick keeps growing.
    if (tick >= kLastTick) HandOver();
}

// Repeated on every update until the transition stops the world; the texts
// are gone after the first time, and deleting them again does nothing.
void TallyScreenAI::HandOver()
{
    PlayerTarrow* player = GetPlayer();
    player->RemoveControlLock(kLock);
    player->SetEmulator(nullptr);
    player->SetPassThroughWalls(false);
    DeleteTexts();
    if (TransitionManager* transitions = GetTransitionManager())
    {
        transitions->SetFadeSpeeds(-1.0f, -1.0f);
        TransExec_AnyToMap* load = new TransExec_AnyToMap();
        load->SetMap(kNextMap);
        transitions->Begin(load, true);
    }
    player->SetTallyFlag(false);
}

void TallyScreenAI::EmulateInput()
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return;
    // Set on every input pass, so Right stays held and walls stay open until HandOver clears the
    // emulator.
    player->GetControl("Right")->down = true;
    player->SetPassThroughWalls(true);
}
