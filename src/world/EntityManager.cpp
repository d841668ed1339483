/*
 * Keeps every live entity in one named list, with the player as its persistent first entry, and
 * runs the per-tick update, render and secondary passes over it in list order. Beside the list it
 * keeps an object-ID index and a slot array of entities that may be solid; Index fills both and
 * DeleteEntity empties them. Each pass raises passDepth. A removal asked for during a pass only
 * marks the entity pending; every lookup and walk then skips it, and the outermost pass deletes it
 * when it ends. Named sub-lists borrow entities from the main list and lose each one as it is
 * deleted.
 */
#include "world/EntityManager.h"

#include "actors/PlayerTarrow.h"
#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "debuglink/SocketManager.h"
#include "debuglink/SocketPacket.h"
#include "graphics/Projection.h"
#include "scripting/DataLibrary.h"
#include "world/Camera.h"
#include "world/EventSequencer.h"
#include "world/MapManager.h"
#include "world/RootEntity.h"
#include "world/TerrainMover.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

// Its address, not its body, marks an entry as persistent: ClearNonPersistent compares node
// deleters against it, and the destructor deletes the player itself.
void PersistentEntityDeleter(void*)
{
}

EntityManager::EntityManager()
    : player(new PlayerTarrow()), lastId(0), entities(new NamedList(true)), spareFlag(false),
      spareList(new NamedList(false)), specialLists(new NamedList(true)), sequencer(new EventSequencer()),
      mouseState(-1), spareFlag2(false), passDepth(0)
{
    // The player is indexed like any other entity, so ID lookups and solidity tests reach it.
    // lastId is not touched, so it stays 0 until the first AddEntity.
    entities->PushBack("Player", player, PersistentEntityDeleter);
    Index(player);
}

EntityManager::~EntityManager()
{
    // The other entities go before the player: their destructors may still
    // reach it (an emulator taking itself off, for one).
    delete entities;
    entities = nullptr;
    delete spareList;
    delete specialLists;
    delete sequencer;
    // The player's list entry deletes nothing, so the player is deleted here, last.
    delete player;
}

// Puts the list cursor on the first node; the passes then follow node->next themselves instead of
// using the list's iterator.
NamedListNode* EntityManager::FirstNode()
{
    entities->CursorFirst();
    return entities->GetCursorNode();
}

bool EntityManager::IsPendingRemoval(const RootEntity* entity) const
{
    if (pendingRemovals.empty()) return false;
    // A few are looked through faster than hashed.
    if (pendingRemovals.size() <= 16)
        return std::find(pendingRemovals.begin(), pendingRemovals.end(), entity) != pendingRemovals.end();
    // pendingSet holds the same entities as pendingRemovals, so the set answers for the longer
    // lists.
    return pendingSet.count(entity) != 0;
}

void EntityManager::AddEntity(const char* name, RootEntity* entity, ListDeleter deleter)
{
    if (!name || !entity) return;
    entities->PushBack(name, entity, deleter);
    Index(entity);
    lastId = entity->GetObjectId();
}

void EntityManager::Index(RootEntity* entity)
{
    // emplace keeps an existing entry, so when two entities share an object ID, the one indexed
    // first is the one found by ID.
    byId.emplace(entity->GetObjectId(), entity);
    // An entity indexed twice keeps its first slot rather than gaining a second.
    if (solidSlot.emplace(entity, maybeSolid.size()).second) maybeSolid.push_back(entity);
}

void EntityManager::DropFromSolid(const RootEntity* entity)
{
    auto slot = solidSlot.find(entity);
    if (slot == solidSlot.end()) return;
    // The slot is nulled rather than erased, so the indices of the others, and any walk by index
    // in progress, stay valid.
    maybeSolid[slot->second] = nullptr;
    solidSlot.erase(slot);
    // Closing up needs more than 64 empty slots and more than half of them: out of 200 slots, 101
    // empty ones close up (202 > 200), and 100 do not.
    emptySolidSlots++;
    // Entities that come and go while nothing asks leave no trail of slots.
    if (solidWalks == 0 && emptySolidSlots > 64 && emptySolidSlots * 2 > maybeSolid.size()) CloseUpSolid();
}

void EntityManager::CloseUpSolid()
{
    // In order: the order in which entities are asked stays.
    size_t kept = 0;
    for (RootEntity* candidate : maybeSolid)
    {
        if (!candidate) continue;
        solidSlot[candidate] = kept;
        maybeSolid[kept++] = candidate;
    }
    maybeSolid.resize(kept);
    emptySolidSlots = 0;
}

