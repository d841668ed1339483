// Map loading, map scripts and the clean-up script, in the whole game booted
// in a temporary game folder with maps made by vlfmake.
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/LoadInterrupt.h"
#include "graphics/Viewport.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "support/GameFixture.h"
#include "support/LumpFixtures.h"
#include "world/Camera.h"
#include "world/EntityManager.h"
#include "world/LineartChunk.h"
#include "world/LineartLevel.h"
#include "world/MapManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Error-log lines as NewErrorLines hands them back. Tests compare them whole with EXPECT_EQ, so
// both order and count matter.
typedef std::vector<std::string> Lines;

// The map "Forest1", 320 by 192 pixels in chunks of 64: a green back layer;
// a front layer red in x 100 to 139, y 20 to 59 and clear elsewhere; solid
// from row 150 down and in the block x 200 to 209, y 20 to 29.
const FixturePixel kGreen = {0, 160, 0, 255};
const FixturePixel kRed = {255, 0, 0, 255};
// The square's colour. Neither layer of the forest holds blue, so a blue probe can only come from
// SquareEntity.
const FixturePixel kBlue = {0, 0, 255, 255};

// The clip picture and the tests' expectations share this rule. The ground from row 150 is where
// the player lands (box bottom 150). The ten-pixel block at x 200 to 209, y 20 to 29 gives the
// solid pixel probed at (205, 25), set against the free one at (215, 25).
bool ForestSolid(int x, int y)
{
    return y >= 150 || (x >= 200 && x < 210 && y >= 20 && y < 30);
}

// Draws a blue square between the level's layers, at the player's depth.
class SquareEntity : public RootEntity
{
public:
    // Moves to z -0.5 only for this quad and moves back afterwards, so the entity ends up between
    // the level's layers by depth alone. Texturing and colour are restored on the way out, so the
    // layers drawn later are neither untextured nor tinted blue.
    void Render() override
    {
        glTranslatef(0.0f, 0.0f, -0.5f);
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        // The square spans x 120 to 160 and y 40 to 80. It overlaps the front layer's red block in
        // x 120 to 139, y 40 to 59, where the front layer must stay on top. At (150, 70) only the
        // green back layer lies under it.
        glVertex2f(120, 40);
        glVertex2f(160, 40);
        glVertex2f(160, 80);
        glVertex2f(120, 80);
        glEnd();
        // Reset to white, because a colour left at blue would modulate every textured quad drawn
        // after this one.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        // Undoes the earlier translate, so the modelview matrix is handed back as it was received.
        glTranslatef(0.0f, 0.0f, 0.5f);
    }
};

class MapLoadTest : public GameFixture
{
protected:
    // Writes the back, front and clip pictures into the working folder. It then packs them into
    // Data/Maps/<name>.vlf with 64-pixel chunks, which is 5 by 3 chunks for 320 by 192.
    void MakeForest(const std::string& name = "Forest1")
    {
        ASSERT_TRUE(WritePicture("back.png", 320, 192, [](int, int) { return kGreen; }));
        ASSERT_TRUE(WritePicture("front.png", 320, 192, [](int x, int y) {
            return x >= 100 && x < 140 && y >= 20 && y < 60 ? kRed : FixturePixel{0, 0, 0, 0};
        }));
        ASSERT_TRUE(WritePicture("clip.png", 320, 192, [](int x, int y) {
            return ForestSolid(x, y) ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
        }));
        Write("Data/Maps/" + name + ".vlf", "");  // the folder
        ASSERT_TRUE(MakeLumpFile("Data/Maps/" + name +
                                 ".vlf --map-back back.png --map-front front.png --map-clip clip.png --chunk 64x64"));
    }

    MapManager* Map() { return GetMapManager(); }

    // The lines of the LoadMapFile bracket among the new error lines.
    static Lines Bracket(const Lines& lines)
    {
        // Keeps every line from a "[LoadMapFile] Begin" through its closing "Done" or "Failed..."
        // line, both ends included. Lines outside a bracket are dropped.
        Lines out;
        bool inside = false;
        for (const std::string& line : lines)
        {
            if (line == "[LoadMapFile] Begin") inside = true;
            if (inside) out.push_back(line);
            // rfind with position 0 is a prefix test, so any failure reason closes the bracket.
            // The flag is cleared only after the push, so the closing line itself is kept.
            if (line.rfind("[LoadMapFile] Failed", 0) == 0 || line == "[LoadMapFile] Done") inside = false;
        }
        return out;
    }

