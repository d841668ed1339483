// Background packs as map scripts make and set them up, their crossfade
// rotation, and what happens to packs and images that are destroyed while
// something still points at them.
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/Texture.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "world/MapBGModule.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
const char* const kSky = "Root/Images/BG/All/Sky";
const char* const kHill = "Root/Images/BG/All/Hill";

class MapBGModuleTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        library = GetDataLibrary();
        module = GetMapManager()->GetBackgroundModule();
        sky = Store(kSky, 64, 32);
        hill = Store(kHill, 16, 16);
    }

    // A texture of the given size (no GL texture behind it) stored at the
    // path, which the library then owns.
    Texture* Store(const char* path, int w, int h)
    {
        library->AddPath(path);
        Texture* texture = new Texture();
        texture->SetSize(w, h);
        texture->SetFullSize(w, h);
        library->AddEntry(path, texture, DeleteTexture);
        return texture;
    }

    BGPack* Pack(const char* name) const { return static_cast<BGPack*>(module->GetPacks()->Find(name)); }

    DataLibrary* library = nullptr;
    MapBGModule* module = nullptr;
    Texture* sky = nullptr;
    Texture* hill = nullptr;
};
}

TEST_F(MapBGModuleTest, CreatePackSavesTheActiveObjectFirstAndMakesThePackActive)
{
    int dummy = 0;
    library->SetActiveObjectPointer(&dummy);
    int depth = library->GetActiveStackDepth();
    StderrCapture err;
    ASSERT_TRUE(Run("MapBGM_CreatePack('Sky')"));
    // The pack starts without a picture, and that is no error to report.
    EXPECT_EQ(err.Text(), "");
    BGPack* pack = Pack("Sky");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(library->GetActiveObject(), pack);
    EXPECT_EQ(library->GetActiveStackDepth(), depth + 1);
    EXPECT_EQ(pack->active, 1);
    EXPECT_EQ(pack->image, nullptr);
    EXPECT_EQ(pack->repeatX, 1.0f);
    EXPECT_EQ(pack->repeatY, 1.0f);
    EXPECT_EQ(pack->crossfadePeriod, 1);
    ASSERT_TRUE(Run("DL_PopActiveEntity()"));
    EXPECT_EQ(library->GetActiveObject(), &dummy);

    // A wrong count still saves the active object, and leaves none active.
    ASSERT_TRUE(Run("MapBGM_CreatePack('A', 'B')"));
    EXPECT_EQ(library->GetActiveStackDepth(), depth + 1);
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    EXPECT_EQ(module->GetPacks()->GetCount(), 1);
}

