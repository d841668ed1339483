#pragma once

#include "actors/RootEnemy.h"

class Texture;

// A small enemy that sits for two seconds, then hops towards the player
// (away from a wall beside it) and sits again where it lands.
class Frog : public RootEnemy
{
public:
    Frog();

    void Update() override;
    void Render() override;
    void OnStomped() override;

    bool IsHopping() const { return hopping; }
    bool IsFacingLeft() const { return facingLeft; }
    int GetTickCounter() const { return tickCounter; }
    float GetVX() const { return vx; }
    float GetVY() const { return vy; }
    // The frame shown now: 0 sitting, 1 to 4 through a hop.
    int GetFrameIndex() const;

private:
    void StartHop();

    int tickCounter;
    bool hopping;
    bool facingLeft;
    float vx;
    float vy;
    Texture* frames[5];
};
