#pragma once

#include "world/RootEntity.h"

class RootEnemy;

// EnemyKind: the number a spawn point is given.
enum EnemyKind
{
    kKindSkitterling = 1,
    kKindSpider = 2,
    kKindFrog = 3,
    kKindTimberWolf = 4,
    kKindHydra = 5,
    kKindGiantSpider = 6,
    kKindLizard = 7,
    kKindGloomwing = 8,
};

// What a spawn point knows of one kind of enemy: how to make it, whether it
// is dropped onto the ground, and whether the point goes once it has made
// it (a boss, made once per map load). A kind without a row makes nothing.
struct EnemyKindRow
{
    int kind;
    RootEnemy* (*create)();
    bool dropToGround;
    bool spawnsOnce;
};

// The row of a kind, or NULL.
const EnemyKindRow* FindEnemyKind(int kind);

// An invisible point that makes one enemy of its kind whenever the last one
// is gone, its timer has counted 900 ticks and the spot lies in a band just
// outside the camera view.
class SpawnPoint : public RootEntity
{
public:
    static const int kRespawnTicks = 900;

    SpawnPoint();

    void Update() override;

    void SetSpot(int x, int y);
    void SetKind(int kind) { this->kind = kind; }
    int GetX() const { return x; }
    int GetY() const { return y; }
    int GetKind() const { return kind; }
    int GetTimer() const { return timer; }
    void SetTimer(int ticks) { timer = ticks; }
    int GetSpawnedId() const { return spawnedId; }

    // Makes the enemy at once: the timer restarts even for a kind that
    // makes nothing.
    void Spawn();

private:
    int x;
    int y;
    int spawnedId;
    int kind;
    int timer;
};

// The spawn band around the view (left, top, right, bottom): between 51 and
// 100 pixels outside it to the left and above, between 1 and 50 to the
// right and below. Edges are truncated toward zero and inclusive.
bool IsInSpawnBand(int x, int y, float left, float top, float right, float bottom);
