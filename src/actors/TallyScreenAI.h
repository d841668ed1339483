#pragma once

#include "world/RootEntity.h"

// The end-of-level tally, made by the "TallyScreen" map's script. From its
// first update it holds the player ("AILock", and walking right through
// walls as its input emulator), shows the time taken and the time gained
// line by line, and from its 300th update on hands the TransitionManager a
// load of the map "TestRoom". It draws nothing itself: its texts are GUI
// objects.
class TallyScreenAI : public RootEntity
{
public:
    static const char* const kLock;
    static const char* const kNextMap;
    static const char* const kTextKeys[4];
    static const int kLastTick = 300;

    TallyScreenAI();
    // One deleted while it holds the player lets go of everything it set:
    // the lock, the pass-through, the tally flag and its texts (the
    // emulator takes itself off).
    ~TallyScreenAI() override;

    void Update() override;
    void EmulateInput() override;

    // A GUI text line in the system font, owned by the GUIManager under the
    // key.
    static void AddTallyText(const char* key, const char* text, float x, float y);

    bool IsStarted() const { return started; }
    int GetTick() const { return tick; }
    bool IsHoldingPlayer() const { return started && tick < kLastTick; }

private:
    void AddTimeText(const char* key, float seconds, float x, float y);
    void HandOver();
    static void DeleteTexts();

    bool started;
    int tick;
    float timeA;
    float timeB;
    float crumbetTime;
};
