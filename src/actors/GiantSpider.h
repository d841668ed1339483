#pragma once

#include "actors/BossStun.h"
#include "actors/RootEnemy.h"

class Texture;

// CrawlDirection: the way the giant spider crawls.
enum CrawlDirection
{
    kCrawlUp = 0,
    kCrawlRight = 2,
    kCrawlDown = 4,
    kCrawlLeft = 6,
};

// What a crawl step sees around the box: whether the column just right of
// it, the column just left of it, the row just above it and the row just
// below it are free.
struct CrawlSurroundings
{
    bool rightFree;
    bool leftFree;
    bool aboveFree;
    bool belowFree;
};

// The cave boss. It crawls around the inside of its cave along floor,
// walls and ceiling, two pixels a tick, and drops from the ceiling onto the
// player; where it lands it rests two seconds and crawls off a random way.
// Stomps only stun it; the fifth letter beats it, it falls out of the
// picture and the level ends.
class GiantSpider : public RootEnemy
{
public:
    static const int kLetters = 5;

    GiantSpider();

    void Update() override;
    void Render() override;
    bool IsOutsideView() override;
    bool IsStompedBy(Hitbox player, float vx, float vy) override;
    bool TouchesPlayer(Hitbox player) override;
    void OnStomped() override;
    void OnShot() override;

    // One crawl step's choice: the direction it goes on in (a turn when it
    // differs from `direction`), by the clockwise or the other rule.
    static int NextDirection(int direction, bool clockwise, CrawlSurroundings around);
    // The way on after a rest for a random number: an even one left by the
    // clockwise rule, an odd one right by the other.
    static void ChooseWayOn(int random, int* direction, bool* clockwise);

    void SetCrawl(int newDirection, bool newClockwise);
    int GetDirection() const { return direction; }
    bool IsClockwise() const { return clockwise; }
    bool IsDropping() const { return dropping; }
    bool IsResting() const { return resting; }
    int GetRestTimer() const { return restTimer; }
    bool IsBeaten() const { return beaten; }
    int GetDeathTimer() const { return deathTimer; }
    int GetHitTimer() const { return hitTimer; }
    int GetLettersLeft() const { return lettersLeft; }
    int GetAnimationCounter() const { return animationCounter; }
    float GetVY() const { return vy; }
    const BossStun& GetStun() const { return stun; }

private:
    // False when the step turned, which ends the tick's crawling.
    bool CrawlStep();
    void CheckDrop();

    int animationCounter;
    float vx;
    float vy;
    BossStun stun;
    int hitTimer;
    bool dropping;
    bool resting;
    int restTimer;
    int direction;
    bool clockwise;
    int lettersLeft;
    bool beaten;
    int deathTimer;
    Texture* frames[4];
};
