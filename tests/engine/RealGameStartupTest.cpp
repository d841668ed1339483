// The real start-up scripts over the real game data (built from tools/assets
// once per test run): everything the engine looks up by name is in place
// before the first frame, the title screens draw their pictures the right
// way up, and data that is missing is named in the log.
#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "audio/AudioPackage.h"
#include "engine/EngineRecord.h"
#include "engine/ProcessState.h"
#include "graphics/Texture.h"
#include "graphics/TextureSettings.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "support/GameFixture.h"
#include "support/LumpFixtures.h"
#include "world/EntityManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// "Root/Images/Frog/All/Frog" with 0 and 4 gives Frog0 to Frog4.
void AddRange(std::vector<std::string>& paths, const std::string& prefix, int first, int last)
{
    for (int i = first; i <= last; i++) paths.push_back(prefix + std::to_string(i));
}

// Every picture that engine code looks up by a fixed library path.
std::vector<std::string> EnginePicturePaths()
{
    std::vector<std::string> paths = {
        "Root/Images/Envelope/All/Letter",
        "Root/Images/GUI/HUD/Main",
        "Root/Images/GUI/HUD/EHeart",
        "Root/Images/GUI/HUD/FHeart",
        "Root/Images/GUI/HUD/DHappy",
        "Root/Images/GUI/HUD/DSad",
        "Root/Images/GUI/HUD/DDown",
        "Root/Images/GUI/HUD/Bar",
        "Root/Images/GUI/All/MenuParts",
        "Root/Images/GUI/All/Zavet",
        "Root/Images/GUI/All/Logo",
        "Root/Images/GUI/All/VeskoCube",
        "Root/Images/GUI/All/Title",
        "Root/Images/GUI/All/LivesScreen",
        "Root/Images/GUI/All/Credits",
        "Root/Images/Entities/Spiderweb|Anim/0",
        "Root/Images/Hydra/All/HydraNeck",
    };
    for (const char* world : {"Forest", "Lake", "Cave", "Castle"})
        for (const char* level : {"1", "2", "3", "B"}) paths.push_back(std::string("Root/Images/Bubbles/") + world + "/" + level);
    AddRange(paths, "Root/Images/Entities/Water|Anim/", 0, 3);
    AddRange(paths, "Root/Images/Entities/Skitterling|Anim/", 0, 3);
    AddRange(paths, "Root/Images/Bat/All/Bat", 0, 5);
    AddRange(paths, "Root/Images/Entities/Spider|Anim/", 0, 3);
    AddRange(paths, "Root/Images/Entities/DSpider|Anim/", 0, 3);
    AddRange(paths, "Root/Images/Frog/All/Frog", 0, 4);
    AddRange(paths, "Root/Images/Lizard/All/Lizard", 0, 3);
    AddRange(paths, "Root/Images/TimberWolf/All/TimberWolf", 0, 2);
    AddRange(paths, "Root/Images/Hydra/All/Hydra", 0, 6);
    AddRange(paths, "Root/Images/GSpider/All/GSpider", 0, 3);
    AddRange(paths, "Root/Images/Characters/Gloomwing|Flap/", 0, 3);
    AddRange(paths, "Root/Images/Characters/Gloomwing|Downed/", 0, 2);
    AddRange(paths, "Root/Images/Characters/Gloomwing|Revert/", 0, 10);
    return paths;
}

// The sounds engine code plays by name, and the music: the engine's own
// three and the themes the maps name.
const char* const kSounds[] = {"PelluJump",  "PelluStomp", "PelluShoot", "PelluHurt",     "TextTick",
                               "MenuToggle", "MenuChange", "MenuSelect", "MenuCancel",    "MenuMove",
                               "StageSelected", "EnemyFire", "EnemyDefeated", "EnemyImmunue"};
const char* const kMusic[] = {"DyingMusic", "TitleTheme",  "LevelEndMusic", "HubTheme",    "ForestTheme",
                              "LakeTheme",  "CavesTheme", "CastleTheme",   "BossTheme",   "CreditsTheme"};

// A line that reports something wrong, in any of the engine's wordings.
bool IsErrorLine(const std::string& line)
{
    static const std::regex wrong("error|fail|warning|not found|could not|cannot|can't|past the end",
                                  std::regex::icase);
    return std::regex_search(line, wrong);
}

std::set<std::string> Split(const std::string& text)
{
    std::set<std::string> items;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item))
        if (!item.empty()) items.insert(item);
    return items;
}

bool IsAnimation(const char* path)
{
    DataLibrary* library = GetDataLibrary();
    return library->GetEntryDeleter(path) == DeleteVeskoAnimation;
}

// An IMAGE lump of a lump file: its size and texels (RGBA, bottom row
// first), read straight from the file.
struct LumpPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> texels;
};