    static bool Contains(const Lines& lines, const std::string& line)
    {
        // Matches whole lines exactly, leading spaces included, so an indented line must be given
        // with its indent.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    static void ExpectBoundaries(Camera* camera, float maxX, float maxY, const std::string& what)
    {
        // The minimum corner must always be (0, 0); only the maximum corner varies between the
        // callers.
        float minX, minY, x, y;
        camera->GetBoundaries(&minX, &minY, &x, &y);
        EXPECT_EQ(minX, 0.0f) << what;
        EXPECT_EQ(minY, 0.0f) << what;
        EXPECT_EQ(x, maxX) << what;
        EXPECT_EQ(y, maxY) << what;
    }

    // The window pixel showing world pixel (x, y) through the active camera.
    FixturePixel WorldPixel(int x, int y)
    {
        Hitbox view = GetActiveCamera()->GetViewHitbox();
        const Viewport& port = GetViewport();
        // The 0.5 aims at the centre of the world pixel, so that rounding at a pixel edge cannot
        // pick its neighbour.
        float lx = static_cast<float>(x) - view.left + 0.5f, ly = static_cast<float>(y) - view.top + 0.5f;
        // Scales the 240-unit-wide view onto the viewport. For example, with an 800-wide port at x
        // 0, local x 30.5 lands on window column 101.
        int wx = port.x + static_cast<int>(lx * port.width / 240.0f);
        // The viewport's y counts from the bottom of the frame, while PixelAt rows count from the
        // top. FrameHeight - port.y - port.height is therefore the port's top row, and the
        // 180-unit view height is scaled onto the port height.
        int wy = FrameHeight() - port.y - port.height + static_cast<int>(ly * port.height / 180.0f);
        return PixelAt(wx, wy);
    }
};

::testing::AssertionResult Near(FixturePixel got, int r, int g, int b)
{
    // Allows two levels per channel for blending and filtering rounding, and ignores alpha.
    if (abs(got.r - r) <= 2 && abs(got.g - g) <= 2 && abs(got.b - b) <= 2) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << "), wanted (" << r << ", " << g << ", " << b << ")";
}
}

TEST_F(MapLoadTest, ALoadLogsItsStepsRunsTheScriptAndPlacesThePlayerOnTheGround)
{
    MakeForest();
    Write("Data/Scripts/Maps/Forest1.lua", "argument = LM_GetScriptArgument(0)\n"
                                           "oldThere = EM_Exists('Old')\n");
    ASSERT_TRUE(Boot());
    GetEntityManager()->AddEntity("Old", new RootEntity(), DeleteRootObject);
    // Only the z of this start survives the load. Afterwards the start reads (50, 50) and the
    // player keeps z 3.
    Map()->SetPlayerStart(7, 9, 3);
    // Drains the lines logged so far, so the next call returns only the load's own lines.
    NewErrorLines();

    EXPECT_TRUE(Map()->LoadMapFile("Forest1"));
    const Lines expected = {
        "[LoadMapFile] Begin",
        " Pathname was Forest1",
        " Modified to Data/Maps/Forest1.vlf",
        " Map type was 1",
        " Map was 2D Line Art 2Depth",
        " Precaching level",
        " Storing sizes",
        " Finished 2D Line Art 2Depth",
        " Executing Lua",
        " [ExecLua] Begin",
        "  Pathname was Forest1",
        "  Checking Data/Scripts/Maps/Forest1.lua",
        "  Success!",
        " [ExecLua] Done",
        " Complete!",
        " Setting Camera",
        "[LoadMapFile] Done",
    };
    EXPECT_EQ(NewErrorLines(), expected);

    // LuaGlobal gives the value in printed form, so the number is compared as text.
    EXPECT_EQ(LuaGlobal("argument"), "-2.000000");
    // The previous map's entities went before the script ran.
    EXPECT_EQ(LuaGlobal("oldThere"), "false");
    EXPECT_STREQ(Map()->GetMapName(), "Forest1");
    ASSERT_NE(Map()->GetLevel(), nullptr);
    int width = 0, height = 0;
    Map()->GetLevel()->GetSizeInPixels(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 192);
    // No texture is uploaded by the load itself.
    EXPECT_FALSE(Map()->GetLevel()->GetChunk(0, 0)->IsLoaded());
    EXPECT_FALSE(GetLoadInterrupt()->suppressed);
    EXPECT_TRUE(Map()->IsIntroActive());
    EXPECT_EQ(Map()->GetIntroTick(), 0);

    // Started at (50, 50) with the start's z kept, then dropped onto the
    // ground at row 150.
    Hitbox box = *GetPlayer()->GetHitboxPtr();
    // The player's box rests on the ground row 150, and the top is 150 - 22 = 128.
    EXPECT_EQ(box.left, 50.0f);
    EXPECT_EQ(box.bottom, 150.0f);
    EXPECT_EQ(box.top, 128.0f);
    EXPECT_EQ(box.y, 128.0f);
    EXPECT_EQ(box.z, 3.0f);
    float x, y, z;
    Map()->GetPlayerStart(&x, &y, &z);
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 50.0f);

    // The camera is bounded to the map and has come to the player: centred
    // on x, and as low as the map lets it.
    Camera* camera = GetActiveCamera();
    ExpectBoundaries(camera, 320, 192, "map size");
    Hitbox view = camera->GetViewHitbox();
    EXPECT_EQ(view.left, 0.0f);
    // Centring on a player near x 50 would put the left edge at a negative x, so the clamp holds
    // it at 0. The bottom is held at the map's 192, which gives a top of 192 - 180 = 12.
    EXPECT_EQ(view.top, 12.0f);
    EXPECT_EQ(view.right, 240.0f);
    EXPECT_EQ(view.bottom, 192.0f);
}

