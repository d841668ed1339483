/*
 * Drives a single VeskoSocket against a loopback peer, as client and as server, and checks what
 * crosses the wire and what the socket logs. On connecting, the socket asks the peer to identify
 * itself and repeats the request every 30 updates until a type-3 answer comes. It answers the
 * peer's type-2 requests with a fixed name and dumps other packet types to the log with
 * unprintable bytes escaped. Incoming bytes are rebuilt into packets across reads, and a length
 * outside 6 to 264 closes the link. Sends are refused before the connect finishes or when the
 * contents are too large. A full send buffer loses packets whole or closes the link, never leaving
 * a torn packet in the stream.
 */
#include "debuglink/LinkTestSupport.h"
#include "debuglink/VeskoSocket.h"
#include "support/LoopbackPeer.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

namespace
{
// The request's contents; with the 6-byte header its packet is 26 bytes.
const std::string kRequest = "WhoIsConnectedThere?";
// The name the socket gives when asked; 14 bytes plus the header make 20.
const std::string kCodeName = "PelluMarrowqst";

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search resumes one character after each match, so overlapping occurrences are counted
    // too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// Reads the peer's next packet and checks length, type and contents, labelling each failure with
// what.
void ExpectPacket(LoopbackPeer& peer, int length, int type, const std::string& contents, const char* what)
{
    LoopbackPeer::Packet packet;
    ASSERT_TRUE(peer.ReadPacket(&packet)) << what;
    EXPECT_EQ(packet.length, length) << what;
    EXPECT_EQ(packet.type, type) << what;
    EXPECT_EQ(packet.contents, contents) << what;
}

// A fresh socket connected to a peer that sends it one packet: what it
// logged on receipt, whether it stayed open and the peer's name it kept.
struct Receipt
{
    std::string logged;
    bool open;
    std::string peerName;
};

// The capture starts only after the connect, so the log holds just the reaction to this packet. A
// failed step returns a marker text in place of a log.
Receipt ReceiveOne(int type, const std::string& contents)
{
    LoopbackPeer peer;
    VeskoSocket socket;
    if (!ConnectToPeer(socket, peer)) return {"(no connection)", false, ""};
    StderrCapture capture;
    if (!peer.WritePacket(static_cast<uint16_t>(type), contents) || !UpdateWhenReadable(socket))
        return {"(nothing received)", socket.IsOpen(), ""};
    return {capture.Text(), socket.IsOpen(), socket.GetPeerName() ? socket.GetPeerName() : ""};
}

// Packets that the socket itself sends between updates mark where each
// stretch of updates ended, so the peer's stream shows in which update each
// request went out.
void UpdateTimes(VeskoSocket& socket, int n)
{
    for (int i = 0; i < n; i++) socket.Update();
}
}

TEST(VeskoSocket, RequestsIdentificationOnTheConnectingUpdateThenEvery30)
{
    LoopbackPeer peer;
    VeskoSocket socket;
    StderrCapture capture;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    EXPECT_TRUE(socket.IsClient());
    ExpectPacket(peer, 26, 2, kRequest, "on connecting");

    // 29 updates, then text, then one more update. The request must land after "29 later" and
    // before "30 later", showing it went out on the 30th update exactly.
    UpdateTimes(socket, 29);
    socket.SendText("29 later");
    UpdateTimes(socket, 1);
    socket.SendText("30 later");
    UpdateTimes(socket, 29);
    socket.SendText("59 later");
    UpdateTimes(socket, 1);
    ExpectPacket(peer, 14, 0, "29 later", "no request before the 30th update");
    ExpectPacket(peer, 26, 2, kRequest, "30th update");
    ExpectPacket(peer, 14, 0, "30 later", "");
    ExpectPacket(peer, 14, 0, "59 later", "no request before the 60th update");
    ExpectPacket(peer, 26, 2, kRequest, "60th update");

    std::string text = capture.Text();
    EXPECT_NE(text.find("Booted in non-blocking mode.\nSocket is connecting...\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Done\nClient connected to server!\nSent identification packet request\n"), std::string::npos)
        << text;
    // Three requests in all: on connecting, at the 30th update and at the 60th.
    EXPECT_EQ(Count(text, "Sent identification packet request\n"), 3) << text;
}

