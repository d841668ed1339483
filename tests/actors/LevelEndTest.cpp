// The goal post and the tally screen, tick by tick: the lock and the walk
// right through walls, the ten-tick fade, the hand-over to the next map
// repeated until the world stops, the tally's lines, and what each lets go
// of when it is deleted while it holds the player.
#include "PlayerTestSupport.h"
#include "actors/GoalPost.h"
#include "actors/PlayerTarrow.h"
#include "actors/TallyScreenAI.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/DrawFixture.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "gui/GUIManager.h"
#include "gui/GUITextLine.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/RootExecutor.h"
#include "world/TransitionManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A level 120 pixels wide with its floor at row 80 and a wall from x 80 to
// 84 standing on it; a TransitionManager and a GUIManager besides.
class LevelEndTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        std::vector<std::string> rows = Floor(120, 100, 80);
        Fill(&rows, 80, 40, 84, 80, '#');
        UseLevel(rows);
        EngineRecord* e = GetEngineRecord();
        e->transitionManager = new TransitionManager();
        e->guiManager = new GUIManager();
    }

    GoalPost* AddPost(float x, float y)
    {
        GoalPost* post = new GoalPost();
        post->SetBox(x, y);
        GetEntityManager()->AddEntity("Goal", post, DeleteRootObject);
        return post;
    }

    TallyScreenAI* AddTally()
    {
        TallyScreenAI* tally = new TallyScreenAI();
        GetEntityManager()->AddEntity("X", tally, DeleteRootObject);
        return tally;
    }

    std::string TransitionMap()
    {
        TransExec_AnyToMap* load = dynamic_cast<TransExec_AnyToMap*>(GetTransitionManager()->GetExecutor());
        return load && load->GetMap() ? load->GetMap() : "";
    }

    GUITextLine* TextLine(const char* key) { return dynamic_cast<GUITextLine*>(GetGUIManager()->FindObject(key)); }

    bool Locked(const char* name)
    {
        NamedList* locks = Player()->controlLocks;
        for (int i = 0; i < locks->GetCount(); i++)
            if (std::string(locks->GetNameAt(i)) == name) return true;
        return false;
    }
};
}

