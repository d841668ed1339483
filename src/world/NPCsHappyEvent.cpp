#include "world/NPCsHappyEvent.h"

#include "actors/CheckpointNPC.h"
#include "core/NamedList.h"
#include "world/EntityManager.h"

NPCsHappyEvent::NPCsHappyEvent()
{
}

NPCsHappyEvent::~NPCsHappyEvent()
{
}

void NPCsHappyEvent::Execute()
{
    completed = true;
    EntityManager* entities = GetEntityManager();
    if (!entities) return;
    NamedList* npcs = entities->GetEntitiesOfType(CheckpointNPC::kTypeCode);
    for (int i = 0; i < npcs->GetCount(); i++)
    {
        RootEntity* entity = static_cast<RootEntity*>(npcs->GetAt(i));
        if (CheckpointNPC* npc = dynamic_cast<CheckpointNPC*>(entity)) npc->SetHappy();
    }
    delete npcs;
}
