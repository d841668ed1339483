#pragma once

#include "actors/BossStun.h"
#include "actors/RootEnemy.h"

class Texture;

// The forest boss. It waits in an arena at a fixed place of its map: once
// the view reaches the arena the wolf holds the camera there and walls up a
// block behind the player. It hops short, long, short one way, turns, and
// again. Stomps only stun it; the fifth letter beats it, and once it has
// fallen out of the picture the level ends.
class TimberWolf : public RootEnemy
{
public:
    // The arena's view and its wall block, constants of the wolf's map.
    static const int kArenaLeft = 228;
    static const int kBlockLeft = 228;
    static const int kBlockRight = 252;
    static const int kBlockTop = 36;
    static const int kBlockBottom = 72;
    static const int kLetters = 5;

    TimberWolf();

    bool IsSolidAt(int x, int y) override;
    void Update() override;
    void Render() override;
    bool IsOutsideView() override;
    bool IsStompedBy(Hitbox player, float vx, float vy) override;
    bool TouchesPlayer(Hitbox player) override;
    void OnStomped() override;
    void OnShot() override;

    bool IsArenaLocked() const { return arenaLocked; }
    bool IsBeaten() const { return beaten; }
    bool IsGoingLeft() const { return goingLeft; }
    bool IsAirborne() const { return airborne; }
    int GetHopCount() const { return hopCount; }
    int GetGroundTimer() const { return groundTimer; }
    int GetHitTimer() const { return hitTimer; }
    int GetLettersLeft() const { return lettersLeft; }
    int GetDrawFlags() const { return drawFlags; }
    float GetVX() const { return vx; }
    float GetVY() const { return vy; }
    const BossStun& GetStun() const { return stun; }
    // 0 on the ground, 1 in the first two ticks aloft, 2 after.
    int GetFrameIndex() const;

private:
    void HoldArena();
    void Hop();

    float vx;
    float vy;
    BossStun stun;
    bool arenaLocked;
    bool goingLeft;
    int hopCount;
    int groundTimer;
    int hitTimer;
    int drawFlags;
    int lettersLeft;
    bool beaten;
    bool airborne;
    Texture* frames[3];
};