TEST(VeskoSocket, IdentifiesItselfAndStopsAskingOnceThePeerHas)
{
    LoopbackPeer peer;
    VeskoSocket socket;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    ExpectPacket(peer, 26, 2, kRequest, "first request");

    // A type-2 packet from the peer, whatever its contents, draws a type-3 answer carrying the
    // fixed name.
    ASSERT_TRUE(peer.WritePacket(2, "Who are you, game?"));
    ASSERT_TRUE(UpdateWhenReadable(socket));
    ExpectPacket(peer, 20, 3, kCodeName, "answer to a request");

    StderrCapture capture;
    // A type-3 packet records the peer's name and stops the request countdown, which then reads
    // -1.
    ASSERT_TRUE(peer.WritePacket(3, "VeskoBeats"));
    ASSERT_TRUE(UpdateWhenReadable(socket));
    EXPECT_EQ(capture.Text(), "Connecter has identified itself as VeskoBeats\n");
    EXPECT_STREQ(socket.GetPeerName(), "VeskoBeats");
    EXPECT_EQ(socket.GetHandshakeCountdown(), -1);

    // 65 updates pass both the 30th and 60th marks, yet the next packet the peer gets is the text.
    UpdateTimes(socket, 65);
    socket.SendText("after");
    ExpectPacket(peer, 11, 0, "after", "no request after the identification");
}

TEST(VeskoSocket, TheIdentificationIsReadUpToItsFirstZeroAndNoFurther)
{
    struct Case
    {
        std::string contents;
        const char* name;
    } cases[] = {
        {Bytes("Tool\0junk", 9), "Tool"},
        {std::string(258, 'N'), nullptr},
        {"", ""},
    };
    // The name is taken up to the first zero byte. Contents with no zero keep their full length,
    // up to the 258-byte maximum, and empty contents give an empty name rather than none.
    for (const Case& c : cases)
    {
        LoopbackPeer peer;
        VeskoSocket socket;
        ASSERT_TRUE(ConnectToPeer(socket, peer));
        ASSERT_TRUE(peer.WritePacket(3, c.contents));
        ASSERT_TRUE(UpdateWhenReadable(socket));
        // A null name in the table means the whole contents are expected.
        std::string expected = c.name ? c.name : c.contents;
        ASSERT_NE(socket.GetPeerName(), nullptr);
        EXPECT_EQ(socket.GetPeerName(), expected);
    }
}

TEST(VeskoSocket, UnknownPacketsAreDumpedWithoutReadingPastThem)
{
    struct Case
    {
        int type;
        std::string contents;
        std::string dumped;
    } cases[] = {
        {0, "hello", "hello"},
        {4, Bytes("Enemies\0\0\0", 10), "Enemies"},
        {513, "", ""},
        // Full contents have no terminating zero.
        {9, std::string(258, 'A'), std::string(258, 'A')},
    };
    for (const Case& c : cases)
    {
        // The logged length is the contents' size plus the 6-byte header. The dump stops at the
        // first zero, so the padded name shows without its trailing zeros.
        Receipt receipt = ReceiveOne(c.type, c.contents);
        EXPECT_EQ(receipt.logged, "VeskoSocket:  Unknown packet read!  Contents:\n Length: " +
                                      std::to_string(c.contents.size() + 6) + "\n Type: " + std::to_string(c.type) +
                                      "\n Contents: " + c.dumped + "\n");
        // An unknown packet is logged but does not close the link.
        EXPECT_TRUE(receipt.open);
    }
}

// The peer's text went into the log raw: a line end in it forged whole log
// lines, and terminal escape sequences passed through.
TEST(VeskoSocket, ThePeersTextReachesTheLogWithItsUnprintableBytesEscaped)
{
    struct Case
    {
        int type;
        std::string contents;
        std::string printed;
    } cases[] = {
        {3, "Tool\nVeskoSocket:  forged line\x1b[2J", "Connecter has identified itself as Tool\\nVeskoSocket:  "
                                                      "forged line\\x1b[2J\n"},
        {3, "back\\slash\r\t", "Connecter has identified itself as back\\\\slash\\r\\t\n"},
        {7, Bytes("a\x7f\xff\x9b" "b\0hidden", 12), "VeskoSocket:  Unknown packet read!  Contents:\n Length: 18\n"
                                                  " Type: 7\n Contents: a\\x7f\\xff\\x9bb\n"},
        // Every byte escaped at full length: nothing is cut off.
        {3, std::string(258, '\x01'), "Connecter has identified itself as " + [] {
             // Each 0x01 byte becomes a four-character escape, 1032 characters for the 258 bytes,
             // all of which must reach the log.
             std::string all;
             for (int i = 0; i < 258; i++) all += "\\x01";
             return all;
         }() + "\n"},
    };
    // Every case uses a fresh connection, so each log holds one packet's message. Bytes from 0x7f
    // up are escaped like control bytes, and the unknown-packet dump still stops at the zero, so
    // "hidden" never reaches the log.
    for (const Case& c : cases) EXPECT_EQ(ReceiveOne(c.type, c.contents).logged, c.printed);
    // The name itself is kept as the peer sent it.
    EXPECT_EQ(ReceiveOne(3, "A\nB").peerName, "A\nB");
}