TEST_F(MapLoadTest, AScriptThatSetsBoundariesKeepsThem)
{
    MakeForest();
    // These boundaries are larger than the 320 by 192 map. If the load reset boundaries to the map
    // size after the script ran, the check below would see 320 by 192.
    Write("Data/Scripts/Maps/Forest1.lua", "Camera_SetProperty('Boundaries', 0, 0, 1000, 500)\n");
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Map()->LoadMapFile("Forest1"));
    ExpectBoundaries(GetActiveCamera(), 1000, 500, "script's boundaries");
}

TEST_F(MapLoadTest, TheMapScriptIsARegularFileInOneOfTwoPlaces)
{
    // Both places exist for this name. Only the first runs, and the second is then not even
    // checked.
    Write("Data/Scripts/Maps/Both.lua", "ran = 'first'\n");
    Write("Data/Scripts/Maps/Both/0Init.lua", "ran = 'second'\n");
    Write("Data/Scripts/Maps/Second/0Init.lua", "ran = 'second'\n");
    // A folder under the first name is no script.
    Write("Data/Scripts/Maps/Folder.lua/keep.txt", "");
    Write("Data/Scripts/Maps/Folder/0Init.lua", "ran = 'second'\n");
    // The file is named 0init.lua rather than 0Init.lua, so the lookup does not take it and the
    // run leaves ran at nil.
    Write("Data/Scripts/Maps/Case/0init.lua", "ran = 'wrong case'\n");
    ASSERT_TRUE(Boot());

    struct Case
    {
        const char* name;
        const char* ran;
    } cases[] = {{"Both", "first"}, {"Second", "second"}, {"Folder", "second"}, {"Case", "nil"}, {"None", "nil"}};
    for (const Case& c : cases)
    {
        RunLua("ran = nil");
        NewErrorLines();
        Map()->ExecLua(c.name);
        Lines lines = NewErrorLines();
        EXPECT_EQ(LuaGlobal("ran"), c.ran) << c.name;
        std::string first = std::string(" Checking Data/Scripts/Maps/") + c.name + ".lua";
        std::string second = std::string(" Checking Data/Scripts/Maps/") + c.name + "/0Init.lua";
        EXPECT_TRUE(Contains(lines, first)) << c.name;
        // The second place is checked only when the first held no script.
        EXPECT_EQ(Contains(lines, second), std::string(c.ran) != "first") << c.name;
        EXPECT_EQ(Contains(lines, " No matching script found in either standard location."),
                  std::string(c.ran) == "nil")
            << c.name;
        // Every run ends its log with the Done line, whether a script was found or not.
        EXPECT_EQ(lines.back(), "[ExecLua] Done") << c.name;
    }
}