void EntityManager::AddBorrowedEntity(const char* name, RootEntity* entity)
{
    AddEntity(name, entity, NullDeleter);
}

RootEntity* EntityManager::GetEntity(const char* name)
{
    if (!name) return nullptr;
    if (strcasecmp(name, "This") == 0)
    {
        DataLibrary* library = GetDataLibrary();
        return library ? AsLiveEntity(library->GetActiveObject()) : nullptr;
    }
    // Nested iteration: lookups leave the cursor and every walk in progress
    // as they were.
    for (void* data = entities->Begin(); data; data = entities->Next())
    {
        RootEntity* entity = static_cast<RootEntity*>(data);
        if (strcmp(entities->GetIteratorName(), name) == 0 && !IsPendingRemoval(entity))
        {
            // Only a loop that is left early ends the iteration here; the loops that run to their
            // end do not call EndIteration.
            entities->EndIteration();
            return entity;
        }
    }
    return nullptr;
}

RootEntity* EntityManager::GetEntityByID(int id)
{
    auto found = byId.find(id);
    // An entity pending removal stays in byId until it is swept, but it is already hidden here.
    if (found == byId.end() || IsPendingRemoval(found->second)) return nullptr;
    return found->second;
}

RootEntity* EntityManager::FindEntityByPrefix(const char* text)
{
    if (!text) return nullptr;
    size_t length = strlen(text);
    for (void* data = entities->Begin(); data; data = entities->Next())
    {
        RootEntity* entity = static_cast<RootEntity*>(data);
        if (strncmp(entities->GetIteratorName(), text, length) == 0 && !IsPendingRemoval(entity))
        {
            entities->EndIteration();
            return entity;
        }
    }
    return nullptr;
}

NamedList* EntityManager::GetEntitiesOfType(int type)
{
    return GetEntitiesInTypeRange(type, type);
}

NamedList* EntityManager::GetEntitiesInTypeRange(int lo, int hi)
{
    NamedList* found = new NamedList(false);
    for (void* data = entities->Begin(); data; data = entities->Next())
    {
        RootEntity* entity = static_cast<RootEntity*>(data);
        int type = entity->GetTypeId();
        // The range is inclusive; lo above hi yields an empty list.
        if (type >= lo && type <= hi && !IsPendingRemoval(entity)) found->PushBack("X", entity, nullptr);
    }
    return found;
}

void EntityManager::DeleteEntity(RootEntity* entity)
{
    // Sub-lists only borrow from the main list.
    DetachFromSpecialLists(entity);
    // The ID entry is dropped only while it points at this entity; another entity indexed first
    // under the same ID keeps its entry.
    auto indexed = byId.find(entity->GetObjectId());
    if (indexed != byId.end() && indexed->second == entity) byId.erase(indexed);
    DropFromSolid(entity);
    // Removal from the main list comes last, after every step that still reads the entity or its
    // ID.
    entities->RemoveData(entity);
}

void EntityManager::Remove(RootEntity* entity)
{
    // A repeat request for an entity already pending is dropped, as is NULL.
    if (!entity || IsPendingRemoval(entity)) return;
    if (passDepth > 0)
    {
        pendingRemovals.push_back(entity);
        pendingSet.insert(entity);
    }
    else
        DeleteEntity(entity);
}

void EntityManager::SweepPendingRemovals()
{
    // Deleting one may ask for more removals; those are done at once.
    std::vector<RootEntity*> doomed;
    // Swapping empties the pending list and the set before any deletion. Removals asked for by the
    // deleted entities then go straight to DeleteEntity instead of into the vector being walked.
    doomed.swap(pendingRemovals);
    pendingSet.clear();
    for (RootEntity* entity : doomed) DeleteEntity(entity);
}

void EntityManager::RemoveEntity(const char* name)
{
    if (!name) return;
    for (void* data = entities->Begin(); data; data = entities->Next())
    {
        RootEntity* entity = static_cast<RootEntity*>(data);
        if (strcmp(entities->GetIteratorName(), name) == 0 && !IsPendingRemoval(entity))
        {
            entities->EndIteration();
            Remove(entity);
            return;
        }
    }
}

void EntityManager::RemoveEntityByID(int id)
{
    // ID 0 is ignored; an unlisted ID gives NULL, which Remove ignores.
    if (id == 0) return;
    Remove(GetEntityByID(id));
}

