/*
 * Tests the entity manager over the world test fixture. They cover the turn-by-turn update walk
 * with entities that destruct, append others or are removed in the middle of it, the player kept
 * as the persistent first entry, and the rest during the intro and level end. They also cover
 * solidity and id lookups as entities come and go, the "This" name, and the Lua bindings for
 * pushing, distances, angles and collision. The expected logs show that each probe logs its tag on
 * its turn and "~" with its tag when deleted, so one log records both the walk order and the
 * deletion order. The debug-link tests connect a loopback peer and read each update's report off
 * the wire.
 */
#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "debuglink/SocketManager.h"
#include "debuglink/SocketPacket.h"
#include "debuglink/VeskoSocket.h"
#include "engine/EngineRecord.h"
#include "scripting/DataLibrary.h"
#include "support/LoopbackPeer.h"
#include "support/StderrCapture.h"
#include "world/EntityManager.h"
#include "world/EventSequencer.h"
#include "world/MapManager.h"
#include "world/RootEvent.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// A RootObject that is no entity: set as the active object, it lets "This" exist for EM_Exists
// while GetEntity finds no entity for it.
class PlainObject : public RootObject
{
};

// An entity with RootEntity's own solidity: solid nowhere.
class PlainEntity : public RootEntity
{
};

// An event that logs each of its steps and never completes.
class LoggingEvent : public RootEvent
{
public:
    // The log is not owned; it points at the fixture's log, which outlives the event.
    explicit LoggingEvent(Log* target) : log(target) {}
    // Each call adds one "event", so the count of "event" lines counts the updates in which the
    // sequencer ran it.
    void Execute() override { log->push_back("event"); }
    Log* log;
};

class EntityManagerTest : public WorldTest
{
protected:
    EntityManager* Entities() { return GetEntityManager(); }
    // The names in list order, which is the order the update walk takes, so tests compare walk
    // order and membership at once.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        NamedList* list = Entities()->GetEntityList();
        for (int i = 0; i < list->GetCount(); i++) names.push_back(list->GetNameAt(i));
        return names;
    }
};
}

TEST_F(EntityManagerTest, ThePlayerIsThePersistentFirstEntry)
{
    PlayerTarrow* player = GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Names(), std::vector<std::string>({"Player"}));
    EXPECT_EQ(Entities()->GetEntityList()->GetFirst(), player);
    // With only the player listed, the last id handed out is 0.
    EXPECT_EQ(Entities()->GetLastID(), 0);

    ProbeEntity* a = AddProbe("A");
    AddProbe("B");
    ProbeEntity unlisted(nullptr, "unlisted");
    Entities()->AddEntity(nullptr, &unlisted, DeleteRootObject);
    Entities()->AddEntity("C", nullptr, DeleteRootObject);
    // The last id is A's plus one, which leaves room only for B: the adds with no name and with no
    // entity raise it no further.
    EXPECT_EQ(Entities()->GetLastID(), a->GetObjectId() + 1);
    EXPECT_EQ(Entities()->GetEntityByID(a->GetObjectId()), a);
    EXPECT_EQ(Entities()->GetEntity("A"), a);
    // Name lookup is case-sensitive: "a" finds nothing.
    EXPECT_EQ(Entities()->GetEntity("a"), nullptr);

    Entities()->ClearNonPersistent();
    EXPECT_EQ(Names(), std::vector<std::string>({"Player"}));
    // Only A and B are deleted, in list order; the stack probe was never listed, so it gets no "~"
    // entry.
    EXPECT_EQ(log, Log({"~A", "~B"}));
    EXPECT_EQ(GetPlayer(), player);
}

// Whichever of the three probes flags itself is deleted right after its own turn, and the walk
// goes on to the next, as the rows show: for B, the log reads A, B, ~B, C.
TEST_F(EntityManagerTest, SelfDestructDeletesAfterTheTurnAndTheWalkGoesOn)
{
    struct Row
    {
        const char* destructs;
        Log expected;
        std::vector<std::string> left;
    };
    const Row rows[] = {
        {"A", {"A", "~A", "B", "C"}, {"Player", "B", "C"}},
        {"B", {"A", "B", "~B", "C"}, {"Player", "A", "C"}},
        {"C", {"A", "B", "C", "~C"}, {"Player", "A", "B"}},
    };
    for (const Row& row : rows)
    {
        for (const char* tag : {"A", "B", "C"})
        {
            ProbeEntity* probe = AddProbe(tag);
            if (row.destructs == probe->tag) probe->onUpdate = [](ProbeEntity* self) { self->SetDestruct(true); };
        }
        log.clear();
        Entities()->Update();
        EXPECT_EQ(log, row.expected) << row.destructs;
        EXPECT_EQ(Names(), row.left) << row.destructs;
        // Clears the probes between rows so each row starts from the player alone.
        Entities()->ClearNonPersistent();
    }
}