TEST_F(MapBGModuleTest, PropertiesSetTheActivePack)
{
    ASSERT_TRUE(Run("VM_SetVar('Root/Images/BG/All/Var', 'N', 1)"));
    Texture borrowed;
    borrowed.SetSize(8, 8);
    library->AddEntryUnowned("Root/Images/BG/All/Borrowed", &borrowed);

    struct Row
    {
        std::string setup;  // run first, after the pack is made
        std::string code;
        std::function<bool(const BGPack*)> holds;
    };
    auto untouched = [](const BGPack* p) {
        return p->active == 1 && p->depth == 0.0f && !p->image && p->x1 == 0.0f && p->x2 == 0.0f &&
               p->repeatX == 1.0f && !p->crossfade && p->crossfadeImageCount == 0;
    };
    const std::string image = std::string("MapBGM_SetPackProperty('Image', '") + kSky + "') ";
    const Row rows[] = {
        {"", "MapBGM_SetPackProperty('Dimensions', 1, 2, 3, 4)",
         [](const BGPack* p) { return p->x1 == 1.0f && p->y1 == 2.0f && p->x2 == 3.0f && p->y2 == 4.0f; }},
        {"", "MapBGM_SetPackProperty('Depth', -0.5)", [](const BGPack* p) { return p->depth == -0.5f; }},
        {"", image, [this](const BGPack* p) { return p->image == sky; }},
        // Only a texture the library owns counts as an image.
        {image, "MapBGM_SetPackProperty('Image', 'Root/Images/BG/All/Var')",
         [](const BGPack* p) { return !p->image; }},
        {"", "MapBGM_SetPackProperty('Image', 'Root/Images/BG/All/Borrowed')",
         [](const BGPack* p) { return !p->image; }},
        {"", "MapBGM_SetPackProperty('Image', 'Root/Images/BG/All/Missing')",
         [](const BGPack* p) { return !p->image; }},
        {"", "MapBGM_SetPackProperty('Appearances', 2, 3)", [](const BGPack* p) { return p->repeatX == 1.0f; }},
        {image, "MapBGM_SetPackProperty('Appearances', 2, 3)",
         [](const BGPack* p) { return p->repeatX == 2.0f && p->repeatY == 3.0f; }},
        {image, "MapBGM_SetPackProperty('Appearances', 2, 0)",
         [](const BGPack* p) { return p->repeatX == 1.0f && p->repeatY == 1.0f; }},
        {"", "MapBGM_SetPackProperty('ForceScroll', true, false)",
         [](const BGPack* p) { return p->forceScrollX == 1 && p->forceScrollY == 0; }},
        {"", "MapBGM_SetPackProperty('Crossfade', 60, 7)",
         [](const BGPack* p) { return p->crossfade && p->crossfadePeriod == 60 && p->crossfadeValue == 7; }},
        {"", "MapBGM_SetPackProperty('Crossfade', 0, 1)",
         [](const BGPack* p) { return p->crossfade && p->crossfadePeriod == 1 && p->crossfadeCounter == 0; }},
        {"", "MapBGM_SetPackProperty('Crossfade Images', 2)",
         [](const BGPack* p) { return p->crossfadeImageCount == 2 && !p->crossfadeImages[0] && !p->crossfadeImages[1]; }},
        {"MapBGM_SetPackProperty('Crossfade Images', 2)", "MapBGM_SetPackProperty('Crossfade Images', -1)",
         [](const BGPack* p) { return p->crossfadeImageCount == 0 && !p->crossfadeImages; }},
        {"MapBGM_SetPackProperty('Crossfade Images', 2)",
         std::string("MapBGM_SetPackProperty('Crossfade Slot', 1, '") + kHill + "')",
         [this](const BGPack* p) { return !p->crossfadeImages[0] && p->crossfadeImages[1] == hill; }},
        // Slots outside the table, names in another case and wrong counts
        // change nothing and print nothing.
        {"MapBGM_SetPackProperty('Crossfade Images', 2)",
         std::string("MapBGM_SetPackProperty('Crossfade Slot', 2, '") + kHill + "') " +
             "MapBGM_SetPackProperty('Crossfade Slot', -1, '" + kHill + "')",
         [](const BGPack* p) { return !p->crossfadeImages[0] && !p->crossfadeImages[1]; }},
        {"", "MapBGM_SetPackProperty('depth', 3) MapBGM_SetPackProperty('Depth', 3, 4) "
             "MapBGM_SetPackProperty('Dimensions', 1, 2, 3) MapBGM_SetPackProperty('Nothing')",
         untouched},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.code);
        ASSERT_TRUE(Run("MapBGM_CreatePack('P') " + row.setup));
        BGPack* pack = static_cast<BGPack*>(library->GetActiveObject());
        ASSERT_TRUE(module->HoldsPack(pack));
        StderrCapture err;
        ASSERT_TRUE(Run(row.code));
        // Only the library's own lookup failure prints.
        if (row.code.find("Missing") == std::string::npos)
        {
            EXPECT_EQ(err.Text(), "");
        }
        EXPECT_TRUE(row.holds(pack));
        ASSERT_TRUE(Run("DL_PopActiveEntity()"));
    }

    // "Activate" switches a pack on only while it has an image; "activate"
    // is not a property.
    ASSERT_TRUE(Run("MapBGM_CreatePack('Dark')"));
    BGPack* pack = Pack("Dark");
    struct ActivateRow
    {
        const char* code;
        Texture* image;
        unsigned char active;
    };
    const ActivateRow activations[] = {
        {"MapBGM_SetPackProperty('Activate')", sky, 1},
        {"MapBGM_SetPackProperty('Activate')", nullptr, 0},
        {"MapBGM_SetPackProperty('activate')", sky, 0},
    };
    for (const ActivateRow& row : activations)
    {
        pack->active = 0;
        pack->image = row.image;
        ASSERT_TRUE(Run(row.code));
        EXPECT_EQ(pack->active, row.active) << row.code;
    }
}