void EntityManager::ClearNonPersistent()
{
    std::vector<RootEntity*> doomed;
    for (NamedListNode* node = FirstNode(); node; node = node->next)
    {
        // Persistence is told by the deleter pointer. Collecting first keeps the walk off nodes
        // that Remove may unlink at once when no pass is running.
        if (node->deleter != PersistentEntityDeleter) doomed.push_back(static_cast<RootEntity*>(node->data));
    }
    for (RootEntity* entity : doomed) Remove(entity);
}

bool EntityManager::IsSolidAt(int x, int y)
{
    // Every pixel that anything moving looks at comes here: only entities
    // that may have a solid area are asked, and only inside its bounds. By
    // index, as an entity's answer may add or remove entities. The slots of
    // entities that left are closed up before a walk, never during one (an
    // entity's answer may ask again).
    if (emptySolidSlots > 0 && solidWalks == 0) CloseUpSolid();
    // solidWalks counts nested walks; while it is above 0, DropFromSolid only nulls slots and
    // never closes them up.
    solidWalks++;
    bool solid = false;
    for (size_t i = 0; i < maybeSolid.size() && !solid; i++)
    {
        RootEntity* entity = maybeSolid[i];
        // Null slots belong to entities dropped earlier, possibly during this same walk.
        if (!entity || entity->IsOutsideSolidBounds(x, y) || IsPendingRemoval(entity)) continue;
        // The walk stops at the first solid answer. An entity that answers no and reports no solid
        // area is dropped from the array.
        if (entity->IsSolidAt(x, y)) solid = true;
        else if (entity->HasNoSolidArea()) DropFromSolid(entity);
    }
    solidWalks--;
    if (solid) return true;
    // One-way platforms hold only while a move asks for them.
    if (!gMovementFlags.landOnOneWayPlatforms) return false;
    NamedList* ladders = GetSpecialList("Ladder List");
    if (!ladders) return false;
    for (void* data = ladders->Begin(); data; data = ladders->Next())
    {
        RootEntity* entity = static_cast<RootEntity*>(data);
        if (!IsPendingRemoval(entity) && entity->IsCollidable() && entity->IsSolidAt(x, y))
        {
            ladders->EndIteration();
            return true;
        }
    }
    return false;
}

void EntityManager::SendReport()
{
    SocketManager* sockets = GetSocketManager();
    if (!sockets || !sockets->HasSocket(kVeskoBeatsSocketName)) return;
    // The tool's enemy count: this game reports none.
    SocketPacket report;
    MakeEntityReportPacket(&report, "Enemies", 0);
    sockets->SendPacket(kVeskoBeatsSocketName, report);
}

void EntityManager::Update()
{
    MapManager* map = GetMapManager();
    // This return comes before the debug push, so the push and pop stay paired. During an intro or
    // a level end, neither the sequencer nor any entity runs.
    if (map && (map->IsIntroActive() || map->IsLevelEnding())) return;
    DebugPushPrintOption("Debug_EntityManager", "[Entity Manager] Update Begin\n");
    DebugPrint("Size of list in Entity Manager %i\n", entities->GetCount());
    sequencer->Update();

    // The walk holds its own node: lookups, nested walks and the cursor may
    // be used during a turn, appended entities are reached in this pass, and
    // removals wait for its end.
    passDepth++;
    for (NamedListNode* node = FirstNode(); node;)
    {
        RootEntity* entity = static_cast<RootEntity*>(node->data);
        bool removed = IsPendingRemoval(entity);
        if (!removed)
        {
            DebugPrint("Updating %p %i %s %d- ", static_cast<void*>(entity), entity->GetTypeId(), node->name,
                       entity->GetObjectId());
            entity->UpdateIfEnabled();
            DebugPrint("Done\n");
        }
        // next is read after the turn, so entities appended during it are reached in this pass. It
        // stays valid because removals asked for during the pass only mark the entity.
        NamedListNode* next = node->next;
        // An entity whose destruct flag is set is deleted right after its own turn, unless a
        // removal request already covers it.
        if (!removed && !IsPendingRemoval(entity) && entity->IsDestructSet()) DeleteEntity(entity);
        node = next;
    }
    passDepth--;
    // Only the outermost pass sweeps, so a pass nested in an entity's turn leaves its removals to
    // the outer one.
    if (passDepth == 0) SweepPendingRemovals();

    SendReport();
    DebugPopPrint("[Entity Manager] Update Complete\n");
}

