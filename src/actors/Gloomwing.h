#pragma once

#include "actors/BossStun.h"
#include "actors/RootEnemy.h"

class Texture;

// The castle boss. Made, it hands the player five letters. It flies to
// and fro across a fixed arena, flapping to keep its height, and now and
// then swoops down and climbs back. Stomps only stun it; the seventh
// letter brings it down to a fixed floor line, where it lies, changes back
// while the music fades, and the level ends.
class Gloomwing : public RootEnemy
{
public:
    static const int kLetters = 7;
    // The arena's edges and the floor line it falls to.
    static const int kArenaLeft = 60;
    static const int kArenaRight = 420;
    static const int kFloorTop = 135;
    static const int kFloorBottom = 157;

    Gloomwing();

    void Update() override;
    void Render() override;
    bool IsOutsideView() override;
    bool IsStompedBy(Hitbox player, float vx, float vy) override;
    bool TouchesPlayer(Hitbox player) override;
    void OnStomped() override;
    void OnShot() override;

    // The flap picture (0 to 3) for the ticks since the last flap: one flap
    // plays 0 1 2 3 3 2 1 0 five ticks each, then holds 0.
    static int FlapFrame(int flapCounter);

    void SetMovingLeft(bool on) { movingLeft = on; }
    bool IsMovingLeft() const { return movingLeft; }
    void SetFlapCount(int n) { flapCount = n; }
    int GetFlapCount() const { return flapCount; }
    int GetFlapCounter() const { return flapCounter; }
    void SetVY(float v) { vy = v; }
    float GetVY() const { return vy; }
    bool IsPatrolling() const { return patrolling; }
    bool IsSwooping() const { return swooping; }
    bool IsClimbing() const { return climbing; }
    bool IsFalling() const { return falling; }
    bool IsDowned() const { return downed; }
    int GetDownedTimer() const { return downedTimer; }
    bool IsChangingBack() const { return changingBack; }
    int GetChangeBackTimer() const { return changeBackTimer; }
    int GetHitTimer() const { return hitTimer; }
    int GetLettersLeft() const { return lettersLeft; }
    const BossStun& GetStun() const { return stun; }
    // Which picture shows now: 0 to 3 flapping, 4 to 6 downed, 7 to 17
    // changing back.
    int GetFrameIndex() const;

private:
    void Patrol();
    void Swoop();
    void MoveAcross();

    int flapCounter;
    Texture* frames[18];
    float vy;
    BossStun stun;
    bool movingLeft;
    int hitTimer;
    bool patrolling;
    int flapCount;
    bool swooping;
    bool climbing;
    int lettersLeft;
    bool falling;
    bool downed;
    int downedTimer;
    bool changingBack;
    int changeBackTimer;
};
