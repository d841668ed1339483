#pragma once

#include "actors/ZoneTrigger.h"

// A zone that hurts the player while they overlap, for a number of ticks,
// and then removes itself.
class DamageZone : public ZoneTrigger
{
public:
    DamageZone();

    void Update() override;
    void Render() override;

    void SetLifetime(int ticks) { lifetime = ticks; }
    int GetLifetime() const { return lifetime; }

private:
    int lifetime;
};