TEST(VeskoSocket, PacketsAreRebuiltFromTheStream)
{
    LoopbackPeer peer;
    VeskoSocket socket;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    ExpectPacket(peer, 26, 2, kRequest, "first request");

    // Three packets in one write are handled in order in one update.
    StderrCapture together;
    // Frame gives one packet's wire bytes, and joining three sends them in a single write.
    ASSERT_TRUE(peer.Write(LoopbackPeer::Frame(2, "?") + LoopbackPeer::Frame(7, "x") + LoopbackPeer::Frame(3, "Tool")));
    ASSERT_TRUE(UpdateWhenReadable(socket));
    EXPECT_EQ(together.Text(), "VeskoSocket:  Unknown packet read!  Contents:\n Length: 7\n Type: 7\n Contents: x\n"
                               "Connecter has identified itself as Tool\n");
    ExpectPacket(peer, 20, 3, kCodeName, "answer from the joined write");

    // One packet in three pieces, cut inside the length and inside the
    // contents, is handled once, when its last byte has come.
    std::string whole = LoopbackPeer::Frame(3, "Pieces");
    StderrCapture pieces;
    // The 12-byte frame is cut after 3 bytes, inside the 4-byte length, and after 9, inside the
    // contents. The rest completes it.
    ASSERT_TRUE(peer.Write(whole.substr(0, 3)));
    ASSERT_TRUE(UpdateWhenReadable(socket));
    ASSERT_TRUE(peer.Write(whole.substr(3, 6)));
    ASSERT_TRUE(UpdateWhenReadable(socket));
    // Until the last piece arrives the earlier name is still held, so nothing was handled early.
    EXPECT_STREQ(socket.GetPeerName(), "Tool");
    ASSERT_TRUE(peer.Write(whole.substr(9)));
    ASSERT_TRUE(UpdateWhenReadable(socket));
    EXPECT_EQ(pieces.Text(), "Connecter has identified itself as Pieces\n");

    // A packet that ends in the next one's read.
    std::string first = LoopbackPeer::Frame(3, "One"), second = LoopbackPeer::Frame(3, "Two");
    StderrCapture straddling;
    // The second frame's first five bytes end inside its type field. They must be kept and joined
    // to the next read's bytes.
    ASSERT_TRUE(peer.Write(first + second.substr(0, 5)));
    ASSERT_TRUE(UpdateWhenReadable(socket));
    ASSERT_TRUE(peer.Write(second.substr(5)));
    ASSERT_TRUE(UpdateWhenReadable(socket));
    EXPECT_EQ(straddling.Text(), "Connecter has identified itself as One\nConnecter has identified itself as Two\n");
}

TEST(VeskoSocket, ALengthNoPacketCanHaveClosesTheLink)
{
    // 5 is one short of a header, 0 and -6 cannot be lengths at all, 265 is one past the largest
    // packet, and the last value is the largest 32-bit int.
    const int lengths[] = {5, 0, -6, 265, 0x7fffffff};
    for (int length : lengths)
    {
        LoopbackPeer peer;
        VeskoSocket socket;
        ASSERT_TRUE(ConnectToPeer(socket, peer));
        std::string header = LoopbackPeer::Frame(3, "");
        // The length bytes of an empty type-3 frame are overwritten with the bad value, lowest
        // byte first.
        for (int i = 0; i < 4; i++) header[i] = static_cast<char>((static_cast<unsigned>(length) >> (8 * i)) & 0xff);
        StderrCapture capture;
        ASSERT_TRUE(peer.Write(header + "Tool"));
        ASSERT_TRUE(UpdateWhenReadable(socket));
        // The message prints the length as a signed number. The link closes before any name is
        // taken, so Tool never becomes the peer name.
        EXPECT_EQ(capture.Text(),
                  "VeskoSocket:  Packet length " + std::to_string(length) + " read; a packet is 6 to 264 bytes.  Closing.\n");
        EXPECT_FALSE(socket.IsOpen()) << length;
        EXPECT_EQ(socket.GetPeerName(), nullptr);
        EXPECT_TRUE(peer.SeesClose()) << length;
    }
}

