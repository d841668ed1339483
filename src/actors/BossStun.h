#pragma once

// How stomps work on a boss: they never beat it, they only stun it. Each
// stomp that counts adds its boss's stun ticks; when a stun runs out, a
// spell of stomp immunity follows; a third stomp in a row ends the stun at
// once and starts the immunity.
class BossStun
{
public:
    BossStun() : stompCount(0), stunTimer(0), immunityTimer(0) {}

    // True while stomps count: fewer than three in a row, no immunity. The
    // boss adds its own conditions (its hit timer, its beaten states).
    bool TakesStomps() const { return stompCount <= 2 && immunityTimer == 0; }
    // A stomp that counts: stun + ticks, one more in the row, and the
    // player's combo point. True when it was the third, which ends the stun
    // and starts the immunity.
    bool Stomp(int ticks);

    // The first step of a boss's update: while stunned, a tick off the stun
    // (its end clears the row and starts the immunity). True when the tick
    // was a stunned one, which ends the boss's update.
    bool StepStun();
    // The immunity counts up and stops once above `last`; when it stops,
    // the row is cleared too if `clearsRow`.
    void StepImmunity(int last, bool clearsRow);

    bool IsStunned() const { return stunTimer > 0; }
    int GetStompCount() const { return stompCount; }
    int GetStunTimer() const { return stunTimer; }
    int GetImmunityTimer() const { return immunityTimer; }
    void ClearRow() { stompCount = 0; }

private:
    int stompCount;
    int stunTimer;
    // 0 = off; otherwise counts up from 1.
    int immunityTimer;
};

// A boss blinks after a letter hit: nothing is drawn on these ticks of its
// hit timer.
inline bool IsBlinkedOut(int hitTimer)
{
    return hitTimer % 6 > 2;
}