TEST_F(LevelEndTest, TheGoalPostWalksThePlayerThroughAWallThenFadesAndHandsOver)
{
    GoalPost* post = AddPost(60, 60);
    PlayerTarrow* player = Player();
    MapManager* map = GetMapManager();
    TransitionManager* transitions = GetTransitionManager();

    // One pixel short of the post's left column: nothing happens.
    PlaceBox(44, 58);
    Tick();
    EXPECT_FALSE(post->IsTouched());
    EXPECT_FALSE(player->IsControlLocked());

    // The box's right edge on the post's left column touches it: the lock
    // and the emulator, and nothing else in that tick.
    PlaceBox(45, 58);
    Tick();
    ASSERT_TRUE(post->IsTouched());
    EXPECT_TRUE(Locked("GoalPostLock"));
    EXPECT_EQ(player->GetEmulator(), post);
    EXPECT_EQ(post->GetTick(), 0);
    EXPECT_EQ(player->hitbox.left, 45.0f);

    // Held right under the lock, the player walks through the wall at 80
    // and on past the level's right edge at 120, where the fade begins.
    int ticks = 0;
    float previousLeft = player->hitbox.left;
    while (!post->IsFading() && ticks < 100)
    {
        previousLeft = player->hitbox.left;
        Tick(Left());
        ticks++;
        EXPECT_EQ(post->GetTick(), ticks);
        EXPECT_TRUE(player->passThroughWalls);
    }
    ASSERT_TRUE(post->IsFading());
    EXPECT_LT(previousLeft, 120.0f);
    EXPECT_GE(player->hitbox.left, 120.0f);
    EXPECT_FALSE(map->IsOverlayOn());

    // Ten darkening ticks of 0.1 each.
    for (int k = 1; k <= 10; k++)
    {
        Tick();
        EXPECT_FLOAT_EQ(post->GetOverlayAlpha(), 0.1f * static_cast<float>(k)) << k;
        EXPECT_FLOAT_EQ(map->GetOverlayColor().a, 0.1f * static_cast<float>(k)) << k;
        EXPECT_EQ(map->GetOverlayColor().r, 0.0f);
        EXPECT_EQ(post->GetTick(), ticks + k);
        EXPECT_EQ(transitions->GetState(), TRANSITION_IDLE) << k;
    }

    // Then the hand-over: overlay off, the player let go, a fade-out of 1.0
    // a tick and back in at 0.1, and the load of "TallyScreen", owned.
    StderrCapture err;
    Tick();
    EXPECT_EQ(err.Peek(), "Alpha zeroed out.\n");
    EXPECT_FALSE(map->IsOverlayOn());
    EXPECT_EQ(map->GetOverlayColor().a, 0.0f);
    EXPECT_FALSE(player->IsControlLocked());
    EXPECT_EQ(player->GetEmulator(), nullptr);
    EXPECT_EQ(transitions->GetState(), TRANSITION_GRAB);
    EXPECT_EQ(transitions->GetFadeOutSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(transitions->GetFadeInSpeed(), 0.1f);
    EXPECT_EQ(TransitionMap(), "TallyScreen");
    EXPECT_TRUE(transitions->OwnsExecutor());

    // No frame grabbed the picture, so the world runs on and the post hands
    // over again: a new executor replaces the first.
    RootExecutor* first = transitions->GetExecutor();
    transitions->SetExecutor(first, false);
    Tick();
    EXPECT_NE(transitions->GetExecutor(), first);
    delete first;
    EXPECT_EQ(TransitionMap(), "TallyScreen");
    EXPECT_EQ(transitions->GetState(), TRANSITION_GRAB);
    EXPECT_EQ(err.Text(), "Alpha zeroed out.\nAlpha zeroed out.\n");
}

TEST_F(LevelEndTest, WithoutALevelTheTouchedPostNeverFades)
{
    GetMapManager()->SetLevel(nullptr);
    GetMapManager()->UnloadLevel();
    GoalPost* post = AddPost(60, 60);
    PlaceBox(50, 58);
    for (int i = 0; i < 200; i++) Tick();
    EXPECT_TRUE(post->IsTouched());
    EXPECT_FALSE(post->IsFading());
    EXPECT_EQ(post->GetTick(), 199);
    EXPECT_TRUE(Locked("GoalPostLock"));
    EXPECT_EQ(Player()->GetEmulator(), post);
    EXPECT_EQ(GetTransitionManager()->GetState(), TRANSITION_IDLE);
}

TEST_F(LevelEndTest, TheTallyShowsItsLinesAndAt300HandsOverToTheTestRoom)
{
    TallyScreenAI* tally = AddTally();
    PlayerTarrow* player = Player();
    PlaceBox(70, 58);
    TransitionManager* transitions = GetTransitionManager();

    Tick();
    EXPECT_EQ(player->hitbox.left, 0.0f) << "placed at (0, 50) in its first update, after the player's";
    EXPECT_EQ(player->hitbox.top, 50.0f);
    EXPECT_TRUE(Locked("AILock"));
    EXPECT_EQ(player->GetEmulator(), tally);
    EXPECT_TRUE(player->tallyFlag);

    struct Line
    {
        int tick;
        const char* key;
        const char* text;
        float x, y;
    };
    // Nothing advances the player's timers (90, 90 and 0): both times are
    // 0 seconds.
    const Line lines[] = {
        {60, "TimeTakenLft", "Time Taken: ", 0, 64},
        {72, "TimeTakenRgt", "     00:0000", 100, 64},
        {120, "CrumbetsLft", "Crumbets Time Gained: ", 0, 74},
        {132, "CrumbetsRgt", "     00:0000", 100, 74},
    };
    for (const Line& line : lines)
    {
        while (tally->GetTick() < line.tick - 1) Tick();
        EXPECT_EQ(TextLine(line.key), nullptr) << line.key << " before its tick";
        Tick();
        GUITextLine* text = TextLine(line.key);
        ASSERT_NE(text, nullptr) << line.key;
        EXPECT_STREQ(text->GetText(), line.text);
        EXPECT_EQ(text->GetLeft(), line.x);
        EXPECT_EQ(text->GetTop(), line.y);
        EXPECT_TRUE(text->IsVisible());
        EXPECT_FLOAT_EQ(text->GetScale(), 0.15f);
        EXPECT_FLOAT_EQ(text->GetColor().r, 0.8f);
        EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);
    }
    // Walked right through walls all along.
    EXPECT_TRUE(player->passThroughWalls);
    EXPECT_GT(player->hitbox.left, 80.0f);

    while (tally->GetTick() < 299) Tick();
    EXPECT_TRUE(Locked("AILock"));
    EXPECT_NE(TextLine("CrumbetsRgt"), nullptr);
    EXPECT_EQ(transitions->GetState(), TRANSITION_IDLE);
    Tick();
    for (const Line& line : lines) EXPECT_EQ(TextLine(line.key), nullptr) << line.key << " at 300";
    EXPECT_FALSE(player->IsControlLocked());
    EXPECT_EQ(player->GetEmulator(), nullptr);
    EXPECT_FALSE(player->passThroughWalls);
    EXPECT_FALSE(player->tallyFlag);
    EXPECT_EQ(transitions->GetState(), TRANSITION_GRAB);
    EXPECT_EQ(TransitionMap(), "TestRoom");
    EXPECT_TRUE(transitions->OwnsExecutor());
    EXPECT_FLOAT_EQ(transitions->GetFadeOutSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(transitions->GetFadeInSpeed(), 0.1f);

    // Again on the next update, the texts already gone.
    RootExecutor* first = transitions->GetExecutor();
    transitions->SetExecutor(first, false);
    Tick();
    EXPECT_NE(transitions->GetExecutor(), first);
    delete first;
    EXPECT_EQ(TransitionMap(), "TestRoom");
    EXPECT_EQ(tally->GetTick(), 301);
}

TEST_F(LevelEndTest, TheTallyTimesComeFromThePlayerAtItsFirstUpdate)
{
    PlayerTarrow* player = Player();
    player->timerA = 100.0f;
    player->timerB = 90.0f;
    player->crumbetTime = 75.5f;
    TallyScreenAI* tally = AddTally();
    Tick();
    // Later changes are not seen.
    player->timerA = 0.0f;
    player->crumbetTime = 0.0f;
    while (tally->GetTick() < 132) Tick();
    // 100 + 75.5 - 90 = 85.5 s and 75.5 s.
    EXPECT_STREQ(TextLine("TimeTakenRgt")->GetText(), "   1:25:5000");
    EXPECT_STREQ(TextLine("CrumbetsRgt")->GetText(), "   1:15:5000");
}

TEST_F(LevelEndTest, DeletedWhileHoldingThePlayerEachLetsGoOfWhatItSet)
{
    PlayerTarrow* player = Player();
    struct Row
    {
        const char* what;
        int ticks;        // entity updates before the deletion
        bool goalPost;    // else a tally screen
        bool releases;
    };
    const Row rows[] = {
        {"a post not yet touched", 1, true, false},
        {"a touched post", 2, true, true},
        {"a tally before its first update", 0, false, false},
        {"a tally showing its lines", 80, false, true},
    };
    for (const Row& row : rows)
    {
        // A script's own locks of the same names, for the ones that were
        // never taken.
        player->AddControlLock("GoalPostLock");
        player->AddControlLock("AILock");
        PlaceBox(row.goalPost ? 10 : 50, 58);
        if (row.goalPost) AddPost(30, 60);
        else AddTally();
        for (int i = 0; i < row.ticks; i++)
        {
            Tick();
            if (row.goalPost && i == 0) PlaceBox(20, 58);
        }
        GetEntityManager()->ClearNonPersistent();
        const char* lock = row.goalPost ? "GoalPostLock" : "AILock";
        EXPECT_EQ(Locked(lock), !row.releases) << row.what;
        EXPECT_EQ(player->GetEmulator(), nullptr) << row.what;
        if (!row.goalPost && row.releases)
        {
            EXPECT_FALSE(player->passThroughWalls) << row.what;
            EXPECT_FALSE(player->tallyFlag) << row.what;
            EXPECT_EQ(TextLine("TimeTakenLft"), nullptr) << row.what;
            EXPECT_EQ(TextLine("TimeTakenRgt"), nullptr) << row.what;
        }
        player->RemoveControlLock("GoalPostLock");
        player->RemoveControlLock("AILock");
    }
}

TEST_F(LevelEndTest, SpawnFunctionsHandTheirEntitiesOverAndKeepTheActiveObject)
{
    ASSERT_TRUE(Run("DL_AddPath('Root/Goal/All/All/Post')\n"
                    "Anim_Create('Root/Goal/All/All/Post') DL_PopActiveEntity()\n"
                    "VM_SetVar('Root/Goal/All/All/Var', 'N', 1)\n"));
    DataLibrary* library = GetDataLibrary();
    library->SetActiveObjectPointer(Player());
    int depth = library->GetActiveStackDepth();
    NamedList* list = GetEntityManager()->GetEntityList();
    int count = list->GetCount();

    ASSERT_TRUE(Run("GoalPost_Spawn('Goal', 60, 40, 'Root/Goal/All/All/Post')\n"
                    "GoalPost_Spawn('Other', 0, 0, 'Root/Goal/All/All/Var')\n"
                    "TallyScreenAI_Spawn()\n"));
    ASSERT_EQ(list->GetCount(), count + 3);
    GoalPost* post = dynamic_cast<GoalPost*>(GetEntityManager()->GetEntity("Goal"));
    ASSERT_NE(post, nullptr);
    Hitbox box = post->GetBox();
    EXPECT_EQ(box.left, 60.0f);
    EXPECT_EQ(box.top, 40.0f);
    EXPECT_EQ(box.right, 78.0f);
    EXPECT_EQ(box.bottom, 60.0f);
    EXPECT_EQ(box.x, 69.0f);
    EXPECT_EQ(box.y, 50.0f);
    EXPECT_EQ(post->GetTypeId(), 0);
    EXPECT_EQ(post->GetAnimation(), library->GetEntry("Root/Goal/All/All/Post"));
    GoalPost* other = dynamic_cast<GoalPost*>(GetEntityManager()->GetEntity("Other"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetAnimation(), nullptr) << "a script variable is no animation";
    EXPECT_STREQ(list->GetNameAt(count + 2), "X");
    TallyScreenAI* tally = dynamic_cast<TallyScreenAI*>(static_cast<RootEntity*>(list->GetAt(count + 2)));
    ASSERT_NE(tally, nullptr);
    EXPECT_STREQ(tally->GetName(), "Tally Screen AI");
    EXPECT_EQ(library->GetActiveObject(), Player());
    EXPECT_EQ(library->GetActiveStackDepth(), depth);

    // A name that is not text: the entity list would not take the post,
    // so none is made.
    ASSERT_TRUE(Run("GoalPost_Spawn({}, 1, 2, 'Root/Goal/All/All/Post') GoalPost_Spawn(nil, 1, 2, 'x')"));
    EXPECT_EQ(list->GetCount(), count + 3);
}

namespace
{
// A goal post whose animation has a red frame and a green one, a tick each,
// drawn from its box at (100, 100), so at (98, 98) to (106, 102).
class GoalPostDrawTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        EngineRecord* e = GetEngineRecord();
        e->dataLibrary = new DataLibrary();
        e->entityManager = new EntityManager();
        VeskoAnimation* animation = new VeskoAnimation();
        animation->SetTicksPerFrame(1);
        animation->SetFrameCount(2);
        animation->SetFrame(0, Solid(255, 0, 0));
        animation->SetFrame(1, Solid(0, 255, 0));
        e->dataLibrary->AddPath(kPath);
        e->dataLibrary->AddEntry(kPath, animation, DeleteVeskoAnimation);
    }
    void TearDown() override
    {
        EngineRecord* e = GetEngineRecord();
        delete e->entityManager;
        e->entityManager = nullptr;
        delete e->dataLibrary;
        e->dataLibrary = nullptr;
        textures.clear();
        DrawTest::TearDown();
    }

    Texture* Solid(unsigned char r, unsigned char g, unsigned char b)
    {
        std::vector<Rgba> pixels(32, Rgba{r, g, b, 255});
        textures.push_back(std::make_unique<Texture>());
        textures.back()->InitWithPixels(pixels.data(), 8, 4);
        return textures.back().get();
    }

    ::testing::AssertionResult Drawn(GoalPost* post, unsigned char r, unsigned char g, unsigned char b)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        post->Render();
        if (!PixelIs(97, 99, 0, 0, 0) || !PixelIs(106, 99, 0, 0, 0) || !PixelIs(100, 102, 0, 0, 0))
            return ::testing::AssertionFailure() << "drawn outside (98, 98) to (106, 102)";
        ::testing::AssertionResult first = PixelIs(98, 98, r, g, b);
        if (!first) return first;
        return PixelIs(105, 101, r, g, b);
    }

    static constexpr const char* kPath = "Root/Goal/All/All/Post";
    std::vector<std::unique_ptr<Texture>> textures;
};
}

TEST_F(GoalPostDrawTest, TheFrameStandsUntilTheTouchThenFollowsThePostsTick)
{
    PlayerTarrow* player = GetPlayer();
    GoalPost post;
    post.SetBox(100, 100);
    post.SetAnimation(kPath);
    player->SetPositionAutoCenter(300, 0, 0);
    for (int i = 0; i < 3; i++) post.Update();
    EXPECT_TRUE(Drawn(&post, 255, 0, 0)) << "waiting";

    player->SetPositionAutoCenter(100, 100, 0);
    post.Update();
    ASSERT_TRUE(post.IsTouched());
    EXPECT_TRUE(Drawn(&post, 255, 0, 0)) << "the touch";
    post.Update();
    EXPECT_TRUE(Drawn(&post, 0, 255, 0)) << "tick 1";
    post.Update();
    EXPECT_TRUE(Drawn(&post, 255, 0, 0)) << "tick 2";

    // Destroyed by a script: forgotten, nothing drawn.
    GetDataLibrary()->Purge(kPath);
    EXPECT_EQ(post.GetAnimation(), nullptr);
    EXPECT_TRUE(Drawn(&post, 0, 0, 0));
}
