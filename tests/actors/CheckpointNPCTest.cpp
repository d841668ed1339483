// Checkpoint characters: facing the player, the checkpoint reached below 32
// pixels, the happy switch, NPC_Spawn and NPC_SetProperty with the active
// object they save, the talk script, and the drawing of either look.
#include "PlayerTestSupport.h"
#include "actors/CheckpointNPC.h"
#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/DrawFixture.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/EntityManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CheckpointNPCTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        UseLevel(Floor(200, 100, 80));
    }

    // Counts every entity in the manager's list, the player included; the tests only compare it
    // before and after a call, so only the change matters.
    int EntityCount() { return GetEntityManager()->GetEntityList()->GetCount(); }
};
}

// Reached means the distance between the two centres is strictly under 32. For example, a left of
// 69.1 puts the player's centre at 76.6, which is 31.9 from 108.5, so the NPC is reached; a left
// of 69.0 gives exactly 32, so it is not.
TEST_F(CheckpointNPCTest, ItFacesThePlayerAndIsReachedBelow32Pixels)
{
    // The NPC's box from (100, 50): its centre is (108.5, 61.5). The
    // player's box is 15 by 22, so its centre is (left + 7.5, top + 11).
    struct Row
    {
        const char* what;
        // Top-left corner of the player's box, handed to PlaceBox.
        float left, top;
        bool reached;
        bool facingLeft;
    };
    const Row rows[] = {
        {"31.9 to the left", 69.1f, 50.5f, true, true},
        {"32 to the left", 69.0f, 50.5f, false, true},
        {"32 to the right", 133.0f, 50.5f, false, false},
        {"31.9 above, centres in line", 101.0f, 18.6f, true, false},
        {"30 away, down and to the right", 125.0f, 68.5f, true, false},
        {"far off to the left", 0.0f, 50.5f, false, true},
    };
    // Each row gets a fresh NPC, because once an NPC is reached it stays reached and would carry
    // over into later rows.
    for (const Row& row : rows)
    {
        CheckpointNPC npc;
        npc.SetBox(100, 50);
        PlaceBox(row.left, row.top);
        // Update reads the player's position and sets both the facing and the reached flag from
        // it.
        npc.Update();
        EXPECT_EQ(npc.IsReached(), row.reached) << row.what;
        EXPECT_EQ(npc.IsFacingLeft(), row.facingLeft) << row.what;
    }
}

TEST_F(CheckpointNPCTest, OnceReachedItStaysReachedAndStillTurns)
{
    CheckpointNPC npc;
    npc.SetBox(100, 50);
    // SetBox takes the top-left corner, and the box is 17 by 23 from it.
    Hitbox box = npc.GetHitbox();
    EXPECT_EQ(box.left, 100.0f);
    EXPECT_EQ(box.top, 50.0f);
    EXPECT_EQ(box.right, 117.0f);
    EXPECT_EQ(box.bottom, 73.0f);

    // The player's centre is (102.5, 61), about 6 left of the NPC's centre, so the NPC is reached
    // and faces left.
    PlaceBox(95, 50);
    npc.Update();
    ASSERT_TRUE(npc.IsReached());
    EXPECT_TRUE(npc.IsFacingLeft());
    // The player's centre is now 89 to the right, well out of range: the reached flag holds while
    // the facing follows the player.
    PlaceBox(190, 50);
    npc.Update();
    EXPECT_TRUE(npc.IsReached());
    EXPECT_FALSE(npc.IsFacingLeft());

    // Made happy by the script event: reached with the player far away.
    CheckpointNPC happy;
    happy.SetBox(0, 0);
    // SetHappy marks the NPC reached with no Update, so the player's position plays no part.
    happy.SetHappy();
    EXPECT_TRUE(happy.IsReached());

    // Checkpoint values below 0 are kept as 0.
    const float values[][2] = {{-5, 0}, {0, 0}, {2.5f, 2.5f}};
    // Pairs of the value set and the value expected back: only the lower bound is clamped, and a
    // fraction passes unchanged.
    for (const auto& value : values)
    {
        happy.SetCheckpoint(value[0]);
        EXPECT_EQ(happy.GetCheckpoint(), value[1]) << value[0];
    }
}

