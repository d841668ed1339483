// The player's choice of animation frame, and its drawing read back from
// the back buffer: where the picture goes, its mirroring, the blink of the
// hurt spell, forced frames, the one-time slot check and the contact box.
#include "actors/PlayerTarrow.h"
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "graphics/DrawFixture.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "support/StderrCapture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Stand-ins for frame textures: only their addresses are compared.
Texture* FakeFrame(int slot, int index)
{
    // One byte per slot and frame gives each pair its own address. The pointers are only compared,
    // never read, so index stays 0 to 3 and slot below kPlayerAnimationSlots.
    static char frames[kPlayerAnimationSlots][4];
    return reinterpret_cast<Texture*>(&frames[slot][index]);
}

// Seven animations of four frames, two ticks a frame, in the slots.
struct FakeAnimations
{
    // Fills every slot with four distinct frames at two ticks each and installs each animation in
    // the player, so each state's frames can be told apart by address.
    explicit FakeAnimations(PlayerTarrow* player)
    {
        for (int slot = 0; slot < kPlayerAnimationSlots; slot++)
        {
            animations[slot].SetTicksPerFrame(2);
            animations[slot].SetFrameCount(4);
            for (int i = 0; i < 4; i++) animations[slot].SetFrame(i, FakeFrame(slot, i));
            player->SetAnimationSlot(slot, &animations[slot]);
        }
    }
    // The player keeps pointers into this array, so the object must outlive every frame choice
    // that uses them.
    VeskoAnimation animations[kPlayerAnimationSlots];
};

// The counters are given in the order the player tries them: a value of 0 or more marks a state
// active and -1 marks it inactive, as the rows below rely on.
void SetCounters(PlayerTarrow* player, int stand, int spare, int walk, int air, int flap, int dying)
{
    player->standCounter = stand;
    player->spareCounter = spare;
    player->walkCounter = walk;
    player->airCounter = air;
    player->flapCounter = flap;
    player->dyingCounter = dying;
}
}

TEST(PlayerFrames, TheFirstActiveCounterChoosesTheSlotAndFrame)
{
    PlayerTarrow player;
    FakeAnimations fakes(&player);
    struct Row
    {
        const char* what;
        int stand, spare, walk, air, flap, dying;
        float vy;
        bool carrying;
        int drawFlags;
        int slot, frame;  // slot -1: no frame
        float offsetX;
    };
    // In the walking rows, walk counter 5 at two ticks a frame gives frame 2 and 7 gives frame 3,
    // and carrying the Pimbrella moves standing and walking to slot 6. In the air the frame goes
    // by vy: below -1 it is frame 0, from -1 to under 1 frame 1, from 1 to under 3 frame 2, and
    // from 3 up frame 3. Only drawFlags 0 shifts the picture 3 left.
    const Row rows[] = {
        {"standing", 0, -1, -1, -1, -1, -1, 0, false, 0, 0, 0, 0},
        {"standing comes first", 9, 1, 3, 0, 0, 0, 0, false, 0, 0, 0, 0},
        {"standing with the Pimbrella: its tick 0", 9, -1, -1, -1, -1, -1, 0, true, 0, 6, 0, 0},
        {"spare", -1, 4, 2, -1, -1, -1, 0, false, 0, 1, 0, 0},
        {"walking by tick", -1, -1, 5, 0, -1, -1, 0, false, 1, 2, 2, 0},
        {"walking with the Pimbrella", -1, -1, 7, -1, -1, -1, 0, true, 0, 6, 3, 0},
        {"rising fast", -1, -1, -1, 0, 0, -1, -1.5f, false, 0, 3, 0, -3},
        {"rising at 1", -1, -1, -1, 3, -1, -1, -1.0f, false, 0, 3, 1, -3},
        {"nearly still", -1, -1, -1, 3, -1, -1, 0.99f, false, 0, 3, 1, -3},
        {"falling at 1", -1, -1, -1, 3, -1, -1, 1.0f, false, 0, 3, 2, -3},
        {"falling at 2.99", -1, -1, -1, 3, -1, -1, 2.99f, false, 0, 3, 2, -3},
        {"falling at 3", -1, -1, -1, 3, -1, -1, 3.0f, false, 0, 3, 3, -3},
        {"in the air facing left: no shift", -1, -1, -1, 3, -1, -1, 3.0f, false, 1, 3, 3, 0},
        {"in the air upside down: no shift", -1, -1, -1, 3, -1, -1, 3.0f, false, 2, 3, 3, 0},
        {"flapping", -1, -1, -1, -1, 3, -1, 0, false, 0, 4, 1, -3},
        {"flapping on", -1, -1, -1, -1, 4, -1, 0, false, 0, 4, 0, -3},
        {"dying", -1, -1, -1, -1, -1, 4, 0, false, 0, 5, 0, 0},
        {"dying on", -1, -1, -1, -1, -1, 5, 0, false, 0, 5, 1, 0},
        {"dying, the last frame stays", -1, -1, -1, -1, -1, 99, 0, false, 0, 5, 2, 0},
        {"nothing active", -1, -1, -1, -1, -1, -1, 0, false, 0, -1, 0, 0},
    };
    for (const Row& row : rows)
    {
        SetCounters(&player, row.stand, row.spare, row.walk, row.air, row.flap, row.dying);
        player.vy = row.vy;
        player.carryingPimbrella = row.carrying;
        player.drawFlags = row.drawFlags;
        // Cleared each row so that a -3 left by an air row cannot pass for the next row's shift.
        player.drawOffsetX = 0;
        // A row with slot -1 expects no frame at all.
        Texture* expected = row.slot < 0 ? nullptr : FakeFrame(row.slot, row.frame);
        EXPECT_EQ(player.SelectAnimationFrame(), expected) << row.what;
        EXPECT_EQ(player.drawOffsetX, row.offsetX) << row.what;
    }
    // 2 records that the one-time slot check ran and found every slot filled; the next test
    // reaches 1 when it finds one empty.
    EXPECT_EQ(player.animationCheck, 2);

    // A slot emptied after the check draws nothing in the states that use it.
    player.SetAnimationSlot(3, nullptr);
    // Slots 7 and -1 lie outside the seven; the lookups below must still work after these calls.
    player.SetAnimationSlot(7, &fakes.animations[0]);
    player.SetAnimationSlot(-1, &fakes.animations[0]);
    // The air state uses slot 3, now empty, so no frame comes back even though the check ran
    // earlier and passed.
    SetCounters(&player, -1, -1, -1, 0, -1, -1);
    EXPECT_EQ(player.SelectAnimationFrame(), nullptr);
    // Standing uses slot 0, still filled, so its frame 0 comes back.
    SetCounters(&player, 0, -1, -1, -1, -1, -1);
    EXPECT_EQ(player.SelectAnimationFrame(), FakeFrame(0, 0));
}