TEST_F(MapLoadTest, FailedLoadsKeepThePreviousMap)
{
    MakeForest();
    // A lump file without map information.
    ASSERT_TRUE(WritePicture("pic.png", 4, 4, [](int, int) { return kRed; }));
    ASSERT_TRUE(MakeLumpFile("Data/Maps/NoInfo.vlf --image Pic pic.png"));
    // Forest1 with a grid of 0 columns, and with the map type 2.
    std::vector<uint8_t> bytes = ReadWholeFile("Data/Maps/Forest1.vlf");
    long info = LumpOffset(bytes, "AMapInfo");
    ASSERT_GT(info, 0);
    // Both copies start from the same loadable Forest1 bytes, so each differs from a good map in
    // one patched field only.
    std::vector<uint8_t> noLevel = bytes, other = bytes;
    PutU32At(noLevel, static_cast<size_t>(info) + 11, 0);
    other[static_cast<size_t>(info) + 10] = 2;
    ASSERT_TRUE(WriteWholeFile("Data/Maps/NoLevel.vlf", noLevel));
    ASSERT_TRUE(WriteWholeFile("Data/Maps/Other.vlf", other));
    // Each case gets a script of its own, so ran shows whether a load reached the script step.
    for (const char* name : {"Missing", "NoInfo", "NoLevel", "Other"})
        Write(std::string("Data/Scripts/Maps/") + name + ".lua", std::string("ran = '") + name + "'\n");
    ASSERT_TRUE(Boot());

    struct Case
    {
        const char* name;
        bool result;
        const char* lastLine;
        bool cameraReset;
        float mapWidth;
    } cases[] = {
        {"Missing", false, "[LoadMapFile] Failed, file i/o error.", false, 0},
        {"NoInfo", false, "[LoadMapFile] Failed, type was invalid or no MapInfo found.", true, 0},
        {"NoLevel", false, "[LoadMapFile] Failed, problem loading level.", true, 0},
        // Another type loads, builds no level and measures 0 by 0.
        {"Other", true, "[LoadMapFile] Done", true, 0},
    };
    for (const Case& c : cases)
    {
        // Every case starts from a fresh successful load, which gives a known level, entity set
        // and intro tick to compare against.
        ASSERT_TRUE(Map()->LoadMapFile("Forest1"));
        LineartLevel* previous = Map()->GetLevel();
        GetEntityManager()->AddEntity("Old", new RootEntity(), DeleteRootObject);
        Camera* camera = GetActiveCamera();
        // Boundaries that no load would set, marked as set, show whether a load reset the camera.
        camera->SetBoundaries(0, 0, 900, 900);
        camera->SetBoundariesSet(true);
        // One tick into the intro, which only a load that succeeds restarts.
        Map()->Update();
        RunLua("ran = nil");
        NewErrorLines();

        // Missing fails before the camera is touched. NoInfo and NoLevel reset the camera to 240
        // by 180 and clear the flag. Other succeeds with 0 by 0 bounds. The name is taken in every
        // case, and the previous level pointer stays even after Other.
        EXPECT_EQ(Map()->LoadMapFile(c.name), c.result) << c.name;
        Lines bracket = Bracket(NewErrorLines());
        ASSERT_FALSE(bracket.empty()) << c.name;
        EXPECT_EQ(bracket.back(), c.lastLine) << c.name;
        EXPECT_EQ(Map()->GetLevel(), previous) << c.name;
        EXPECT_STREQ(Map()->GetMapName(), c.name);
        EXPECT_FALSE(GetLoadInterrupt()->suppressed) << c.name;
        // The old entity is cleared only by a load that succeeds.
        EXPECT_EQ(GetEntityManager()->GetEntity("Old") != nullptr, !c.result) << c.name;
        EXPECT_EQ(LuaGlobal("ran"), c.result ? c.name : "nil") << c.name;
        if (!c.cameraReset) ExpectBoundaries(camera, 900, 900, c.name);
        else if (!c.result) ExpectBoundaries(camera, 240, 180, c.name);
        else ExpectBoundaries(camera, c.mapWidth, c.mapWidth, c.name);
        EXPECT_EQ(camera->AreBoundariesSet(), !c.cameraReset) << c.name;
        // Only a successful load restarts the intro, to tick 0; a failed load leaves it at the
        // tick Update set.
        EXPECT_EQ(Map()->GetIntroTick(), c.result ? 0 : 1) << c.name;
    }
}

