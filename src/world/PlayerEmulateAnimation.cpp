/*
 * Counts updates down, forcing the stored animation while the count stays above zero and restoring
 * -1 on the last.
 */
#include "world/PlayerEmulateAnimation.h"

#include "actors/PlayerTarrow.h"

PlayerEmulateAnimation::PlayerEmulateAnimation() : count(0), animation(-1)
{
}

PlayerEmulateAnimation::~PlayerEmulateAnimation()
{
}

void PlayerEmulateAnimation::SetCount(int n)
{
    count = n;
    completed = n <= 0;
}

void PlayerEmulateAnimation::Execute()
{
    // With a count of 3, updates one and two force the animation and the third releases it.
    count--;
    PlayerTarrow* player = GetPlayer();
    if (count > 0)
    {
        if (player) player->SetForcedAnimation(animation);
        return;
    }
    completed = true;
    if (player) player->SetForcedAnimation(-1);
}
