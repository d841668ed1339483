#pragma once

#include "core/ListDeleters.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class EventSequencer;
class NamedList;
struct NamedListNode;
class PlayerTarrow;
class RootEntity;

// Marks the player's entry as persistent; deletes nothing.
void PersistentEntityDeleter(void* data);

// The engine's one list of live entities. It creates the player and keeps it
// as the persistent first entry "Player"; every other entity handed to it
// lives until its destruct flag is seen, a map loads or the level select is
// entered. Entities update and draw in list order.
class EntityManager
{
public:
    EntityManager();
    ~EntityManager();

    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // Hands the entity over, appended under the name; NULL name or entity is
    // ignored. The last ID becomes the entity's object ID.
    void AddEntity(const char* name, RootEntity* entity, ListDeleter deleter);
    void AddBorrowedEntity(const char* name, RootEntity* entity);

    // "This" in any case is the script active object when that is a live
    // entity; otherwise the first entity listed under exactly that name.
    RootEntity* GetEntity(const char* name);
    RootEntity* GetEntityByID(int id);
    RootEntity* FindEntityByPrefix(const char* text);
    int GetLastID() const { return lastId; }
    PlayerTarrow* GetPlayer() const { return player; }
    NamedList* GetEntityList() const { return entities; }
    EventSequencer* GetSequencer() const { return sequencer; }
    // New non-owning lists of the matching entities under "X"; the caller
    // deletes them.
    NamedList* GetEntitiesOfType(int type);
    NamedList* GetEntitiesInTypeRange(int lo, int hi);

    // Removals asked for while the entities update or draw take the entity
    // out of the walk and of every lookup at once, and delete it when the
    // pass is over, so no entity is deleted under its own turn.
    void RemoveEntity(const char* name);
    void RemoveEntityByID(int id);
    // Deletes every entity but the persistent ones.
    void ClearNonPersistent();

    bool IsSolidAt(int x, int y);
    void Update();
    void Render();
    void RunSecondaryPass();

    void SetMouseState(int state) { mouseState = state; }
    int GetMouseState() const { return mouseState; }

    // 10000 (with a message) when either is NULL.
    float GetDistanceBetweenEntities(RootEntity* a, RootEntity* b);
    // Degrees clockwise from straight up (y grows downward); 361 when either
    // is NULL.
    float GetAngleBetweenEntities(RootEntity* a, RootEntity* b);

    // Named sub-lists an entity may also be registered in.
    void InitSpecialLists();
    void RegisterSpecialObject(const char* list, const char* name, RootEntity* entity, ListDeleter deleter);
    void RegisterSpecialObject(const char* list, const char* name, RootEntity* entity);
    NamedList* GetSpecialList(const char* name);
    // The sub-list of that name, made (non-owning) when missing. The game
    // makes none; InitSpecialLists is the place for those it would keep.
    NamedList* AddSpecialList(const char* name);
    void DetachFromSpecialLists(RootEntity* entity);
    void ClearSpecialLists();
    void PrintSpecialLists();

private:
    NamedListNode* FirstNode();
    bool IsPendingRemoval(const RootEntity* entity) const;
    // Deletes now, or once the current pass is over.
    void Remove(RootEntity* entity);
    void DeleteEntity(RootEntity* entity);
    void Index(RootEntity* entity);
    void SweepPendingRemovals();
    // The report to the debugging tool, while its link exists.
    void SendReport();

    PlayerTarrow* player;
    int lastId;
    NamedList* entities;
    [[maybe_unused]] bool spareFlag;
    NamedList* spareList;
    NamedList* specialLists;
    EventSequencer* sequencer;
    int mouseState;
    [[maybe_unused]] bool spareFlag2;

    // Depth of the update and render passes now running, and the entities
    // removed during them.
    int passDepth;
    std::vector<RootEntity*> pendingRemovals;
    std::unordered_set<const RootEntity*> pendingSet;

    // Kept beside the list, for the queries every tick makes many times
    // over: the listed entities by object ID, and, in list order, those that
    // may have a solid area (an entity leaves once RootEntity's own
    // IsSolidAt has answered for it). An entity that leaves the latter
    // leaves an empty slot, found through solidSlot, so that clearing a map
    // of thousands of entities is not a shift of the rest for each; the
    // slots are closed up at the next question, or once they are half.
    std::unordered_map<int, RootEntity*> byId;
    std::vector<RootEntity*> maybeSolid;
    std::unordered_map<const RootEntity*, size_t> solidSlot;
    size_t emptySolidSlots = 0;
    int solidWalks = 0;
    void DropFromSolid(const RootEntity* entity);
    void CloseUpSolid();
};

EntityManager* GetEntityManager();