TEST_F(CheckpointNPCTest, SpawnSavesTheActiveObjectAndLeavesTheNewNPCActive)
{
    ASSERT_TRUE(Run("DL_AddPath('Root/Looks/All/All/Before')\n"
                    "Anim_Create('Root/Looks/All/All/Before') DL_PopActiveEntity()\n"
                    "VM_SetVar('Root/Looks/All/All/Var', 'N', 1)\n"));
    DataLibrary* library = GetDataLibrary();
    PlayerTarrow* player = Player();
    // The player is made active and the stack depth recorded, so the test can show that NPC_Spawn
    // pushes one level rather than replacing the active object.
    library->SetActiveObjectPointer(player);
    int depth = library->GetActiveStackDepth();
    int count = EntityCount();

    // The checkpoint of -5 is clamped to 0, and the after look names a script variable rather than
    // an animation.
    ASSERT_TRUE(Run("NPC_Spawn('Hedda', 100, 50, -5, 'Root/Looks/All/All/Before', 'Root/Looks/All/All/Var')\n"
                    "NPC_SetProperty('dialogue', 'Talk.lua')\n"));
    CheckpointNPC* npc = dynamic_cast<CheckpointNPC*>(GetEntityManager()->GetEntity("Hedda"));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(EntityCount(), count + 1);
    EXPECT_STREQ(npc->GetName(), "Hedda");
    EXPECT_EQ(npc->GetHitbox().left, 100.0f);
    EXPECT_EQ(npc->GetHitbox().bottom, 73.0f);
    EXPECT_EQ(npc->GetCheckpoint(), 0.0f);
    EXPECT_EQ(npc->GetBeforeAnimation(), library->GetEntry("Root/Looks/All/All/Before"));
    // A script variable is no look.
    EXPECT_EQ(npc->GetAfterAnimation(), nullptr);
    EXPECT_STREQ(npc->GetDialogue(), "Talk.lua");
    EXPECT_EQ(library->GetActiveObject(), npc);
    EXPECT_EQ(library->GetActiveStackDepth(), depth + 1);
    // Popping once brings the player back, which proves the spawn saved it on the stack.
    ASSERT_TRUE(Run("DL_PopActiveEntity()"));
    EXPECT_EQ(library->GetActiveObject(), player);

    // A wrong count and a name that is not text save the active object all
    // the same and leave nothing active; the script's pop restores it.
    struct Row
    {
        const char* call;
        const char* message;
    };
    // Three or seven arguments fail with the message; a table or nil name fails with no message.
    // In every row the old active object is still pushed and nothing is left active.
    const Row rows[] = {
        {"NPC_Spawn('Hedda', 100, 50)", "NPC_Spawn: Failed, invalid argument list\n"},
        {"NPC_Spawn('Hedda', 100, 50, 1, 'a', 'b', 'c')", "NPC_Spawn: Failed, invalid argument list\n"},
        {"NPC_Spawn({}, 100, 50, 1, 'a', 'b')", ""},
        {"NPC_Spawn(nil, 100, 50, 1, 'a', 'b')", ""},
    };
    for (const Row& row : rows)
    {
        library->SetActiveObjectPointer(player);
        StderrCapture err;
        ASSERT_TRUE(Run(row.call)) << row.call;
        // Only the expected prefix is compared, so an empty message accepts any output.
        EXPECT_EQ(err.Text().substr(0, std::string(row.message).size()), row.message) << row.call;
        EXPECT_EQ(library->GetActiveObject(), nullptr) << row.call;
        EXPECT_EQ(EntityCount(), count + 1) << row.call;
        // With nothing active this NPC_SetProperty must not reach the NPC spawned earlier, which
        // the check after the loop confirms. The pop then restores the player saved by the failed
        // spawn.
        ASSERT_TRUE(Run("NPC_SetProperty('Dialogue', 'Other.lua') DL_PopActiveEntity()"));
        EXPECT_EQ(library->GetActiveObject(), player) << row.call;
    }
    EXPECT_STREQ(npc->GetDialogue(), "Talk.lua");
}

