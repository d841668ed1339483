// What the gears do with the world: the entity and camera updates of a game
// tick, the entity pass of a game frame, the mouse state, and what installing
// a menu gear clears away.
#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/LoopState.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Zeroes the whole event so that only its type means anything to the gear that reads it.
ALLEGRO_EVENT MakeEvent(unsigned type)
{
    ALLEGRO_EVENT event = {};
    event.type = type;
    return event;
}

class WorldGearsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Each test starts the gears from a cleared loop state.
        ClearLoopState(&state);
    }
    LoopState state;
};

// The managers of the world over a real window.
class WorldFrameTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // Nothing is built when the display fixture skips, so the managers exist only over a real
        // window.
        if (IsSkipped()) return;
        EngineRecord* e = GetEngineRecord();
        e->cameraManager = new CameraManager();
        e->entityManager = new EntityManager();
        e->mapManager = new MapManager();
        ClearLoopState(&state);
    }
    LoopState state;
    Log log;
};
}

TEST_F(WorldGearsTest, AGameTickUpdatesTheEntitiesThenTheCamera)
{
    AddProbe("A");
    GetPlayer()->SetPositionAutoCenter(212.5f, 79, 0);  // 100 pixels right of the view centre
    GameGear_Timer(&state);
    // Two ticks are run, so the log shows the probe updated once for each of them.
    GameGear_Timer(&state);
    EXPECT_EQ(log, Log({"A", "A"}));
    EXPECT_EQ(GetActiveCamera()->GetViewHitbox().left, 14.0f);
}

TEST_F(WorldGearsTest, MouseButtonsSetTheMouseState)
{
    // Before any button event the mouse state is -1; the table then expects a press to give 0 and
    // a release to give 1.
    EXPECT_EQ(GetEntityManager()->GetMouseState(), -1);
    struct Row
    {
        unsigned type;
        int state;
    };
    const Row rows[] = {{ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 0}, {ALLEGRO_EVENT_MOUSE_BUTTON_UP, 1}};
    for (const Row& row : rows)
    {
        // The gear takes its event from the engine record, so the event is stored there before
        // each call.
        GetEngineRecord()->currentEvent = MakeEvent(row.type);
        GameGear_HandleEvent(&state);
        EXPECT_EQ(GetEntityManager()->GetMouseState(), row.state);
    }
}

TEST_F(WorldGearsTest, InstallingAMenuGearLeavesTheLevel)
{
    // Each menu gear is checked against the same level state, built again in every round.
    for (void (*install)() : {LevelSelectGear_Install, TitleGear_Install})
    {
        log.clear();
        // A new probe is needed each round because the previous install deleted the last one.
        AddProbe("A");
        Camera* camera = GetActiveCamera();
        camera->SetZonesOn(true);
        camera->SetZoneCount(2);
        camera->SetControlScript("Control.lua");
        camera->SetBoundaries(0, 0, 900, 900);
        install();
        // Installing deletes the probe but keeps the player, which is why one entity remains; it
        // switches off the camera's zones, zone count and script control, yet leaves its
        // boundaries at 900.
        EXPECT_EQ(log, Log({"~A"}));
        EXPECT_EQ(GetEntityManager()->GetEntityList()->GetCount(), 1);
        EXPECT_EQ(GetEntityManager()->GetPlayer(), GetPlayer());
        EXPECT_FALSE(camera->AreZonesOn());
        EXPECT_EQ(camera->GetZoneCount(), 0);
        EXPECT_FALSE(camera->IsScriptControlled());
        float maxX;
        camera->GetBoundaries(nullptr, nullptr, &maxX, nullptr);
        EXPECT_EQ(maxX, 900.0f);
    }
}

TEST_F(WorldFrameTest, AGameFrameDrawsEveryListedEntityInOrder)
{
    EntityManager* entities = GetEntityManager();
    ProbeEntity* a = new ProbeEntity(&log, "A");
    ProbeEntity* b = new ProbeEntity(&log, "B");
    entities->AddEntity("A", a, DeleteRootObject);
    entities->AddEntity("B", b, DeleteRootObject);
    // Disabled entities are not updated but still drawn, and removed when
    // they ask for it.
    a->Disable();
    b->Disable();
    b->SetDestruct(true);
    // B is deleted because it asked to be destroyed; A, though disabled, is neither updated nor
    // removed, so the log holds only "~B".
    entities->Update();
    EXPECT_EQ(log, Log({"~B"}));

    log.clear();
    // Redraw is set so that the render call actually draws.
    state.redraw = true;
    GameGear_Render(&state);
    EXPECT_EQ(log, Log({"draw A"}));
}

TEST_F(WorldFrameTest, HitboxesAreOutlinedOnlyWhenAsked)
{
    bool show = false;
    // The option is bound to the local show, so each round changes it by assigning show.
    GetOptionsManager()->Define("ShowHitboxes", &show, TV_BOOL);
    RootEntity entity;
    Hitbox box = {0, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0};
    for (bool on : {false, true})
    {
        show = on;
        // A known colour is set and texturing turned off before each draw, so reading them back
        // shows whether DrawHitbox touched them.
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        glDisable(GL_TEXTURE_2D);
        entity.DrawHitbox(box);
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Left alone while off; white and textured again once drawn.
        EXPECT_FLOAT_EQ(colour[0], on ? 1.0f : 0.25f);
        EXPECT_FLOAT_EQ(colour[2], on ? 1.0f : 0.75f);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), on ? GL_TRUE : GL_FALSE);
    }
}