TEST_F(MapLoadTest, MapNamesOver227CharactersAreRefused)
{
    MakeForest();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Map()->LoadMapFile("Forest1"));
    LineartLevel* level = Map()->GetLevel();
    GetActiveCamera()->SetBoundariesSet(true);

    // At 228 characters the name is refused before any other step. The log gets one line, and the
    // name, level and camera flag stay unchanged.
    std::string tooLong(228, 'a');
    NewErrorLines();
    EXPECT_FALSE(Map()->LoadMapFile(tooLong.c_str()));
    Lines lines = NewErrorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(tooLong), std::string::npos);
    EXPECT_STREQ(Map()->GetMapName(), "Forest1");
    EXPECT_EQ(Map()->GetLevel(), level);
    EXPECT_TRUE(GetActiveCamera()->AreBoundariesSet());

    // 227 is tried (and here fails, with no such file).
    std::string longest(227, 'a');
    EXPECT_FALSE(Map()->LoadMapFile(longest.c_str()));
    // At 227 characters the name is taken and turned into a path, so the load fails only when the
    // file is not found.
    EXPECT_EQ(Map()->GetMapName(), longest);
    EXPECT_TRUE(Contains(NewErrorLines(), " Modified to Data/Maps/" + longest + ".vlf"));
}

TEST_F(MapLoadTest, TheCleanUpScriptRunsOnlyWhenItExists)
{
    Write("Data/Scripts/Maps/Here Clean.lua", "cleaned = (cleaned or 0) + 1\n");
    Write("Data/Scripts/Maps/Folder Clean.lua/keep.txt", "");
    ASSERT_TRUE(Boot());
    struct Case
    {
        const char* name;
        bool runs;
    } cases[] = {{"Here", true}, {"Absent", false}, {"Folder", false}, {"here", false}};
    for (const Case& c : cases)
    {
        RunLua("cleaned = nil");
        // Gives UnloadMap a level to unload, so that each case also checks that the level goes.
        Map()->SetLevel(new LineartLevel());
        // Lookups are case-exact: "here" does not find "Here Clean.lua". A folder named like the
        // script is reported with its reason and is not run.
        Map()->SetMapName(c.name);
        NewErrorLines();
        Map()->UnloadMap();
        const std::string path = std::string("Data/Scripts/Maps/") + c.name + " Clean.lua";
        Lines expected = {"Checking " + path};
        if (c.runs) expected.push_back("Exists.  Executing!");
        // A folder of that name is no script, and is named with the reason.
        if (std::string(c.name) == "Folder")
            expected.push_back("Cannot read the map script " + path + ": Is a directory");
        EXPECT_EQ(NewErrorLines(), expected) << c.name;
        EXPECT_EQ(LuaGlobal("cleaned"), c.runs ? "1" : "nil") << c.name;
        // The map name is cleared whether or not the clean-up script ran.
        EXPECT_EQ(Map()->GetMapName(), nullptr) << c.name;
        EXPECT_FALSE(Map()->IsLevelLoaded()) << c.name;
    }
    // Without a map name nothing is looked for.
    NewErrorLines();
    // With the name already cleared by the last case, nothing is checked or logged.
    Map()->UnloadMap();
    EXPECT_TRUE(NewErrorLines().empty());
}

TEST_F(MapLoadTest, WaitingEventsAreDroppedButReleasesAndCloseStay)
{
    MakeForest();
    ASSERT_TRUE(Boot());
    ALLEGRO_EVENT_QUEUE* queue = GetEngineRecord()->eventQueue;
    ALLEGRO_EVENT_SOURCE source;
    al_init_user_event_source(&source);
    al_register_event_source(queue, &source);

    // Ten events in a fixed order. Only the key-up, mouse-button-up and display-close events may
    // survive, and they must keep their relative order.
    const unsigned sent[] = {ALLEGRO_EVENT_TIMER,       ALLEGRO_EVENT_KEY_DOWN,          ALLEGRO_EVENT_KEY_UP,
                             ALLEGRO_EVENT_KEY_CHAR,    ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, ALLEGRO_EVENT_MOUSE_AXES,
                             ALLEGRO_EVENT_MOUSE_BUTTON_UP, ALLEGRO_EVENT_TIMER,         ALLEGRO_EVENT_DISPLAY_CLOSE,
                             ALLEGRO_EVENT_KEY_UP};
    const std::vector<unsigned> kept = {ALLEGRO_EVENT_KEY_UP, ALLEGRO_EVENT_MOUSE_BUTTON_UP,
                                        ALLEGRO_EVENT_DISPLAY_CLOSE, ALLEGRO_EVENT_KEY_UP};
    struct Case
    {
        const char* what;
        std::function<bool()> drain;
    } cases[] = {
        {"map load", [this] { return Map()->LoadMapFile("Forest1"); }},
        {"Debug_DropEvents", [this] { return RunLua("Debug_DropEvents()"); }},
    };
    for (const Case& c : cases)
    {
        for (unsigned type : sent)
        {
            // Zeroed first, so fields that are not set below hold no stale bytes.
            ALLEGRO_EVENT event = {};
            event.type = type;
            // Every event carries the key code, but it is checked only on the key-ups that are
            // left in the queue.
            event.keyboard.keycode = ALLEGRO_KEY_A;
            al_emit_user_event(&source, &event, nullptr);
        }
        // The map load and Debug_DropEvents must filter the queue in the same way.
        EXPECT_TRUE(c.drain()) << c.what;
        std::vector<unsigned> left;
        ALLEGRO_EVENT event;
        while (al_get_next_event(queue, &event))
        {
            left.push_back(event.type);
            if (event.type == ALLEGRO_EVENT_KEY_UP)
            {
                EXPECT_EQ(event.keyboard.keycode, ALLEGRO_KEY_A) << c.what;
            }
        }
        EXPECT_EQ(left, kept) << c.what;
    }
    al_destroy_user_event_source(&source);
}