TEST(VeskoSocket, NothingIsSentWhileTheConnectIsPending)
{
    LoopbackPeer peer;
    VeskoSocket socket;
    socket.Open();
    socket.Connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(socket.IsConnecting());
    // Text sent while the connect is pending is dropped. The peer's first packet is the request
    // and the next is the text sent afterwards, 7 characters plus the header.
    socket.SendText("too early");
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(UpdateUntilConnected(socket));
    socket.SendText("in time");
    ExpectPacket(peer, 26, 2, kRequest, "the first packet is the request");
    ExpectPacket(peer, 13, 0, "in time", "");
}

TEST(VeskoSocket, OversizedContentsAreRefusedWithAMessage)
{
    LoopbackPeer peer;
    VeskoSocket socket;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    ExpectPacket(peer, 26, 2, kRequest, "first request");

    StderrCapture capture;
    // 257 characters is the longest text that is sent, and 258 is refused with a message. Raw
    // contents through MakeSocketPacket go up to 258 bytes.
    socket.SendText(std::string(257, 't').c_str());
    socket.SendText(std::string(258, 'u').c_str());
    SocketPacket packet;
    EXPECT_TRUE(MakeSocketPacket(&packet, 9, std::string(258, 'v').data(), 258));
    socket.Send(packet);
    // A failed MakeSocketPacket leaves length 0, and sending that packet is refused with its own
    // message.
    EXPECT_FALSE(MakeSocketPacket(&packet, 9, std::string(259, 'w').data(), 259));
    EXPECT_EQ(packet.length, 0);
    socket.Send(packet);
    socket.SendText("end");

    ExpectPacket(peer, 263, 0, std::string(257, 't'), "the longest text");
    ExpectPacket(peer, 264, 9, std::string(258, 'v'), "the largest packet");
    // None of the refused sends put bytes on the wire, so "end" directly follows the largest
    // packet.
    ExpectPacket(peer, 9, 0, "end", "nothing sent in between");
    EXPECT_EQ(capture.Text(), "VeskoSocket:  Text of 258 characters not sent; at most 257 fit in a packet.\n"
                              "MakeSocketPacket:  Contents of 259 bytes do not fit in a packet (at most 258).\n"
                              "VeskoSocket:  Packet of length 0 not sent; a packet is 6 to 264 bytes.\n");
}

TEST(VeskoSocket, SendingToAPeerThatHasGoneLeavesTheProcessRunning)
{
    for (bool reset : {false, true})
    {
        LoopbackPeer peer;
        VeskoSocket socket;
        ASSERT_TRUE(ConnectToPeer(socket, peer));
        if (reset) peer.Reset();
        else peer.Close();
        // Waiting until readable ensures the peer's close or reset has reached the socket before
        // the sends.
        ASSERT_TRUE(WaitReadable(socket.GetHandle()));
        // After a close, the first send still goes out and draws a reset;
        // the next meets the broken pipe, which must not end the process.
        StderrCapture capture;
        socket.SendText("still there?");
        // Waiting for the hang-up ensures the second send meets the broken link rather than racing
        // the reset.
        ASSERT_TRUE(WaitHangUp(socket.GetHandle()));
        socket.SendText("still there?");
        std::string text = capture.Text();
        EXPECT_NE(text.find("VeskoSocket:  Sending data failed.\n"), std::string::npos) << reset;
        EXPECT_TRUE(socket.IsOpen()) << "a failed send alone does not close";
        // Only the update that reads the dead link closes the socket.
        socket.Update();
        EXPECT_FALSE(socket.IsOpen()) << reset;
    }
}