TEST(PlayerFrames, AnEmptySlotAtTheFirstChoiceHidesThePlayerForGood)
{
    PlayerTarrow player;
    FakeAnimations fakes(&player);
    // Two slots are emptied, yet the message below names only slot 4.
    player.SetAnimationSlot(4, nullptr);
    player.SetAnimationSlot(5, nullptr);
    SetCounters(&player, 0, -1, -1, -1, -1, -1);
    {
        // Scoped so that this capture ends before the second one starts.
        StderrCapture err;
        EXPECT_EQ(player.SelectAnimationFrame(), nullptr);
        EXPECT_EQ(err.Text(), "Player: Error resolving animation 4!\n");
    }
    // Refilling does not undo the failed check: the frame stays null, nothing is printed and
    // animationCheck stays 1.
    player.SetAnimationSlot(4, &fakes.animations[4]);
    player.SetAnimationSlot(5, &fakes.animations[5]);
    StderrCapture err;
    EXPECT_EQ(player.SelectAnimationFrame(), nullptr);
    EXPECT_EQ(err.Text(), "");
    EXPECT_EQ(player.animationCheck, 1);
}

namespace
{
// Frames of solid colours (left half and right half may differ) drawn into
// the 800 by 600 test projection. The player's box at (100.5, 100.5) puts
// the contact box's lines through pixel centres and an 8 by 4 picture at
// (88.5, 95.5): the pixels read lie wholly inside or outside it.
class PlayerDrawTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // Stops early when the base fixture skipped or failed; player then stays null.
        if (IsSkipped() || HasFatalFailure()) return;
        player = std::make_unique<PlayerTarrow>();
        player->SetPositionAutoCenter(100.5f, 100.5f, 0);
        // Every slot gets one of the fixture's animations, which have no frames until a test adds
        // some, so the slot check finds none empty.
        for (int slot = 0; slot < kPlayerAnimationSlots; slot++) player->SetAnimationSlot(slot, &animations[slot]);
        SetCounters(player.get(), 0, -1, -1, -1, -1, -1);
    }
    void TearDown() override
    {
        // The player goes first, since its slots point at animations whose frames are these
        // textures.
        player.reset();
        textures.clear();
        DrawTest::TearDown();
    }

    // An 8 by 4 frame, left half one colour and right half another.
    Texture* MakeFrame(Rgba left, Rgba right)
    {
        // Row-major 8 by 4: pixel (x, y) sits at y * 8 + x, with columns 0 to 3 taking left and 4
        // to 7 taking right.
        std::vector<Rgba> pixels(32);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 8; x++) pixels[y * 8 + x] = x < 4 ? left : right;
        textures.push_back(std::make_unique<Texture>());
        textures.back()->InitWithPixels(pixels.data(), 8, 4);
        // The vector owns the texture, so the returned pointer holds until TearDown clears it.
        return textures.back().get();
    }

    void Clear()
    {
        // Untouched pixels then read as black in the checks below.
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // What a script defines; the options keep a pointer to it.
    void ShowHitboxes()
    {
        showHitboxes = true;
        GetOptionsManager()->Define("ShowHitboxes", &showHitboxes, TV_BOOL);
    }

    // Its address goes to the options manager, so it lives in the fixture for the whole test.
    bool showHitboxes = false;
    std::unique_ptr<PlayerTarrow> player;
    VeskoAnimation animations[kPlayerAnimationSlots];
    std::vector<std::unique_ptr<Texture>> textures;
};

