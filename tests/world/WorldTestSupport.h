#pragma once

#include "support/ScriptFixture.h"
#include "world/RootEntity.h"

#include <functional>
#include <string>
#include <vector>

// An entity that writes its updates, draws and deletion into a log and runs
// what a test hands it during its update; its position, box and solid area
// are a test's to set.
class ProbeEntity : public RootEntity
{
public:
    ProbeEntity(std::vector<std::string>* log, const std::string& tag);
    ~ProbeEntity() override;

    void GetPosition(float* x, float* y, float* z) override;
    bool IsSideBlocked(int side) override;
    bool IsSolidAt(int x, int y) override;
    void Update() override;
    void Render() override;

    std::vector<std::string>* log;
    std::string tag;
    std::function<void(ProbeEntity*)> onUpdate;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Solid at exactly this pixel.
    int solidX = -1000000, solidY = -1000000;
    int sideAsked = -1;
};

class LineartLevel;

// A level whose collision masks come from a picture: one text a pixel row,
// '#' solid, anything else free. Chunks of chunkSize square pixels, the last
// column and row cut short; no images.
LineartLevel* LevelFromPicture(const std::vector<std::string>& rows, unsigned chunkSize = 8);

// Options, Lua, the DataLibrary, the controls, the camera, entity and map
// managers, and every script family registered: the world as the game
// builds it, without a window.
class WorldTest : public ScriptTest
{
protected:
    void SetUp() override;
    // Hands a new probe to the EntityManager under its tag.
    ProbeEntity* AddProbe(const std::string& tag);

    std::vector<std::string> log;
};
