#pragma once

#include "actors/RootEnemy.h"

class Texture;

// A small enemy that walks its ledge to and fro, turning at walls and gaps,
// and walks twice as fast while the player is level with it.
class Lizard : public RootEnemy
{
public:
    Lizard();

    void Update() override;
    void Render() override;
    void OnStomped() override;

    bool IsFacingLeft() const { return facingLeft; }
    int GetTickCounter() const { return tickCounter; }

private:
    int tickCounter;
    bool facingLeft;
    float fallSpeed;
    Texture* frames[4];
};