TEST_F(MapLoadTest, TheGameGearStreamsAndDrawsTheLevelAndTheLevelSelectCleansUp)
{
    MakeForest();
    Write("Data/Scripts/Maps/Forest1 Clean.lua", "cleaned = true\n");
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Map()->LoadMapFile("Forest1"));
    SquareEntity* square = new SquareEntity();
    GetEntityManager()->AddEntity("Square", square, DeleteRootObject);
    // Counted before the game gear starts. The chunks streamed later must leave this count
    // unchanged, so they go up without a loading screen.
    int uploads = GetLoadInterrupt()->GetUploadCount();
    // A level started from the level select hides it.
    GetGUIManager()->FindObject("LevelSelect")->Hide();
    // Frame and Tick below each advance one game tick.
    GameGear_Install();

    // Nothing streams during the 90 ticks of the intro.
    ASSERT_TRUE(Frame());
    LineartChunk* corner = Map()->GetLevel()->GetChunk(0, 0);
    EXPECT_FALSE(corner->IsLoaded());
    // 1 + 89 = 90 ticks, the whole intro, with the corner chunk still not uploaded.
    Tick(89);
    EXPECT_FALSE(corner->IsLoaded());
    // The chunks near the view uploaded in the tick that ends it, with no
    // loading screen.
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(corner->IsLoaded());
    EXPECT_NE(corner->GetBackList(), 0u);
    EXPECT_EQ(GetLoadInterrupt()->GetUploadCount(), uploads);
    EXPECT_FALSE(GetLoadInterrupt()->suppressed);
    // The picture fades in over 30 ticks: clear from the 120th tick on.
    Tick(28);
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(Map()->IsFadeActive());

    struct Probe
    {
        const char* what;
        int x, y;
        FixturePixel colour;
    };
    // Green's 160 at three quarters gives 120, and blue's 255 at a quarter gives about 64.
    const FixturePixel overlaid = {0, 120, 64, 255};  // a quarter blue over green
    const Probe plain[] = {
        {"back layer", 30, 100, kGreen},
        {"front layer", 110, 30, kRed},
        {"front layer over the square where opaque", 130, 50, kRed},
        {"the square over the back layer", 150, 70, kBlue},
        {"a solid pixel, no overlay", 205, 25, kGreen},
    };
    for (const Probe& p : plain) EXPECT_TRUE(Near(WorldPixel(p.x, p.y), p.colour.r, p.colour.g, p.colour.b)) << p.what;

    // Turns the hitbox overlay on. Only solid pixels take the tint, and the square stays drawn
    // above it.
    ASSERT_TRUE(RunLua("OM_DefineOption('ShowHitboxes', 'B', true)"));
    ASSERT_TRUE(Frame());
    const Probe shown[] = {
        {"a solid pixel under the overlay", 205, 25, overlaid},
        {"a free pixel", 215, 25, kGreen},
        {"the square still over the back layer", 150, 70, kBlue},
    };
    for (const Probe& p : shown) EXPECT_TRUE(Near(WorldPixel(p.x, p.y), p.colour.r, p.colour.g, p.colour.b)) << p.what;

    // Leaving for the level select runs the clean-up script, drops the level and the map name, and
    // removes the entities.
    LevelSelectGear_Install();
    EXPECT_EQ(LuaGlobal("cleaned"), "true");
    EXPECT_EQ(Map()->GetLevel(), nullptr);
    EXPECT_EQ(Map()->GetMapName(), nullptr);
    EXPECT_EQ(GetEntityManager()->GetEntity("Square"), nullptr);
    // A frame with no level loaded must still draw.
    EXPECT_TRUE(Frame());
}
