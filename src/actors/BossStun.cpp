/*
 * Carries a boss's stun state across ticks: Stomp adds to the stun, StepStun runs it down, and
 * StepImmunity counts the immunity that follows.
 */
#include "actors/BossStun.h"

#include "actors/PlayerTarrow.h"

bool BossStun::Stomp(int ticks)
{
    stunTimer += ticks;
    stompCount++;
    if (PlayerTarrow* player = GetPlayer()) player->comboPoints += 1;
    if (stompCount != 3) return false;
    stunTimer = 0;
    immunityTimer = 1;
    return true;
}

bool BossStun::StepStun()
{
    if (stunTimer <= 0) return false;
    stunTimer--;
    if (stunTimer == 0)
    {
        stompCount = 0;
        immunityTimer = 1;
    }
    return true;
}

void BossStun::StepImmunity(int last, bool clearsRow)
{
    if (immunityTimer == 0) return;
    immunityTimer++;
    // With last 30, the immunity ends on the tick it reaches 31.
    if (immunityTimer <= last) return;
    immunityTimer = 0;
    if (clearsRow) stompCount = 0;
}
