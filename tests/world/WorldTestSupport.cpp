#include "world/WorldTestSupport.h"

#include "core/ControlManager.h"
#include "core/EngineRecord.h"
#include "core/Startup.h"
#include "scripting/DataList.h"
#include "scripting/DataListScript.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

ProbeEntity::ProbeEntity(std::vector<std::string>* entityLog, const std::string& entityTag)
    : log(entityLog), tag(entityTag)
{
    SetName(tag.c_str());
}

ProbeEntity::~ProbeEntity()
{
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
    sideAsked = side;
    return true;
}

bool ProbeEntity::IsSolidAt(int px, int py)
{
    return px == solidX && py == solidY;
}

void ProbeEntity::Update()
{
    if (log) log->push_back(tag);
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
