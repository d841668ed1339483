/*
 * Tests how SocketManager keeps its named VeskoSocket links. Links are added by name and advanced
 * by Update, and a link is dropped in the same update that finds it closed or failed, while the
 * walk goes on to the other sockets. Loopback peers act as the remote ends and read back what is
 * written. StderrCapture records the log, so each ending is checked by its exact message. The last
 * test installs a manager in the engine record, drives it through each gear's timer and checks
 * that CleanUp closes its sockets and clears the manager.
 */
#include "core/OptionsManager.h"
#include "debuglink/SocketManager.h"
#include "debuglink/VeskoSocket.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/LoopState.h"
#include "engine/Startup.h"
#include "support/EngineFixture.h"
#include "support/LoopbackPeer.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Updates the manager until the named socket has finished connecting or is
// gone; false when neither happened.
bool UpdateUntilSettled(SocketManager& manager, const char* name)
{
    // The wait is bounded at 2000 updates. A socket that is gone counts as settled, just like one
    // that has finished connecting.
    for (int i = 0; i < 2000; i++)
    {
        VeskoSocket* socket = manager.GetSocket(name);
        if (!socket || !socket->IsConnecting()) return true;
        manager.Update();
    }
    return false;
}

// The 36 content bytes are a 32-byte zero-padded name field and a 4-byte count, here 0. So
// "Enemies" followed by 29 zeros covers both.
bool ReadReport(LoopbackPeer& peer)
{
    LoopbackPeer::Packet packet;
    return peer.ReadPacket(&packet) && packet.length == 42 && packet.type == 4 &&
           packet.contents == std::string("Enemies") + std::string(29, '\0');
}

void SendReportIfLinked(SocketManager& manager, const char* name)
{
    // What an entity update does while the link exists.
    if (!manager.HasSocket(name)) return;
    SocketPacket report;
    MakeEntityReportPacket(&report, "Enemies", 0);
    // SendPacket looks the socket up by name each time, so the report goes nowhere once the socket
    // has been removed.
    manager.SendPacket(name, report);
}
}

// Three endings for a connected socket: a type-1 close packet from the peer, an orderly close and
// a reset. Each must remove the socket during the one Update that reads it, and the socket added
// after it must remain.
TEST(SocketManager, ASocketThatClosesIsRemovedInTheSameUpdate)
{
    enum Ending
    {
        CLOSE_PACKET,
        PEER_CLOSES,
        PEER_RESETS
    };
    struct Case
    {
        Ending ending;
        const char* message;
    } cases[] = {
        {CLOSE_PACKET, ""},
        {PEER_CLOSES, "VeskoSocket:  The remote client closed the connection.\n"},
        {PEER_RESETS, "VeskoSocket:  Error when reading from the socket.\n-Last Winsock error was 104\n"},
    };
    for (const Case& c : cases)
    {
        LoopbackPeer peer, other;
        SocketManager manager;
        // Other only has to stay in the list past Probe's removal.
        manager.AddSocket("Probe", "127.0.0.1", peer.Port());
        manager.AddSocket("Other", "127.0.0.1", other.Port());
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(UpdateUntilSettled(manager, "Probe"));
        ASSERT_TRUE(manager.HasSocket("Probe"));
        LoopbackPeer::Packet request;
        // The first packet on the link is the identification request, type 2.
        ASSERT_TRUE(peer.ReadPacket(&request));
        EXPECT_EQ(request.type, 2);

        // The report goes out on every update while the socket is there.
        for (int i = 0; i < 3; i++)
        {
            SendReportIfLinked(manager, "Probe");
            EXPECT_TRUE(ReadReport(peer)) << i;
        }

        // A type-1 packet with empty contents ends the link without any log message, unlike the
        // two endings from the peer's side.
        if (c.ending == CLOSE_PACKET)
        {
            ASSERT_TRUE(peer.WritePacket(1, ""));
        }
        if (c.ending == PEER_CLOSES) peer.Close();
        if (c.ending == PEER_RESETS) peer.Reset();
        // Once the event is readable, the single Update below is sure to see it.
        ASSERT_TRUE(WaitReadable(manager.GetSocket("Probe")->GetHandle()));
        StderrCapture capture;
        manager.Update();
        EXPECT_EQ(capture.Text(), c.message);
        EXPECT_FALSE(manager.HasSocket("Probe")) << c.ending;
        EXPECT_TRUE(manager.HasSocket("Other")) << "the walk goes on past a removed socket";
        // Probe is gone, so this send is skipped. After a close packet the peer then sees the link
        // closed from the manager's side.
        SendReportIfLinked(manager, "Probe");
        if (c.ending == CLOSE_PACKET)
        {
            EXPECT_TRUE(peer.SeesClose());
        }
    }
}

