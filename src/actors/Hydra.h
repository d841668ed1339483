#pragma once

#include "actors/BossStun.h"
#include "actors/RootEnemy.h"

class Texture;

// HydraState: what the hydra is doing; each leads to the next in turn, 6
// back to 0, a letter through 8 and the last letter to 7.
enum HydraState
{
    kHydraUnderWater = 0,
    kHydraSurfacing = 1,
    kHydraRising = 2,
    kHydraAiming = 3,
    kHydraBreathing = 4,
    kHydraRecovering = 5,
    kHydraDiving = 6,
    kHydraBeaten = 7,
    kHydraHit = 8,
};

// The head picture of a moment: which frame, moved how far across, and
// whether mirrored.
struct HydraHeadPose
{
    int frame;
    int offsetX;
    bool mirrored;
};

// The lake boss. It lives in a pool whose surface is at y 180: it surfaces
// at one of four places, rises to the player's height, turns to the player
// and breathes fire for half a second, and dives again. Stomps stun it or,
// three in a row, send it under; the fifth letter beats it, it sinks, and
// the level ends.
class Hydra : public RootEnemy
{
public:
    static const int kSurface = 180;
    static const int kLetters = 5;

    Hydra();

    void Update() override;
    void Render() override;
    bool IsOutsideView() override;
    bool IsStompedBy(Hitbox player, float vx, float vy) override;
    bool TouchesPlayer(Hitbox player) override;
    void OnStomped() override;
    void OnShot() override;

    // The x it surfaces at for a random number.
    static int SurfacingX(int random);
    // The frame, offset and mirror for a state, its tick, the way it fires
    // and whether it is stunned.
    static HydraHeadPose HeadPose(int state, int tick, bool firesLeft, bool stunned);

    int GetState() const { return state; }
    int GetStateTick() const { return stateTick; }
    bool FiresLeft() const { return firesLeft; }
    bool IsBeaten() const { return beaten; }
    int GetHitTimer() const { return hitTimer; }
    int GetLettersLeft() const { return lettersLeft; }
    const BossStun& GetStun() const { return stun; }

private:
    void Step();
    void Breathe();
    void MoveY(float dy);

    BossStun stun;
    int hitTimer;
    int state;
    int stateTick;
    bool firesLeft;
    int lettersLeft;
    bool beaten;
    Texture* frames[7];
    Texture* neck;
};