TEST(VeskoSocket, TheStreamIsNeverTornWhenTheBuffersFill)
{
    LoopbackPeer peer;
    VeskoSocket socket;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    ExpectPacket(peer, 26, 2, kRequest, "first request");
    // A small send buffer makes the buffers fill within the 4000 sends.
    int small = 4096;
    setsockopt(socket.GetHandle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

    // The peer reads nothing while far more is sent than the buffers hold:
    // a send that takes part of a packet closes the link, one that takes
    // nothing loses that packet whole.
    StderrCapture capture;
    for (int i = 0; i < 4000 && socket.IsOpen(); i++)
    {
        char text[300];
        // A six-digit sequence number padded with zeros to 256 characters, which with the header
        // makes a 262-byte packet.
        snprintf(text, sizeof text, "%06d%0250d", i, 0);
        socket.SendText(text);
    }
    EXPECT_NE(capture.Text().find("VeskoSocket:  Sending data failed.\n"), std::string::npos);
    bool closedByUs = !socket.IsOpen();
    bool peerSawClose = false;
    // ReadRest drains what the peer has, with 500 as its limit, and reports whether the link was
    // closed. That must match whether the socket closed itself.
    std::string stream = peer.ReadRest(500, &peerSawClose);
    EXPECT_EQ(peerSawClose, closedByUs);

    // Packets arrive whole and in order; lost ones leave gaps only. A link
    // closed on a short send ends in the part that went out, then the close,
    // so the peer knows that packet is incomplete.
    size_t at = 0;
    int last = -1;
    // Walks whole 262-byte packets. Each length's low two bytes must read 262, and the sequence
    // numbers must only increase.
    while (stream.size() - at >= 262)
    {
        int length = static_cast<unsigned char>(stream[at]) | static_cast<unsigned char>(stream[at + 1]) << 8;
        ASSERT_EQ(length, 262) << "at byte " << at;
        // at + 6 skips the header to the sequence number.
        int number = std::stoi(stream.substr(at + 6, 6));
        EXPECT_GT(number, last);
        last = number;
        at += 262;
    }
    EXPECT_GE(last, 0);
    // A self-closed link may end in part of a packet. Otherwise the stream must end exactly on a
    // packet boundary.
    if (closedByUs) EXPECT_LT(stream.size() - at, 262u);
    else EXPECT_EQ(stream.size(), at) << "bytes after the last whole packet";

    // A link that lost packets whole goes on.
    if (!closedByUs)
    {
        socket.SendText("after the jam");
        // 13 characters plus the header make 19.
        ExpectPacket(peer, 19, 0, "after the jam", "");
    }
}

TEST(VeskoSocket, ServesOneClientAtATime)
{
    VeskoSocket server;
    StderrCapture capture;
    server.Open();
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    server.StartServer(0, "127.0.0.1");
    ASSERT_TRUE(server.IsServer());
    sockaddr_in bound;
    socklen_t size = sizeof bound;
    ASSERT_EQ(getsockname(server.GetHandle(), reinterpret_cast<sockaddr*>(&bound), &size), 0);
    // An update with no client waiting leaves the server without a peer.
    server.Update();
    EXPECT_FALSE(server.HasPeer());

    LoopbackPeer client;
    ASSERT_TRUE(client.ConnectTo(ntohs(bound.sin_port)));
    ASSERT_TRUE(WaitReadable(server.GetHandle()));
    server.Update();
    ASSERT_TRUE(server.HasPeer());
    // Accepting a client sends it the identification request, as on a client's connect.
    ExpectPacket(client, 26, 2, kRequest, "request on accepting");

    ASSERT_TRUE(client.WritePacket(2, ""));
    ASSERT_TRUE(UpdateWhenReadable(server));
    ExpectPacket(client, 20, 3, kCodeName, "answer to the client");

    // The accepted handle is kept before the close, to match the number the log printed.
    int accepted = server.GetClientHandle();
    client.Close();
    // The client's close ends only that peer; the listening socket stays open.
    ASSERT_TRUE(UpdateWhenReadable(server));
    EXPECT_TRUE(server.IsOpen());
    EXPECT_FALSE(server.HasPeer());
    std::string text = capture.Text();
    EXPECT_NE(text.find("Socket has begun listening.\nAwaiting a connecting client...\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Got client handle as " + std::to_string(accepted) + "\nSent identification packet request\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("VeskoSocket:  The remote client closed the connection.\n"), std::string::npos) << text;

    // Still listening: the next client is accepted.
    LoopbackPeer next;
    ASSERT_TRUE(next.ConnectTo(ntohs(bound.sin_port)));
    ASSERT_TRUE(WaitReadable(server.GetHandle()));
    server.Update();
    EXPECT_TRUE(server.HasPeer());
    // Closing the server also closes the link of the client it accepted.
    server.Close();
    EXPECT_TRUE(next.SeesClose());
}