void EntityManager::Render()
{
    DebugPushPrint(false, "[Entity Manager] Render Begin\n");
    PushModelView();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // With no active camera, entities draw under the pushed model-view alone, unscaled.
    if (Camera* camera = GetActiveCamera())
    {
        float scale = camera->GetViewScale();
        glScalef(scale, scale, scale);
        camera->ApplyView();
    }
    passDepth++;
    for (NamedListNode* node = FirstNode(); node; node = node->next)
    {
        RootEntity* entity = static_cast<RootEntity*>(node->data);
        if (IsPendingRemoval(entity)) continue;
        DebugPrint("Rendering %p %i %s - ", static_cast<void*>(entity), entity->GetTypeId(), node->name);
        entity->Render();
        DebugPrint("Done\n");
    }
    passDepth--;
    if (passDepth == 0) SweepPendingRemovals();
    DebugPopPrint("[Entity Manager] Render Complete\n");
    PopModelView();
}

void EntityManager::RunSecondaryPass()
{
    passDepth++;
    for (NamedListNode* node = FirstNode(); node; node = node->next)
    {
        RootEntity* entity = static_cast<RootEntity*>(node->data);
        if (!IsPendingRemoval(entity)) entity->SecondaryPass();
    }
    passDepth--;
    if (passDepth == 0) SweepPendingRemovals();
}

float EntityManager::GetDistanceBetweenEntities(RootEntity* a, RootEntity* b)
{
    if (!a || !b)
    {
        fprintf(stderr, "EntityManager::GetDistanceBetweenEntities:  Failed, one of the entities %p/%p is invalid\n",
                static_cast<void*>(a), static_cast<void*>(b));
        return 10000.0f;
    }
    float x1, y1, z1, x2, y2, z2;
    a->FetchPosition(&x1, &y1, &z1);
    b->FetchPosition(&x2, &y2, &z2);
    // z is fetched but ignored: (0,0) to (3,4) gives 5 whatever the depths.
    float dx = x2 - x1;
    float dy = y2 - y1;
    return sqrtf(dx * dx + dy * dy);
}

float EntityManager::GetAngleBetweenEntities(RootEntity* a, RootEntity* b)
{
    if (!a || !b) return 361.0f;
    float x1, y1, z1, x2, y2, z2;
    a->FetchPosition(&x1, &y1, &z1);
    b->FetchPosition(&x2, &y2, &z2);
    double angle = atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1));
    // 57.29578 is degrees per radian. Adding 90 turns straight up (atan2 of -90) into 0, right
    // into 90, down into 180 and left into 270. Up-left gives -45, so results run from just above
    // -90 up to 270.
    return static_cast<float>(angle * 57.29578 + 90.0);
}

void EntityManager::InitSpecialLists()
{
    // No sub-list is kept yet.
}

void EntityManager::RegisterSpecialObject(const char* list, const char* name, RootEntity* entity,
                                          ListDeleter deleter)
{
    if (!list || !name || !entity) return;
    NamedList* sub = GetSpecialList(list);
    if (!sub)
    {
        // The sub-list must already exist; this never creates one.
        DebugForcePrint("EM::RegisterSpecialObject:  Error, no sub-list %s\n", list);
        return;
    }
    sub->PushBack(name, entity, deleter);
}

void EntityManager::RegisterSpecialObject(const char* list, const char* name, RootEntity* entity)
{
    RegisterSpecialObject(list, name, entity, NullDeleter);
}

NamedList* EntityManager::AddSpecialList(const char* name)
{
    if (!name) return nullptr;
    NamedList* sub = GetSpecialList(name);
    if (sub) return sub;
    sub = new NamedList(false);
    specialLists->PushBack(name, sub, DeleteNamedList);
    return sub;
}

NamedList* EntityManager::GetSpecialList(const char* name)
{
    return static_cast<NamedList*>(specialLists->Find(name));
}

void EntityManager::DetachFromSpecialLists(RootEntity* entity)
{
    if (!entity) return;
    for (void* data = specialLists->Begin(); data; data = specialLists->Next())
    {
        NamedList* sub = static_cast<NamedList*>(data);
        bool owns = sub->OwnsData();
        // Ownership is switched off while the entity is taken out, so a sub-list set to own its
        // data cannot delete it. The loop removes every registered copy, and the flag is then put
        // back.
        sub->SetOwnsData(false);
        while (sub->RemoveData(entity))
        {
        }
        sub->SetOwnsData(owns);
    }
}

void EntityManager::ClearSpecialLists()
{
    specialLists->Clear();
    // InitSpecialLists adds none, so this leaves no sub-list.
    InitSpecialLists();
}

void EntityManager::PrintSpecialLists()
{
    for (void* data = specialLists->Begin(); data; data = specialLists->Next())
    {
        fprintf(stderr, "Special list %s has %d contents\n", specialLists->GetIteratorName(),
                static_cast<NamedList*>(data)->GetCount());
    }
}