LumpPicture ReadLumpPicture(const std::string& file, const std::string& name)
{
    LumpPicture picture;
    std::vector<uint8_t> bytes = ReadWholeFile(file);
    long at = LumpOffset(bytes, name);
    if (at < 0 || static_cast<size_t>(at) + 39 > bytes.size() || bytes[at + 10] != 1) return picture;
    auto i32 = [&](long offset) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; k--) v = v << 8 | bytes[offset + k];
        return static_cast<int>(v);
    };
    int width = i32(at + 27), height = i32(at + 31), size = i32(at + 35);
    if (size != width * height * 4 || static_cast<size_t>(at) + 39 + size > bytes.size()) return picture;
    picture.width = width;
    picture.height = height;
    picture.texels.assign(bytes.begin() + at + 39, bytes.begin() + at + 39 + size);
    return picture;
}

class RealGameStartup : public GameFixture
{
protected:
    std::vector<std::string> ErrorsInLog()
    {
        std::vector<std::string> found;
        for (const std::string& line : ErrorLines())
            if (IsErrorLine(line)) found.push_back(line);
        return found;
    }

    bool LogHas(const std::string& text)
    {
        for (const std::string& line : ErrorLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};
}

TEST_F(RealGameStartup, EverythingLookedUpByNameIsInPlaceWithoutAnErrorLine)
{
    ASSERT_TRUE(UseRealGame());
    ASSERT_TRUE(Boot());
    Tick(3);

    EXPECT_EQ(ErrorsInLog(), std::vector<std::string>());
    EXPECT_TRUE(LogHas("[Post Process] Completed"));

    DataLibrary* library = GetDataLibrary();
    for (const std::string& path : EnginePicturePaths())
        EXPECT_NE(FindLibraryTexture(library, path.c_str()), nullptr) << path << " is not a picture";

    // The pictures and animations the maps' layouts name for their scripts.
    ASSERT_TRUE(RunLua("local anims, images, music = {}, {}, {}\n"
                       "for _, map in ipairs(Assets.maps) do\n"
                       "  LM_ExecuteScript('Data/Scripts/Generated/Layouts/' .. map .. '.lua')\n"
                       "  local l = Layouts[map]\n"
                       "  if l.goal then table.insert(anims, l.goal.animation) end\n"
                       "  for _, n in ipairs(l.npcs) do table.insert(anims, n.before); table.insert(anims, n.after) end\n"
                       "  for _, p in ipairs(l.platforms) do table.insert(anims, p.animation) end\n"
                       "  for _, p in ipairs(l.moving) do table.insert(anims, p.animation) end\n"
                       "  for _, b in ipairs(l.backgrounds) do table.insert(images, b.image) end\n"
                       "  if l.music then table.insert(music, l.music) end\n"
                       "end\n"
                       "LayoutAnimations = table.concat(anims, '\\n')\n"
                       "LayoutImages = table.concat(images, '\\n')\n"
                       "LayoutMusic = table.concat(music, '\\n')\n"));
    std::set<std::string> animations = Split(LuaGlobal("LayoutAnimations"));
    std::set<std::string> images = Split(LuaGlobal("LayoutImages"));
    std::set<std::string> music = Split(LuaGlobal("LayoutMusic"));
    // The goal post, checkpoint characters and platforms of four worlds, and
    // the three layers of five background sets.
    EXPECT_GE(animations.size(), 4u * 3);
    EXPECT_EQ(images.size(), 5u * 3);
    EXPECT_GE(music.size(), 6u);
    for (const std::string& path : animations) EXPECT_TRUE(IsAnimation(path.c_str())) << path << " is not an animation";
    for (const std::string& path : images)
    {
        Texture* picture = FindLibraryTexture(library, path.c_str());
        ASSERT_NE(picture, nullptr) << path << " is not a picture";
        // Packs repeat their pictures across.
        picture->Bind();
        GLint wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(wrap, GL_REPEAT) << path;
    }
    // Whatever is made later (level chunks) gets the default again.
    EXPECT_EQ(gTextureSettings.wrapS, GL_CLAMP_TO_BORDER);

    // Every slot holds an animation whose frames are all there.
    PlayerTarrow* player = GetEntityManager()->GetPlayer();
    for (int slot = 0; slot < 7; slot++)
    {
        VeskoAnimation* animation = player->GetAnimationSlot(slot);
        ASSERT_NE(animation, nullptr) << "slot " << slot;
        EXPECT_GT(animation->GetFrameCount(), 0) << "slot " << slot;
        for (int i = 0; i < animation->GetFrameCount(); i++)
            EXPECT_NE(animation->GetFrame(i), nullptr) << "slot " << slot << " frame " << i;
    }

    // Loaded by the sound output, not only registered: a package that
    // failed to load has no handle.
    AudioManager* audio = GetAudioManager();
    ASSERT_FALSE(AudioManager::blockAudio) << "no sound output";
    for (const char* name : kSounds)
    {
        AudioPackage* sound = audio->FindSound(name);
        ASSERT_NE(sound, nullptr) << name;
        EXPECT_TRUE(sound->IsSample() && sound->GetHandle() != 0) << name;
    }
    music.insert(std::begin(kMusic), std::end(kMusic));
    for (const std::string& name : music)
    {
        AudioPackage* stream = audio->FindMusic(name.c_str());
        ASSERT_NE(stream, nullptr) << name;
        EXPECT_TRUE(stream->IsStream() && stream->GetHandle() != 0) << name;
    }
    EXPECT_EQ(audio->GetCurrentMusic(), audio->FindMusic("TitleTheme"));
}

TEST_F(RealGameStartup, TheFirstSplashPageShowsItsPictureUpright)
{
    ASSERT_TRUE(UseRealGame());
    ASSERT_TRUE(Boot());
    // Past the page's fade-in (15 ticks), within its 61.
    Tick(20);
    ASSERT_EQ(FrameWidth(), 960);
    ASSERT_EQ(FrameHeight(), 720);

    // The page is drawn 960 by 720 onto the window of that size: window row
    // y shows the picture's row y from the top, the lump's row 719 - y.
    LumpPicture zavet = ReadLumpPicture("Data/Graphics/GUI.vlf", "GUI/All/Zavet");
    ASSERT_EQ(zavet.width, 960);
    ASSERT_EQ(zavet.height, 720);
    auto texel = [&](int x, int row) { return &zavet.texels[(static_cast<size_t>(row) * 960 + x) * 4]; };
    auto near = [](const uint8_t* want, FixturePixel got) {
        return abs(want[0] - got.r) <= 2 && abs(want[1] - got.g) <= 2 && abs(want[2] - got.b) <= 2;
    };
    int samples = 0, upright = 0, flipped = 0;
    // The frame rate is written along the top edge.
    for (int y = 80; y < 720; y += 16)
        for (int x = 0; x < 960; x += 16)
        {
            FixturePixel got = PixelAt(x, y);
            samples++;
            if (near(texel(x, 719 - y), got)) upright++;
            if (near(texel(x, y), got)) flipped++;
        }
    EXPECT_EQ(upright, samples);
    // The check tells the two ways up apart.
    EXPECT_LT(flipped, samples * 9 / 10);
}

TEST_F(RealGameStartup, MissingDataIsNamedInTheLogAndStartUpGoesOn)
{
    struct Case
    {
        std::vector<std::string> removed;
        std::string appendToTable;
        std::vector<std::string> named;
        bool titleLoaded;
    } cases[] = {
        {{"Data/Graphics/Sprites.vlf", "Data/Audio/Sounds/MenuMove.wav", "Data/Audio/Music/TitleTheme.ogg"},
         "",
         {"[Startup] Error, cannot open the lump file Data/Graphics/Sprites.vlf",
          "[Startup] Error, animation Root/Animations/Pellu/All/Stand lacks its picture "
          "Root/Images/Characters/Pellu|Stand/0",
          "Player_SetProperty:  Error setting Animation Root/Animations/Pellu/All/Stand",
          "[Startup] Error, sound MenuMove: no file Data/Audio/Sounds/MenuMove.wav",
          "[Startup] Error, music TitleTheme: no file Data/Audio/Music/TitleTheme.ogg"},
         true},
        {{},
         "table.insert(Assets.lumpFiles[1].images, 'GUI/All/Nowhere')\n",
         {"DL_ExtractBitmap:  Failed, no Bitmap named GUI/All/Nowhere found.",
          "[Startup] Error, no picture GUI/All/Nowhere in Data/Graphics/GUI.vlf"},
         true},
        {{"Data/Scripts/Generated/Assets.lua"},
         "",
         {"[Startup] Error, Data/Scripts/Generated/Assets.lua did not load: the game data is not built"},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.named.front());
        ASSERT_TRUE(UseRealGame());
        for (const std::string& file : c.removed) ASSERT_EQ(unlink(file.c_str()), 0) << file;
        if (!c.appendToTable.empty())
        {
            std::vector<uint8_t> table = ReadWholeFile("Data/Scripts/Generated/Assets.lua");
            Write("Data/Scripts/Generated/Assets.lua", std::string(table.begin(), table.end()) + c.appendToTable);
        }
        NewErrorLines();
        ASSERT_TRUE(Boot());
        std::string log;
        for (const std::string& line : NewErrorLines()) log += line + "\n";
        for (const std::string& text : c.named) EXPECT_NE(log.find(text), std::string::npos) << text;
        EXPECT_NE(log.find("[Post Process] Completed"), std::string::npos);
        // What was there still loaded.
        EXPECT_EQ(FindLibraryTexture(GetDataLibrary(), "Root/Images/GUI/All/Title") != nullptr, c.titleLoaded);
        Shutdown();
        ResetProcessState();
    }
}
