#pragma once

#include "actors/RootEnemy.h"

class Texture;

// A small enemy that hangs still until the player comes within 30 pixels
// across, then goes down and up on its thread between floor and ceiling for
// ever, half a pixel a tick (a whole one while the diamond switch is on).
class Spider : public RootEnemy
{
public:
    // Process-wide: spiders made while it is on wear the diamond pictures,
    // and every spider moves at full speed while it is on.
    static bool diamondFlag;

    Spider();

    void Update() override;
    void Render() override;
    void OnStomped() override;

    bool IsActive() const { return active; }
    bool IsMovingDown() const { return movingDown; }
    float GetWebTop() const { return webTop; }
    int GetTickCounter() const { return tickCounter; }
    Texture* GetFrame(int i) const { return (i >= 0 && i < 4) ? frames[i] : nullptr; }

private:
    void RenderWeb();

    int tickCounter;
    Texture* frames[4];
    Texture* web;
    bool active;
    bool movingDown;
    float webTop;
    float fallSpeed;
};