const Rgba kRed = {255, 0, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kWhite = {255, 255, 255, 255};
}

TEST_F(PlayerDrawTest, ThePictureSitsAtTheBoxMirroredByFacingAndShiftedInTheAir)
{
    Texture* frame = MakeFrame(kRed, kBlue);
    // Every slot shows the same frame, so whichever slot the counters pick draws it.
    for (VeskoAnimation& animation : animations)
    {
        animation.SetFrameCount(4);
        for (int i = 0; i < 4; i++) animation.SetFrame(i, frame);
    }
    struct Row
    {
        const char* what;
        bool air;
        int drawFlags;
        int left;  // the picture's first whole column
        bool mirrored;
    };
    // The picture's left edge at 88.5 makes 89 its first whole column; the air shift of -3 moves
    // the edge to 85.5 and the column to 86. Rows 96 to 98 lie within 95.5 to 99.5, while row 100
    // and the columns left - 2 and left + 8 lie outside.
    const Row rows[] = {
        {"standing, facing right", false, 0, 89, false},
        {"standing, facing left", false, 1, 89, true},
        {"in the air, facing right: 3 further left", true, 0, 86, false},
        {"in the air, facing left", true, 1, 89, true},
    };
    for (const Row& row : rows)
    {
        Clear();
        SetCounters(player.get(), row.air ? -1 : 0, -1, -1, row.air ? 0 : -1, -1, -1);
        player->drawFlags = row.drawFlags;
        player->Render();
        // Mirroring swaps the halves, so blue comes first when facing left.
        Rgba first = row.mirrored ? kBlue : kRed, second = row.mirrored ? kRed : kBlue;
        EXPECT_TRUE(PixelIs(row.left - 2, 97, 0, 0, 0)) << row.what;
        EXPECT_TRUE(PixelIs(row.left, 96, first.r, first.g, first.b)) << row.what;
        EXPECT_TRUE(PixelIs(row.left + 2, 98, first.r, first.g, first.b)) << row.what;
        EXPECT_TRUE(PixelIs(row.left + 4, 96, second.r, second.g, second.b)) << row.what;
        EXPECT_TRUE(PixelIs(row.left + 6, 98, second.r, second.g, second.b)) << row.what;
        EXPECT_TRUE(PixelIs(row.left + 8, 97, 0, 0, 0)) << row.what;
        EXPECT_TRUE(PixelIs(row.left + 2, 100, 0, 0, 0)) << row.what;
        // The offset lives for one draw.
        EXPECT_EQ(player->drawOffsetX, 0.0f) << row.what;
    }
}

TEST_F(PlayerDrawTest, TheHurtSpellBlinksThreeTicksOffThreeOn)
{
    Texture* frame = MakeFrame(kWhite, kWhite);
    for (VeskoAnimation& animation : animations)
    {
        animation.SetFrameCount(1);
        animation.SetFrame(0, frame);
    }
    // With hitboxes shown, the free left edge is drawn red, so its red channel tells whether it
    // blinked along with the white picture.
    ShowHitboxes();
    player->hurt = true;
    // Fourteen values cover two full six-tick cycles and two more: 0 to 2 hidden, 3 to 5 shown,
    // and so on.
    for (int timer = 0; timer < 14; timer++)
    {
        Clear();
        player->hurtTimer = timer;
        player->Render();
        bool shown = timer % 6 >= 3;
        // The picture and the contact box (its left edge) alike.
        EXPECT_EQ(PixelAt(90, 97).r, shown ? 255 : 0) << timer;
        EXPECT_EQ(PixelAt(100, 111).r, shown ? 255 : 0) << timer;
    }
    player->hurt = false;
    Clear();
    // Timer 0 would hide the picture while hurt; with hurt off it shows.
    player->hurtTimer = 0;
    player->Render();
    EXPECT_EQ(PixelAt(90, 97).r, 255);
}