// The player's own destruct flag takes it off the list but does not delete it: GetPlayer still
// returns the same object, name intact.
TEST_F(EntityManagerTest, ThePlayersOwnDestructTakesItOffTheListOnly)
{
    PlayerTarrow* player = GetPlayer();
    AddProbe("A");
    player->SetDestruct(true);
    Entities()->Update();
    EXPECT_EQ(Names(), std::vector<std::string>({"A"}));
    EXPECT_EQ(GetPlayer(), player);
    EXPECT_STREQ(player->GetName(), "Player");
}

TEST_F(EntityManagerTest, AppendsAndOthersFlagsCountInTheSamePass)
{
    ProbeEntity* a = AddProbe("A");
    ProbeEntity* b = AddProbe("B");
    // During A's turn B is flagged and D appended; B still gets its turn before it is deleted, and
    // D gets one in the same pass.
    a->onUpdate = [this, b](ProbeEntity* self) {
        b->SetDestruct(true);
        AddProbe("D");
        // Clears the hook so it runs once only.
        self->onUpdate = nullptr;
    };
    Entities()->Update();
    EXPECT_EQ(log, Log({"A", "B", "~B", "D"}));
    EXPECT_EQ(Names(), std::vector<std::string>({"Player", "A", "D"}));
}

// The walk must read the next entry after a turn, not before it: at the end
// of the list the entry appended during the turn is not there yet.
TEST_F(EntityManagerTest, AnEntityAppendedByTheLastOneIsUpdatedInTheSamePass)
{
    struct Row
    {
        const char* what;
        bool lastDestructs;
        Log expected;
        std::vector<std::string> left;
    };
    const Row rows[] = {
        // C, last in its turn, appends D, which appends E in its own.
        {"a chain of appends", false, {"A", "B", "C", "D", "E"}, {"Player", "A", "B", "C", "D", "E"}},
        {"the last one also destructs", true, {"A", "B", "C", "~C", "D", "E"}, {"Player", "A", "B", "D", "E"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        AddProbe("A");
        AddProbe("B");
        ProbeEntity* c = AddProbe("C");
        bool destructs = row.lastDestructs;
        // The flag is captured by value so the lambda keeps the row's value whatever happens to
        // the loop variable.
        c->onUpdate = [this, destructs](ProbeEntity* self) {
            ProbeEntity* d = AddProbe("D");
            d->onUpdate = [this](ProbeEntity* me) {
                AddProbe("E");
                me->onUpdate = nullptr;
            };
            if (destructs) self->SetDestruct(true);
            self->onUpdate = nullptr;
        };
        log.clear();
        Entities()->Update();
        EXPECT_EQ(log, row.expected);
        EXPECT_EQ(Names(), row.left);
        Entities()->ClearNonPersistent();
    }
}

TEST_F(EntityManagerTest, TurnsSurviveLookupsNestedWalksAndRemovals)
{
    ProbeEntity* a = AddProbe("A");
    ProbeEntity* b = AddProbe("B");
    ProbeEntity* c = AddProbe("C");
    AddProbe("D");
    a->onUpdate = [this, b, c](ProbeEntity* self) {
        NamedList* list = Entities()->GetEntityList();
        int walked = 0;
        // The loop condition keeps data non-null, so each step adds one: five entries (Player, A,
        // B, C, D) in this walk and five in the cursor walk make 10, and A's own turn survives
        // both walks.
        for (void* data = list->Begin(); data; data = list->Next()) walked += data != nullptr;
        for (list->CursorFirst(); list->GetCursorNode(); list->CursorNext()) walked++;
        EXPECT_EQ(walked, 10);
        EXPECT_EQ(Entities()->GetEntity("C"), c);
        // The next entry and the one whose turn it is: both gone from the
        // walk and from lookups at once, deleted after the pass.
        Entities()->RemoveEntity("B");
        // Removes the entity whose turn it is, by id; its turn runs on, as "A still here" in the
        // log shows.
        Entities()->RemoveEntityByID(self->GetObjectId());
        EXPECT_EQ(Entities()->GetEntity("B"), nullptr);
        EXPECT_EQ(Entities()->GetEntityByID(b->GetObjectId()), nullptr);
        EXPECT_EQ(Entities()->GetEntity("A"), nullptr);
        log.push_back(self->tag + " still here");
    };
    // C's turn clears every non-persistent entity, so D never gets a turn, yet E, appended
    // afterwards, is updated in the same pass.
    c->onUpdate = [this](ProbeEntity*) {
        Entities()->ClearNonPersistent();
        AddProbe("E");
    };
    Entities()->Update();
    // Deletions wait for the end of the pass: the removed B and A go first, in removal order, then
    // the cleared C and D.
    EXPECT_EQ(log, Log({"A", "A still here", "C", "E", "~B", "~A", "~C", "~D"}));
    EXPECT_EQ(Names(), std::vector<std::string>({"Player", "E"}));
}

// Both the intro and the warp stop entity turns and sequencer events: after either begins, two
// more updates add nothing to the log.
TEST_F(EntityManagerTest, EntitiesAndEventsRestDuringTheIntroAndTheLevelEnd)
{
    struct Row
    {
        const char* what;
        void (MapManager::*begin)();
    };
    const Row rows[] = {{"intro", &MapManager::BeginLevelIntro}, {"level end", &MapManager::BeginWarp}};
    AddProbe("A");
    Entities()->GetSequencer()->PushEvent("e", new LoggingEvent(&log));
    for (const Row& row : rows)
    {
        EngineRecord* e = GetEngineRecord();
        // A fresh map manager undoes the previous row's intro or warp, so each row's first update
        // runs normally.
        delete e->mapManager;
        e->mapManager = new MapManager();
        log.clear();
        Entities()->Update();
        EXPECT_EQ(log, Log({"event", "A"})) << row.what;
        (GetMapManager()->*row.begin)();
        Entities()->Update();
        Entities()->Update();
        EXPECT_EQ(log, Log({"event", "A"})) << row.what;
    }
}

TEST_F(EntityManagerTest, SolidityStopsAtTheFirstSolidEntity)
{
    ProbeEntity* a = AddProbe("A");
    a->solidX = 4;
    a->solidY = 5;
    // Solid only at the probe's own point: (5, 4) swaps the coordinates and misses.
    EXPECT_TRUE(Entities()->IsSolidAt(4, 5));
    EXPECT_FALSE(Entities()->IsSolidAt(5, 4));
    // Type 0 holds A alone, the player having its own type code; the returned list belongs to the
    // caller, hence the delete.
    NamedList* walls = Entities()->GetEntitiesOfType(0);
    EXPECT_EQ(walls->GetCount(), 1);
    EXPECT_EQ(walls->GetFirst(), a);
    delete walls;
    NamedList* players = Entities()->GetEntitiesOfType(PlayerTarrow::kTypeCode);
    EXPECT_EQ(players->GetFirst(), GetPlayer());
    delete players;
}

TEST_F(EntityManagerTest, SolidityAndLookupsByIdFollowEntitiesAddedAndDeleted)
{
    ProbeEntity* a = AddProbe("A");
    a->solidX = 4;
    a->solidY = 5;
    PlainEntity* plain = new PlainEntity();
    Entities()->AddEntity("Plain", plain, DeleteRootObject);
    ProbeEntity* b = AddProbe("B");
    b->solidX = 7;
    b->solidY = 7;
    int bId = b->GetObjectId();

    // Past the plain entity, which answers once and is not asked again.
    EXPECT_FALSE(plain->HasNoSolidArea());
    // The plain entity, not solid, is asked once during this query and flagged, so later queries
    // skip it.
    EXPECT_TRUE(Entities()->IsSolidAt(7, 7));
    EXPECT_TRUE(plain->HasNoSolidArea());
    EXPECT_FALSE(b->HasNoSolidArea());
    EXPECT_TRUE(Entities()->IsSolidAt(4, 5));
    EXPECT_FALSE(Entities()->IsSolidAt(7, 8));
    EXPECT_EQ(Entities()->GetEntityByID(bId), b);
    EXPECT_EQ(Entities()->GetEntityByID(plain->GetObjectId()), plain);

    // Removal drops B from the solidity query and the id lookup at once.
    Entities()->RemoveEntity("B");
    EXPECT_EQ(Entities()->GetEntityByID(bId), nullptr);
    EXPECT_FALSE(Entities()->IsSolidAt(7, 7));
    ProbeEntity* c = AddProbe("C");
    c->solidX = 7;
    c->solidY = 7;
    int cId = c->GetObjectId();
    EXPECT_TRUE(Entities()->IsSolidAt(7, 7));
    EXPECT_EQ(Entities()->GetEntityByID(cId), c);

    Entities()->ClearNonPersistent();
    EXPECT_FALSE(Entities()->IsSolidAt(4, 5));
    EXPECT_EQ(Entities()->GetEntityByID(cId), nullptr);
    // The persistent player is still found by id after the clear.
    EXPECT_EQ(Entities()->GetEntityByID(GetPlayer()->GetObjectId()), GetPlayer());
}

TEST_F(EntityManagerTest, SolidityHoldsWhileManyEntitiesLeaveTheQuestion)
{
    // Plain entities drop out of the question as they answer, in the middle
    // of a walk; the slots close up once half are empty, and the walk still
    // reaches every entity behind them.
    for (int i = 0; i < 9; i++) Entities()->AddEntity("Plain", new PlainEntity(), DeleteRootObject);
    ProbeEntity* wall = AddProbe("Wall");
    wall->solidX = 4;
    wall->solidY = 5;
    EXPECT_TRUE(Entities()->IsSolidAt(4, 5));
    EXPECT_FALSE(Entities()->IsSolidAt(5, 5));

    // Many walls deleted, most of them in front of those that stay.
    std::vector<int> kept;
    for (int i = 0; i < 30; i++)
    {
        ProbeEntity* probe = AddProbe("P" + std::to_string(i));
        probe->solidX = 100 + i;
        probe->solidY = 7;
        if (i % 5 == 4) kept.push_back(i);
    }
    for (int i = 0; i < 30; i++)
        if (i % 5 != 4) Entities()->RemoveEntity(("P" + std::to_string(i)).c_str());
    // Of the 30 walls, 24 were removed and the 6 with i % 5 == 4 (4, 9, ..., 29) remain, each
    // still answering at its own x.
    for (int i = 0; i < 30; i++) EXPECT_EQ(Entities()->IsSolidAt(100 + i, 7), i % 5 == 4) << i;
    EXPECT_TRUE(Entities()->IsSolidAt(4, 5));
    Entities()->ClearNonPersistent();
    // After the clear no kept wall answers, so the query holds nothing left over from deleted
    // walls.
    for (int i : kept) EXPECT_FALSE(Entities()->IsSolidAt(100 + i, 7)) << i;
}

TEST_F(EntityManagerTest, ThisIsTheActiveEntityInAnyCase)
{
    DataLibrary* library = GetDataLibrary();
    ProbeEntity* a = AddProbe("A");
    PlainObject plain;
    struct Row
    {
        void* active;
        RootEntity* entity;  // what GetEntity("This") gives
        const char* exists;  // what EM_Exists("This") says
    };
    // With A active, "This" finds A; with a plain object, GetEntity gives nothing while EM_Exists
    // still says true; with nothing active, both say no.
    const Row rows[] = {{a, a, "true"}, {&plain, nullptr, "true"}, {nullptr, nullptr, "false"}};
    for (const Row& row : rows)
    {
        // "This" is matched in any letter case, unlike other names.
        for (const char* spelling : {"This", "this", "THIS", "tHiS"})
        {
            library->SetActiveObjectPointer(row.active);
            EXPECT_EQ(Entities()->GetEntity(spelling), row.entity) << spelling;
            ASSERT_TRUE(Run(std::string("r = EM_Exists('") + spelling + "')"));
            EXPECT_EQ(Text("r"), row.exists) << spelling;
        }
    }
}

// Every form pushes one stack entry whatever it finds, so the pop always gets back the player.
TEST_F(EntityManagerTest, PushEntityAlwaysSavesTheActiveObjectFirst)
{
    DataLibrary* library = GetDataLibrary();
    ProbeEntity* a = AddProbe("A");
    std::string id = std::to_string(a->GetObjectId());
    struct Row
    {
        std::string code;
        void* active;
    };
    // Only the exact name and "By ID" with two arguments make A active; the lowercase form, a
    // third argument, the special list and an unknown name leave nothing active.
    const Row rows[] = {
        {"EM_PushEntity('A')", a},
        {"EM_PushEntity('This')", nullptr},
        {"EM_PushEntity('By ID', " + id + ")", a},
        {"EM_PushEntity('by id', " + id + ")", nullptr},
        {"EM_PushEntity('By ID', " + id + ", 1)", nullptr},
        {"EM_PushEntity('SpecialList', 'Ladder List', 'A')", nullptr},
        {"EM_PushEntity('Nobody')", nullptr},
    };
    for (const Row& row : rows)
    {
        library->SetActiveObjectPointer(GetPlayer());
        int depth = library->GetActiveStackDepth();
        ASSERT_TRUE(Run(row.code));
        EXPECT_EQ(library->GetActiveObject(), row.active) << row.code;
        EXPECT_EQ(library->GetActiveStackDepth(), depth + 1) << row.code;
        ASSERT_TRUE(Run("DL_PopActiveEntity()"));
        EXPECT_EQ(library->GetActiveObject(), static_cast<void*>(GetPlayer())) << row.code;
    }
}

TEST_F(EntityManagerTest, DistancesAndAngles)
{
    ProbeEntity* a = AddProbe("A");
    ProbeEntity* b = AddProbe("B");
    a->x = 10;
    a->y = 10;
    struct Row
    {
        float bx, by;
        double distance;
        double angle;
    };
    // y grows downward: straight above is 0, then clockwise.
    const Row rows[] = {
        {10, 0, 10, 0}, {20, 10, 10, 90}, {10, 20, 10, 180}, {0, 10, 10, 270}, {13, 14, 5, 143.130102},
    };
    for (const Row& row : rows)
    {
        b->x = row.bx;
        b->y = row.by;
        ASSERT_TRUE(Run("d = EM_GetDistanceBetweenEntities('A', 'B') a = EM_GetAngleBetweenEntities('A', 'B')"));
        EXPECT_NEAR(Number("d"), row.distance, 1e-4) << row.bx << "," << row.by;
        EXPECT_NEAR(Number("a"), row.angle, 1e-4) << row.bx << "," << row.by;
    }

    StderrCapture err;
    ASSERT_TRUE(Run("d = EM_GetDistanceBetweenEntities('A', 'Nobody') a = EM_GetAngleBetweenEntities('Nobody', 'A')"));
    // A missing entity prints one failure line and returns 10000 for distance and 361 for angle,
    // values outside any real result.
    EXPECT_EQ(err.Text().rfind("EntityManager::GetDistanceBetweenEntities:  Failed, one of the entities ", 0), 0u);
    EXPECT_EQ(Number("d"), 10000);
    EXPECT_EQ(Number("a"), 361);
}

TEST_F(EntityManagerTest, CollisionInItsThreeForms)
{
    AddProbe("A");
    // The player's box is (0, -22)-(15, 0); only the player is collidable.
    struct Row
    {
        const char* code;
        const char* result;
        bool failedLine;
    };
    // Edges count as touching: (15, 0)-(30, 10) meets the player's box at its corner (15, 0),
    // while x 16 misses; two rectangles sharing the corner (10, 10) collide.
    const Row rows[] = {
        {"r = EM_AreEntitiesColliding('Player', 'Player')", "true", false},
        {"r = EM_AreEntitiesColliding('Player', 'A')", "false", false},
        {"r = EM_AreEntitiesColliding('Player', 'Nobody')", "false", false},
        {"r = EM_AreEntitiesColliding(15, 0, 30, 10, 'Player')", "true", false},
        {"r = EM_AreEntitiesColliding(16, 0, 30, 10, 'Player')", "false", false},
        {"r = EM_AreEntitiesColliding(0, 0, 10, 10, 'A')", "false", true},
        {"r = EM_AreEntitiesColliding(0, 0, 10, 10, 'Nobody')", "false", true},
        {"r = EM_AreEntitiesColliding(0, 0, 10, 10, 10, 10, 20, 20)", "true", false},
        {"r = EM_AreEntitiesColliding(0, 0, 10, 10, 11, 10, 20, 20)", "false", false},
    };
    for (const Row& row : rows)
    {
        StderrCapture err;
        ASSERT_TRUE(Run(row.code));
        EXPECT_EQ(Text("r"), row.result) << row.code;
        std::string text = err.Text();
        // A failure line is printed only when the rectangle form names a non-collidable or unknown
        // entity.
        EXPECT_EQ(text.rfind("Failed ", 0) == 0, row.failedLine) << row.code << ": " << text;
    }
}

namespace
{
// The report on the wire: length 42, type 4, the name field "Enemies" with
// zeros to 32 bytes, then the count 0 in four bytes.
const std::string kReportBytes = std::string("\x2a\0\0\0\x04\0", 6) + "Enemies" + std::string(25, '\0') +
                                 std::string(4, '\0');

// A marker sent after updates that should have sent nothing: the peer's
// next packet is the marker exactly when they sent nothing.
void SendMarker(SocketManager* sockets, const char* name)
{
    SocketPacket marker;
    // A text packet of 4 bytes, "mark", which NextIsMarker recognises.
    MakeSocketPacket(&marker, SOCKET_PACKET_TEXT, "mark", 4);
    sockets->SendPacket(name, marker);
}

// Completes the named socket's connect to the peer and reads the request
// the completing update sent; false when that packet was something else.
bool FinishConnect(SocketManager* sockets, const char* name, LoopbackPeer& peer)
{
    if (!peer.Accept()) return false;
    // Polls up to 2000 updates for the connect to finish.
    for (int i = 0; i < 2000 && sockets->GetSocket(name)->IsConnecting(); i++) sockets->Update();
    LoopbackPeer::Packet request;
    // The identify request must be the first packet, so anything sent while connecting would fail
    // this check.
    return !sockets->GetSocket(name)->IsConnecting() && peer.ReadPacket(&request) &&
           request.type == SOCKET_PACKET_IDENTIFY_REQUEST;
}

::testing::AssertionResult NextIsMarker(LoopbackPeer& peer)
{
    LoopbackPeer::Packet packet;
    if (!peer.ReadPacket(&packet)) return ::testing::AssertionFailure() << "nothing came";
    if (packet.type == SOCKET_PACKET_TEXT && packet.contents == "mark") return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a packet of type " << packet.type << " came first";
}
}

TEST_F(EntityManagerTest, EachUpdateReportsOnTheDebugLinkOnceItIsConnected)
{
    SocketManager* sockets = new SocketManager();
    GetEngineRecord()->socketManager = sockets;
    LoopbackPeer peer;
    Entities()->Update();  // no link yet
    sockets->AddSocket(kVeskoBeatsSocketName, "127.0.0.1", peer.Port());
    ASSERT_TRUE(sockets->GetSocket(kVeskoBeatsSocketName)->IsConnecting());
    // Made while the socket is still connecting, so its report is dropped rather than queued.
    Entities()->Update();  // pending: dropped
    EXPECT_TRUE(FinishConnect(sockets, kVeskoBeatsSocketName, peer)) << "nothing was sent while connecting";

    // One report an update, after the entities.
    AddProbe("A");
    for (int i = 0; i < 3; i++) Entities()->Update();
    std::string bytes;
    // Three updates give three 42-byte reports, each sent after the entities' turns, as the log
    // shows.
    ASSERT_TRUE(peer.ReadExact(&bytes, 3 * kReportBytes.size()));
    EXPECT_EQ(bytes, kReportBytes + kReportBytes + kReportBytes);
    EXPECT_EQ(log, Log({"A", "A", "A"}));

    // The intro rests the entities and the report with them.
    GetMapManager()->BeginLevelIntro();
    Entities()->Update();
    // With the entities at rest, the marker arriving first proves no report was sent.
    SendMarker(sockets, kVeskoBeatsSocketName);
    EXPECT_TRUE(NextIsMarker(peer));

    // A socket of another name hears nothing.
    delete GetEngineRecord()->mapManager;
    GetEngineRecord()->mapManager = new MapManager();
    LoopbackPeer other;
    sockets->AddSocket("Other", "127.0.0.1", other.Port());
    ASSERT_TRUE(FinishConnect(sockets, "Other", other));
    Entities()->Update();
    // The named link still gets exactly one report while the other socket hears only the marker.
    ASSERT_TRUE(peer.ReadExact(&bytes, kReportBytes.size()));
    EXPECT_EQ(bytes, kReportBytes);
    SendMarker(sockets, "Other");
    EXPECT_TRUE(NextIsMarker(other));
}