// A failed connect is logged, and the socket is removed on update. This holds whether refusal
// comes during the attempt or the address text cannot be used at all.
TEST(SocketManager, AFailedConnectIsReportedAndTheSocketRemoved)
{
    RefusingPort refusing;
    struct Case
    {
        const char* address;
        int port;
        const char* afterAdding;
        const char* onUpdate;
    } cases[] = {
        // Refused once the attempt is under way.
        {"127.0.0.1", refusing.Port(), "Socket is connecting...\n",
         "VeskoSocket:  Error when connecting.\n-Last Winsock error was 111\n"},
        // An address text that is no address fails at once: the socket has
        // no role, and its read fails.
        {"no.such.address", 6012, "VeskoSocket:  Error when connecting.\n-Last Winsock error was ",
         "VeskoSocket:  Error when reading from the socket.\n-Last Winsock error was 9\n"},
    };
    for (const Case& c : cases)
    {
        SocketManager manager;
        StderrCapture adding;
        // AddSocket logs the non-blocking boot, then either the start of the connect or its
        // immediate failure. The error number of an immediate failure is not compared.
        manager.AddSocket("Probe", c.address, c.port);
        std::string added = adding.Text();
        EXPECT_NE(added.find("Booted in non-blocking mode.\n"), std::string::npos) << added;
        EXPECT_NE(added.find(c.afterAdding), std::string::npos) << added;
        ASSERT_TRUE(manager.HasSocket("Probe")) << "joins the list whatever the outcome";

        StderrCapture updating;
        // Updates stop as soon as the socket leaves the list, bounded at 2000.
        for (int i = 0; i < 2000 && manager.HasSocket("Probe"); i++) manager.Update();
        EXPECT_EQ(updating.Text(), c.onUpdate) << c.address;
        // Nothing is left behind in the manager.
        EXPECT_EQ(manager.GetSocketCount(), 0);
    }
}

// A connect request under the name of a link that already exists must leave that single socket in
// place.
TEST(SocketManager, ARequestWhileTheLinkExistsAddsNothing)
{
    LoopbackPeer peer;
    SocketManager manager;
    manager.AddSocket("VeskoBeats", "127.0.0.1", peer.Port());
    VeskoSocket* link = manager.GetSocket("VeskoBeats");
    ASSERT_TRUE(peer.Accept());

    manager.ConnectToVeskoBeats();
    // The request stays pending until the updates below, after which it is clear and no second
    // socket has been made.
    EXPECT_TRUE(manager.IsConnectPending());
    ASSERT_TRUE(UpdateUntilSettled(manager, "VeskoBeats"));
    EXPECT_FALSE(manager.IsConnectPending());
    // A second request followed by an update still leaves one socket, the very object obtained
    // before.
    manager.ConnectToVeskoBeats();
    manager.Update();
    EXPECT_EQ(manager.GetSocketCount(), 1);
    EXPECT_EQ(manager.GetSocket("VeskoBeats"), link);
    EXPECT_FALSE(manager.HasSocket("veskobeats")) << "names are case-sensitive";

    // Packets to a name the manager does not hold go nowhere.
    SocketPacket report;
    MakeEntityReportPacket(&report, "Enemies", 0);
    manager.SendPacket("Nobody", report);
    // Only the send by the held name reaches the peer, right after its identification request.
    manager.SendPacket("VeskoBeats", report);
    LoopbackPeer::Packet request;
    ASSERT_TRUE(peer.ReadPacket(&request));
    EXPECT_EQ(request.type, 2);
    EXPECT_TRUE(ReadReport(peer));
}

namespace
{
class GearSocketTest : public EngineTest
{
};
}

// Each gear's timer must update the socket manager before its own work. So the tick that finishes
// connecting logs the connection and the request between the timer's Begin line and its Controls
// line.
TEST_F(GearSocketTest, EveryGearPollsTheSocketsFirstAndCleanUpClosesThem)
{
    struct Case
    {
        const char* name;
        GearHandler timer;
        const char* channel;
        const char* begin;
    } cases[] = {
        {"game", GameGear_Timer, "Debug_GameGear", "[Timer] Begin\n"},
        {"level select", LevelSelectGear_Timer, "Debug_LevelSelectGear", "[Timer] Begin\n"},
        {"title", TitleGear_Timer, "Debug_TitleGear", "[TG Timer] Begin\n"},
    };
    bool on = true;
    for (const Case& c : cases)
    {
        // Turning on the gear's debug channel makes the timer log the Begin and Controls lines
        // that frame the socket messages.
        GetOptionsManager()->Define(c.channel, &on, TV_BOOL);
        EngineRecord* e = GetEngineRecord();
        // A fresh manager is installed for each case because CleanUp at the end of the previous
        // case left none.
        e->socketManager = new SocketManager();
        LoopbackPeer peer;
        e->socketManager->AddSocket("Probe", "127.0.0.1", peer.Port());
        ASSERT_TRUE(peer.Accept());

        // The tick that completes the connection sends the request before
        // anything else of the tick runs.
        LoopState state;
        ClearLoopState(&state);
        StderrCapture capture;
        // Timer ticks repeat until Probe has finished connecting, bounded at 2000.
        for (int i = 0; i < 2000 && e->socketManager->GetSocket("Probe")->IsConnecting(); i++) c.timer(&state);
        std::string text = capture.Text();
        EXPECT_NE(text.find(std::string(c.begin) +
                            " Done\n Client connected to server!\n Sent identification packet request\n Controls\n"),
                  std::string::npos)
            << c.name << "\n"
            << text;
        LoopbackPeer::Packet request;
        EXPECT_TRUE(peer.ReadPacket(&request)) << c.name;

        CleanUp();
        EXPECT_EQ(GetSocketManager(), nullptr);
        EXPECT_TRUE(peer.SeesClose()) << c.name;
        // A new options manager with the built-in options is installed after CleanUp, ready for
        // the next case to define its channel.
        e->optionsManager = new OptionsManager();
        e->optionsManager->DefineBuiltinOptions();
    }
}