TEST_F(PlayerDrawTest, AForcedSlotStepsAFrameEveryEightCalls)
{
    const Rgba colours[] = {kRed, kGreen, kBlue};
    // Only slot 2 gets frames; the other slots keep the fixture's frameless animations.
    animations[2].SetFrameCount(3);
    for (int i = 0; i < 3; i++) animations[2].SetFrame(i, MakeFrame(colours[i], colours[i]));
    struct Row
    {
        int slot;
        int calls;  // SetForcedAnimation calls so far
        int frame;  // -1: nothing drawn
    };
    // (calls / 8) mod 3; slots outside 0 to 6, below as above, and
    // animations without frames draw nothing. The check of the slots never
    // runs, so the empty ones do not matter.
    const Row rows[] = {{2, 1, 0},  {2, 7, 0},   {2, 8, 1},   {2, 16, 2}, {2, 24, 0}, {2, 47, 2},
                        {7, 48, -1}, {-2, 49, -1}, {0, 50, -1}, {-1, 51, -1}};
    // Calls carry over from row to row, so each row adds only the calls up to its own count.
    int calls = 0;
    for (const Row& row : rows)
    {
        while (calls < row.calls)
        {
            player->SetForcedAnimation(row.slot);
            calls++;
        }
        // The counter counts every call whatever the slot, so changing slots, or passing -1, never
        // restarts it.
        EXPECT_EQ(player->forcedFrameCounter, row.calls);
        Clear();
        StderrCapture err;
        player->Render();
        // That draw is not checked, yet the call was counted above.
        if (row.slot == -1) continue;  // back to the player's own choice
        EXPECT_EQ(err.Text(), "") << row.calls;
        // When no frame is drawn, the cleared black remains.
        Rgba expected = row.frame < 0 ? Rgba{0, 0, 0, 255} : colours[row.frame];
        EXPECT_TRUE(PixelIs(90, 97, expected.r, expected.g, expected.b)) << row.slot << ", " << row.calls;
    }
    // The -1 row cleared the forced slot, and its render ran the slot check, which passed because
    // every slot holds an animation.
    EXPECT_EQ(player->forcedSlot, -1);
    EXPECT_EQ(player->animationCheck, 2);
}

TEST_F(PlayerDrawTest, TheContactBoxIsGreenWhereBlockedAndRedWhereFree)
{
    // No picture: a forced slot past 6 draws none.
    player->SetForcedAnimation(7);
    player->Render();
    EXPECT_TRUE(PixelIs(100, 111, 0, 0, 0)) << "no such option";

    ShowHitboxes();
    struct Row
    {
        bool left, up, right, down;
    };
    // Each edge is blocked in one row and free in the other, so each is seen in both colours.
    const Row rows[] = {{false, true, false, false}, {true, false, true, true}};
    for (const Row& row : rows)
    {
        Clear();
        player->blockedLeft = row.left;
        player->blockedUp = row.up;
        player->blockedRight = row.right;
        player->blockedDown = row.down;
        player->Render();
        auto colour = [](bool blocked) { return blocked ? kGreen : kRed; };
        struct Edge
        {
            int x, y;
            bool blocked;
        } edges[] = {{107, 100, row.up}, {115, 111, row.right}, {107, 122, row.down}, {100, 111, row.left}};
        for (const Edge& edge : edges)
        {
            Rgba c = colour(edge.blocked);
            EXPECT_TRUE(PixelIs(edge.x, edge.y, c.r, c.g, c.b)) << edge.x << ", " << edge.y;
        }
        // The centre stays black, because the box is an outline and no picture is drawn.
        EXPECT_TRUE(PixelIs(107, 111, 0, 0, 0));
        // Texturing is on again and the colour back to white.
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLfloat current[4];
        glGetFloatv(GL_CURRENT_COLOR, current);
        // A red line leaves red at 1 and green at 0, and a green line the reverse, so both
        // channels at 1 show the colour was reset rather than left at either.
        EXPECT_EQ(current[1], 1.0f);
        EXPECT_EQ(current[0], 1.0f);
    }
}