// The property name matches in any case and needs exactly one value. A nil value clears the
// dialogue, and an active object that is not a CheckpointNPC, or no object at all, is refused.
TEST_F(CheckpointNPCTest, SetPropertyTakesTheDialogueInAnyCaseOnANPCOnly)
{
    DataLibrary* library = GetDataLibrary();
    // The manager owns the NPC through DeleteRootObject.
    CheckpointNPC* npc = new CheckpointNPC();
    GetEntityManager()->AddEntity("Hedda", npc, DeleteRootObject);
    struct Row
    {
        void* active;
        const char* call;
        const char* message;
        const char* dialogue;
    };
    // The rows run in order: the first sets A.lua, and each failing row after it must leave A.lua
    // in place.
    const Row rows[] = {
        {npc, "NPC_SetProperty('DIALOGUE', 'A.lua')", "", "A.lua"},
        {npc, "NPC_SetProperty('Dialogue', 'B.lua', 'extra')",
         "NPC_SetProperty: Failed, cannot resolve Dialogue with 3 args.\n", "A.lua"},
        {npc, "NPC_SetProperty('Dialogue')", "NPC_SetProperty: Failed, cannot resolve Dialogue with 1 args.\n",
         "A.lua"},
        {npc, "NPC_SetProperty('Speech', 'B.lua')", "NPC_SetProperty: Failed, cannot resolve Speech with 2 args.\n",
         "A.lua"},
        {npc, "NPC_SetProperty()", "NPC_SetProperty: Failed, invalid argument list\n", "A.lua"},
        {Player(), "NPC_SetProperty('Dialogue', 'B.lua')",
         "NPC_SetProperty: Failed, rActiveObject was wrong type, or NULL.\n", "A.lua"},
        {nullptr, "NPC_SetProperty('Dialogue', 'B.lua')",
         "NPC_SetProperty: Failed, rActiveObject was wrong type, or NULL.\n", "A.lua"},
        {npc, "NPC_SetProperty('Dialogue', nil)", "", nullptr},
    };
    for (const Row& row : rows)
    {
        library->SetActiveObjectPointer(row.active);
        StderrCapture err;
        ASSERT_TRUE(Run(row.call)) << row.call;
        // Unlike the spawn test, the whole error text must match exactly.
        EXPECT_EQ(err.Text(), row.message) << row.call;
        if (row.dialogue) EXPECT_STREQ(npc->GetDialogue(), row.dialogue) << row.call;
        else EXPECT_EQ(npc->GetDialogue(), nullptr) << row.call;
    }
}

