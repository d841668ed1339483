/*
 * Each spawn point tracks the one enemy it last made by object id. Once that enemy is gone and the
 * timer has reached 900, the point makes a new one while its spot lies in the band just outside
 * the camera view. FindEnemyKind maps the point's kind number to a row saying how to build and
 * place the enemy.
 */
#include "actors/SpawnPoint.h"

#include "actors/Frog.h"
#include "actors/GiantSpider.h"
#include "actors/Gloomwing.h"
#include "actors/Hydra.h"
#include "actors/Lizard.h"
#include "actors/RootEnemy.h"
#include "actors/Skitterling.h"
#include "actors/Spider.h"
#include "actors/TimberWolf.h"
#include "core/Geometry.h"
#include "core/Truncate.h"
#include "world/Camera.h"
#include "world/EntityManager.h"

namespace
{
template <typename T> RootEnemy* Make()
{
    return new T();
}

// The bosses are made once per map load: their points go once they have.
const EnemyKindRow kEnemyKinds[] = {
    {kKindSkitterling, Make<Skitterling>, false, false},
    {kKindSpider, Make<Spider>, false, false},
    {kKindFrog, Make<Frog>, true, false},
    {kKindLizard, Make<Lizard>, true, false},
    {kKindTimberWolf, Make<TimberWolf>, true, true},
    {kKindHydra, Make<Hydra>, false, true},
    {kKindGiantSpider, Make<GiantSpider>, true, true},
    {kKindGloomwing, Make<Gloomwing>, false, true},
};

const float kBandNear = 50.0f;
const float kBandFar = 100.0f;

// Edges are truncated toward zero before the inclusive test, so a view edge at 10.9 counts as 10.
bool InView(int x, int y, float left, float top, float right, float bottom)
{
    return IsPointInRect(x, y, TruncateToInt(left), TruncateToInt(top), TruncateToInt(right), TruncateToInt(bottom));
}
}

const EnemyKindRow* FindEnemyKind(int kind)
{
    for (const EnemyKindRow& row : kEnemyKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

// Worked, for a view from 0,0 to 320,240: the point -60,10 is outside the inner rectangle (-50,-50
// to 320,240) and inside the outer one (-100,-100 to 370,290), so it is in the band. The point
// 330,10 is in the band too.
bool IsInSpawnBand(int x, int y, float left, float top, float right, float bottom)
{
    // Lopsided: the inner rectangle grows only to the left and upward.
    return !InView(x, y, left - kBandNear, top - kBandNear, right, bottom) &&
           InView(x, y, left - kBandFar, top - kBandFar, right + kBandNear, bottom + kBandNear);
}

// The timer starts full, so a new point spawns as soon as its spot enters the band.
SpawnPoint::SpawnPoint() : x(0), y(0), spawnedId(0), kind(0), timer(kRespawnTicks)
{
}

void SpawnPoint::SetSpot(int spotX, int spotY)
{
    x = spotX;
    y = spotY;
}

void SpawnPoint::Update()
{
    Camera* camera = GetActiveCamera();
    EntityManager* entities = GetEntityManager();
    if (!camera || !entities) return;
    Hitbox view = camera->GetViewHitbox();

    if (spawnedId != 0)
    {
        if (entities->GetEntityByID(spawnedId)) return;
        // Lost in sight: the full wait. Lost out of sight: ready at once.
        spawnedId = 0;
        timer = 0;
        if (!InView(x, y, view.left, view.top, view.right, view.bottom)) timer = kRespawnTicks;
        return;
    }

    // The timer counts only while none of this point's enemies exists.
    timer++;
    if (timer >= kRespawnTicks && IsInSpawnBand(x, y, view.left, view.top, view.right, view.bottom)) Spawn();
}

void SpawnPoint::Spawn()
{
    timer = 0;
    const EnemyKindRow* row = FindEnemyKind(kind);
    if (!row) return;
    // A point of a once-only kind marks itself for removal as it makes its enemy.
    if (row->spawnsOnce) SetDestruct(true);
    RootEnemy* enemy = row->create();
    enemy->SetName(name);
    // It is placed first because SnapToGround drops the box from where it was placed.
    enemy->SetPosition(static_cast<float>(x), static_cast<float>(y));
    if (row->dropToGround) enemy->SnapToGround();
    EntityManager* entities = GetEntityManager();
    if (!entities)
    {
        delete enemy;
        return;
    }
    entities->AddEntity("X", enemy, DeleteRootObject);
    spawnedId = enemy->GetObjectId();
}
