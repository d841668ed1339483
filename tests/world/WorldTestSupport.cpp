/*
 * Builds the windowless world the world tests share, the probe entity they watch it through, and a
 * level made from a text picture. WorldTest::SetUp adds the control, camera, entity and map
 * managers to the engine record on top of the script fixture, then registers the script functions.
 * AddProbe hands the entity manager a probe that writes into the fixture's log, and the manager
 * deletes it through DeleteRootObject, which logs "~tag". LevelFromPicture turns each '#' into one
 * set bit of a chunk's clip mask.
 */
#include "world/WorldTestSupport.h"

#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "engine/Startup.h"
#include "scripting/DataList.h"
#include "scripting/DataListScript.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/LineartChunk.h"
#include "world/LineartLevel.h"
#include "world/MapManager.h"

#include <cstdint>

ProbeEntity::ProbeEntity(std::vector<std::string>* entityLog, const std::string& entityTag)
    : log(entityLog), tag(entityTag)
{
    SetName(tag.c_str());
}

ProbeEntity::~ProbeEntity()
{
    // A null log keeps the probe silent; otherwise the entry "~tag" lets tests see exactly when
    // the manager deleted it.
    if (log) log->push_back("~" + tag);
}

void ProbeEntity::GetPosition(float* px, float* py, float* pz)
{
    *px = x;
    *py = y;
    *pz = z;
}

bool ProbeEntity::IsSideBlocked(int side)
{
    // Records which side was asked about and always answers blocked.
    sideAsked = side;
    return true;
}

bool ProbeEntity::IsSolidAt(int px, int py)
{
    // Exactly one pixel is solid; the default lies far outside any level used in the tests.
    return px == solidX && py == solidY;
}

void ProbeEntity::Update()
{
    if (log) log->push_back(tag);
    // The test's action runs after the tag is logged, so anything it logs comes after the tag.
    if (onUpdate) onUpdate(this);
}

void ProbeEntity::Render()
{
    if (log) log->push_back("draw " + tag);
}

void WorldTest::SetUp()
{
    ScriptTest::SetUp();
    EngineRecord* e = GetEngineRecord();
    e->controlManager = new ControlManager();
    e->controlManager->AddDefaultControls();
    e->cameraManager = new CameraManager();
    e->entityManager = new EntityManager();
    e->entityManager->InitSpecialLists();
    e->mapManager = new MapManager();
    RegisterScriptBindings(L());
    RegisterDataListScriptFunctions(L());
}

ProbeEntity* WorldTest::AddProbe(const std::string& tag)
{
    ProbeEntity* probe = new ProbeEntity(&log, tag);
    GetEntityManager()->AddEntity(tag.c_str(), probe, DeleteRootObject);
    return probe;
}

LineartLevel* LevelFromPicture(const std::vector<std::string>& rows, unsigned chunkSize)
{
    unsigned height = static_cast<unsigned>(rows.size());
    unsigned width = height ? static_cast<unsigned>(rows[0].size()) : 0;
    // Rounds up: a picture 10 pixels wide with chunkSize 8 gives 2 columns, and pixels 10 to 15 of
    // the second stay free.
    unsigned columns = (width + chunkSize - 1) / chunkSize, chunkRows = (height + chunkSize - 1) / chunkSize;
    LineartLevel* level = new LineartLevel();
    level->AllocateGrid(columns, chunkRows);
    level->SetChunkSize(chunkSize, chunkSize);
    // Each mask row is padded to whole bytes: 8 pixels take 1 byte, 10 pixels take 2.
    unsigned rowBytes = (chunkSize + 7) / 8;
    for (unsigned c = 0; c < columns; c++)
    {
        for (unsigned r = 0; r < chunkRows; r++)
        {
            std::vector<uint8_t> bits(rowBytes * chunkSize, 0);
            for (unsigned y = 0; y < chunkSize; y++)
            {
                for (unsigned x = 0; x < chunkSize; x++)
                {
                    unsigned px = c * chunkSize + x, py = r * chunkSize + y;
                    // Rows may differ in length, so short rows and chunk rows below the picture
                    // stay free; pixel x sets bit x%8 of byte x/8, lowest bit first.
                    if (py < height && px < rows[py].size() && rows[py][px] == '#')
                        bits[y * rowBytes + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
                }
            }
            LineartChunk* chunk = new LineartChunk();
            chunk->SetClipMask(chunkSize, chunkSize, bits.data(), bits.size());
            level->SetChunk(static_cast<int>(c), static_cast<int>(r), chunk);
        }
    }
    return level;
}