TEST_F(MapBGModuleTest, TheCrossfadeRotatesItsSlotsThroughThePack)
{
    BGPack* pack = CreateBGPack(0, nullptr, 0, 0, 0, 0);
    module->AddPack("P", pack);
    BGPack* still = CreateBGPack(0, nullptr, 0, 0, 0, 0);
    still->image = sky;
    module->AddPack("Still", still);
    pack->image = sky;
    pack->crossfade = 1;
    pack->crossfadePeriod = 2;
    SetPackCrossfadeSlots(pack, 2);
    pack->crossfadeImages[0] = hill;

    struct Step
    {
        Texture* image;
        Texture* slot0;
        Texture* slot1;
        int counter;
    };
    // Every second update slot 0 comes in and the pack's image goes last;
    // the empty slot leaves the pack without an image for a period.
    const Step steps[] = {
        {sky, hill, nullptr, 1}, {hill, nullptr, sky, 0}, {hill, nullptr, sky, 1},
        {nullptr, sky, hill, 0}, {nullptr, sky, hill, 1}, {sky, hill, nullptr, 0},
    };
    for (const Step& step : steps)
    {
        GetMapManager()->UpdateBackground();
        EXPECT_EQ(pack->image, step.image);
        EXPECT_EQ(pack->crossfadeImages[0], step.slot0);
        EXPECT_EQ(pack->crossfadeImages[1], step.slot1);
        EXPECT_EQ(pack->crossfadeCounter, step.counter);
    }
    EXPECT_EQ(still->image, sky);

    // Without slots the counter still runs and nothing rotates.
    SetPackCrossfadeSlots(pack, 0);
    GetMapManager()->UpdateBackground();
    GetMapManager()->UpdateBackground();
    EXPECT_EQ(pack->image, sky);
    EXPECT_EQ(pack->crossfadeCounter, 0);
}

TEST_F(MapBGModuleTest, AnImageAScriptDestroysIsDroppedFromEveryPack)
{
    ASSERT_TRUE(Run(std::string("MapBGM_CreatePack('A') MapBGM_SetPackProperty('Image', '") + kSky +
                    "') MapBGM_SetPackProperty('Crossfade Images', 2) MapBGM_SetPackProperty('Crossfade Slot', 0, '" +
                    kHill + "') MapBGM_SetPackProperty('Crossfade Slot', 1, '" + kSky + "')"));
    // Made without a name: not listed, but still the script's to set up.
    ASSERT_TRUE(Run(std::string("MapBGM_CreatePack(nil) MapBGM_SetPackProperty('Image', '") + kSky + "')"));
    BGPack* unnamed = static_cast<BGPack*>(library->GetActiveObject());
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->image, sky);
    EXPECT_EQ(module->GetPacks()->GetCount(), 1);

    ASSERT_TRUE(Run(std::string("DL_Purge('") + kSky + "', false)"));
    BGPack* a = Pack("A");
    EXPECT_EQ(a->image, nullptr);
    EXPECT_EQ(a->crossfadeImages[0], hill);
    EXPECT_EQ(a->crossfadeImages[1], nullptr);
    EXPECT_EQ(unnamed->image, nullptr);
}

TEST_F(MapBGModuleTest, ClearedPacksAreForgottenByTheActiveObjectAndItsStack)
{
    int dummy = 0;
    library->SetActiveObjectPointer(&dummy);
    // "A" is saved on the stack when "B" is made; "C" has no name and is
    // active when the background is cleared.
    ASSERT_TRUE(Run("MapBGM_CreatePack('A') MapBGM_CreatePack('B') MapBGM_CreatePack(nil)"));
    GetMapManager()->ClearBackground();
    EXPECT_EQ(module->GetPacks()->GetCount(), 0);
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    ASSERT_TRUE(Run("DL_PopActiveEntity()"));
    EXPECT_EQ(library->GetActiveObject(), nullptr);  // was "B"
    ASSERT_TRUE(Run("DL_PopActiveEntity()"));
    EXPECT_EQ(library->GetActiveObject(), nullptr);  // was "A"
    ASSERT_TRUE(Run("DL_PopActiveEntity()"));
    EXPECT_EQ(library->GetActiveObject(), &dummy);

}
