#include "actors/DamageZone.h"

#include "actors/PlayerTarrow.h"

DamageZone::DamageZone() : lifetime(0)
{
}

void DamageZone::Update()
{
    if (lifetime <= 0)
    {
        SetDestruct(true);
        return;
    }
    lifetime--;
    // Hurt does nothing more while the player is already hurt.
    if (OverlapsPlayer()) GetPlayer()->Hurt();
}

void DamageZone::Render()
{
}