TEST_F(CheckpointNPCTest, TalkingRunsTheScriptWithTheNPCActiveThenRestoresTheObjectBefore)
{
    TempDir dir;
    dir.Enter();
    // The script records the active object's type, counts its runs, and gives the NPC a new
    // dialogue, so each effect of talking can be checked.
    dir.Write("Talk.lua", "speaker = DL_GetActiveObjectType()\n"
                          "depth = (depth or 0) + 1\n"
                          "NPC_SetProperty('Dialogue', 'Later.lua')\n");
    // The NPC's box spans 60 to 77 across, centre (68.5, 68.5). The player placed at (50, 58) has
    // its centre at (57.5, 69), only 11 away, so the NPC is in reach.
    ASSERT_TRUE(Run("NPC_Spawn('Hedda', 60, 57, 0, 'NULL', 'NULL')\n"
                    "NPC_SetProperty('Dialogue', 'Talk.lua')\n"
                    "DL_PopActiveEntity()\n"));
    DataLibrary* library = GetDataLibrary();
    // A probe different from the player is made active, so restoring it cannot be mistaken for a
    // default.
    ProbeEntity* before = AddProbe("Before");
    library->SetActiveObjectPointer(before);
    int depth = library->GetActiveStackDepth();
    PlaceBox(50, 58);

    // A jump press while near the NPC starts the talk; a count of 1 shows the script ran once in
    // that tick.
    Tick(JumpPress());
    EXPECT_EQ(Number("depth"), 1);
    EXPECT_EQ(Number("speaker"), CheckpointNPC::kTypeCode);
    EXPECT_EQ(library->GetActiveObject(), before);
    EXPECT_EQ(library->GetActiveStackDepth(), depth);
    EXPECT_GE(Player()->vy, 0.0f) << "talking, not jumping";
    // The script gave the NPC its next dialogue.
    CheckpointNPC* npc = dynamic_cast<CheckpointNPC*>(GetEntityManager()->GetEntity("Hedda"));
    ASSERT_NE(npc, nullptr);
    EXPECT_STREQ(npc->GetDialogue(), "Later.lua");
}

namespace
{
// Looks of 8 by 4 frames (left half one colour, right half another) stored
// in a DataLibrary as a script would store them; the player in an entity
// manager to face. The NPC's box at (100, 100) puts its picture at (86, 85).
class CheckpointNPCDrawTest : public DrawTest
{
protected:
    // Draw tests get a fresh library and manager in the engine record; when DrawTest skipped or
    // failed, none are made.
    void SetUp() override
    {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        EngineRecord* e = GetEngineRecord();
        e->dataLibrary = new DataLibrary();
        e->entityManager = new EntityManager();
    }
    void TearDown() override
    {
        EngineRecord* e = GetEngineRecord();
        delete e->entityManager;
        e->entityManager = nullptr;
        delete e->dataLibrary;
        e->dataLibrary = nullptr;
        // The textures are freed only after the library, whose animations hold pointers to them.
        textures.clear();
        DrawTest::TearDown();
    }

    // Each frame is 8 by 4: columns 0 to 3 take the left colour and 4 to 7 the right. The fixture
    // keeps ownership of the texture.
    Texture* MakeFrame(Rgba left, Rgba right)
    {
        std::vector<Rgba> pixels(32);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 8; x++) pixels[y * 8 + x] = x < 4 ? left : right;
        textures.push_back(std::make_unique<Texture>());
        textures.back()->InitWithPixels(pixels.data(), 8, 4);
        return textures.back().get();
    }

    // Frame 0 halves a and b; frame 1 all grey.
    void StoreLook(const char* path, Rgba a, Rgba b)
    {
        VeskoAnimation* look = new VeskoAnimation();
        look->SetFrameCount(2);
        look->SetFrame(0, MakeFrame(a, b));
        // Frame 1 is all grey, so any grey pixel in a test would mean a frame other than 0 was
        // drawn.
        look->SetFrame(1, MakeFrame(kGrey, kGrey));
        GetDataLibrary()->AddPath(path);
        GetDataLibrary()->AddEntry(path, look, DeleteVeskoAnimation);
    }

    // Colours of the picture's two halves, or black for none drawn.
    void ExpectDrawn(CheckpointNPC* npc, Rgba left, Rgba right, const char* what)
    {
        // The buffer is cleared to black first. The two corners of each 4-by-4 half are sampled,
        // then three pixels just left of, right of and below the picture must stay black.
        glClear(GL_COLOR_BUFFER_BIT);
        npc->Render();
        EXPECT_TRUE(PixelIs(86, 85, left.r, left.g, left.b)) << what;
        EXPECT_TRUE(PixelIs(89, 88, left.r, left.g, left.b)) << what;
        EXPECT_TRUE(PixelIs(90, 85, right.r, right.g, right.b)) << what;
        EXPECT_TRUE(PixelIs(93, 88, right.r, right.g, right.b)) << what;
        EXPECT_TRUE(PixelIs(85, 86, 0, 0, 0)) << what;
        EXPECT_TRUE(PixelIs(94, 86, 0, 0, 0)) << what;
        EXPECT_TRUE(PixelIs(90, 89, 0, 0, 0)) << what;
    }

