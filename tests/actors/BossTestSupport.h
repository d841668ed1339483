#pragma once

#include "PlayerTestSupport.h"
#include "actors/MailBullet.h"
#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "world/EntityManager.h"

#include <string>

// The world of the enemy tests with the bosses' sounds registered; the
// player stands still where a test puts it.
class BossWorldTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        for (const char* name : {"EnemyFire", "EnemyDefeated", "EnemyImmunue"}) AddSound(name);
        Player()->Disable();
    }

    template <typename T> T* Add(T* enemy, float x, float y)
    {
        enemy->SetPosition(x, y);
        GetEntityManager()->AddEntity("X", enemy, DeleteRootObject);
        return enemy;
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; i++) Tick();
    }
    // By ID: a deleted entity's memory may already hold the next one.
    bool Listed(int id) { return GetEntityManager()->GetEntityByID(id) != nullptr; }
    // A letter flying right from (x, y) at 3 pixels a tick.
    MailBullet* Letter(float x, float y)
    {
        MailBullet* letter = new MailBullet();
        letter->SetPosition(x, y);
        letter->SetVelocity(3, 0);
        GetEntityManager()->AddEntity("X", letter, DeleteRootObject);
        return letter;
    }
    // Solid or not, as a map script asks.
    bool Clip(int x, int y)
    {
        Run("clip = MapM_GetWorldClip(" + std::to_string(x) + ", " + std::to_string(y) + ") and 1 or 0");
        return Number("clip") == 1;
    }
};