    // Only the x position matters, since it decides which way the NPC faces.
    void PlayerAt(float left)
    {
        GetPlayer()->SetPositionAutoCenter(left, 0, 0);
    }

    static constexpr Rgba kRed = {255, 0, 0, 255};
    static constexpr Rgba kBlue = {0, 0, 255, 255};
    static constexpr Rgba kGreen = {0, 255, 0, 255};
    static constexpr Rgba kWhite = {255, 255, 255, 255};
    static constexpr Rgba kGrey = {128, 128, 128, 255};
    static constexpr Rgba kBlack = {0, 0, 0, 255};
    std::vector<std::unique_ptr<Texture>> textures;
};
}

// Facing right draws the look as stored; facing left swaps its halves. SetHappy switches to the
// after look at once and keeps the facing from the last Update.
TEST_F(CheckpointNPCDrawTest, FrameZeroOfEitherLookMirroredTowardsThePlayer)
{
    StoreLook("Root/Looks/All/All/Before", kRed, kBlue);
    StoreLook("Root/Looks/All/All/After", kGreen, kWhite);
    CheckpointNPC npc;
    npc.SetBox(100, 100);
    npc.SetAnimations("Root/Looks/All/All/Before", "Root/Looks/All/All/After");

    PlayerAt(300);
    npc.Update();
    ExpectDrawn(&npc, kRed, kBlue, "before, facing right");
    PlayerAt(10);
    npc.Update();
    ExpectDrawn(&npc, kBlue, kRed, "before, facing left");
    npc.SetHappy();
    ExpectDrawn(&npc, kWhite, kGreen, "after, facing left");
    PlayerAt(300);
    npc.Update();
    ExpectDrawn(&npc, kGreen, kWhite, "after, facing right");

    // A look a script destroys is forgotten: nothing is drawn.
    GetDataLibrary()->Purge("Root/Looks/All/All/After");
    EXPECT_EQ(npc.GetAfterAnimation(), nullptr);
    ExpectDrawn(&npc, kBlack, kBlack, "after, destroyed");
}

// An unknown path draws nothing while the other look still works, and an entry that is a texture
// rather than an animation is not taken as a look. Any error text is captured and left unchecked.
TEST_F(CheckpointNPCDrawTest, AMissingLookDrawsNothingAndOnlyAnAnimationIsALook)
{
    StoreLook("Root/Looks/All/All/After", kGreen, kWhite);
    DataLibrary* library = GetDataLibrary();
    library->AddPath("Root/Looks/All/All/Picture");
    Texture* picture = new Texture();
    library->AddEntry("Root/Looks/All/All/Picture", picture, DeleteTexture);

    StderrCapture err;
    CheckpointNPC npc;
    npc.SetBox(100, 100);
    npc.SetAnimations("Root/Looks/All/All/Missing", "Root/Looks/All/All/After");
    PlayerAt(300);
    npc.Update();
    ExpectDrawn(&npc, kBlack, kBlack, "before, missing");
    npc.SetHappy();
    ExpectDrawn(&npc, kGreen, kWhite, "after");

    CheckpointNPC other;
    // A null after path gives a null look.
    other.SetAnimations("Root/Looks/All/All/Picture", nullptr);
    EXPECT_EQ(other.GetBeforeAnimation(), nullptr);
    EXPECT_EQ(other.GetAfterAnimation(), nullptr);
}
