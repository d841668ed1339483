#pragma once

#include "debuglink/SocketPacket.h"
#include "platform/Socket.h"

class VeskoSocket;

// Called with every packet a socket receives.
typedef void (*SocketPacketHandler)(VeskoSocket* socket, const SocketPacket* packet);

// The default handler: type 1 closes, type 2 is answered with the game's
// identification, type 3 names the peer and ends the requests, anything
// else is dumped as unknown.
void HandlePacket(VeskoSocket* socket, const SocketPacket* packet);

// List deleter for sockets held in a NamedList.
void DeleteVeskoSocket(void* socket);

// The text of every identification request (20 characters, sent without a
// terminating zero).
extern const char kIdentificationRequestText[];
const int kHandshakeInterval = 30;

// One non-blocking TCP connection, polled once per tick. It plays the client
// (the debug link) or the server (offered, unused). After connecting it asks
// the peer to identify itself every 30 updates until it does, and answers
// the peer's own requests. Packets are rebuilt from the byte stream by their
// length, so packets that arrive together or in pieces are each handled once,
// whole.
class VeskoSocket
{
public:
    VeskoSocket();
    ~VeskoSocket();

    VeskoSocket(const VeskoSocket&) = delete;
    VeskoSocket& operator=(const VeskoSocket&) = delete;

    void Open();
    void Close();
    bool IsOpen() const { return open; }
    // Ends the host's socket library for the process.
    static void CleanupWinsock();

    // Client role: starts a non-blocking connect to the dotted address.
    void Connect(const char* address, int port);
    // Server role: listens at the port on every local address, or on the
    // given dotted address.
    void StartServer(int port, const char* bindAddress = nullptr);
    bool HasPeer() const;
    // Forgets the accepted client, without closing it, and the peer's name.
    void DropClient();
    void SetPeerName(const char* name);
    void SetHandshakeCountdown(int updates);
    void SetPacketHandler(SocketPacketHandler handler);

    void Send(SocketPacket packet);
    // A type-0 packet with the text (at most 257 characters) as contents.
    void SendText(const char* text);

    void Update();
    void CheckConnected();
    void AcceptClient();
    // 0 when the last socket error was would-block; otherwise clears it, -1.
    int CheckLastError();
    void PrintLastError();

    bool IsClient() const { return isClient; }
    bool IsServer() const { return isServer; }
    bool IsConnecting() const { return connecting; }
    int GetHandshakeCountdown() const { return countdown; }
    const char* GetPeerName() const { return peerName; }
    SocketHandle GetHandle() const { return socket; }
    SocketHandle GetClientHandle() const { return clientSocket; }

    // Set once the host's socket library was started; process-wide.
    static bool socketsStarted;

private:
    void Receive(SocketHandle from);
    void ForgetClient();

    bool open;
    SocketHandle socket;
    bool isServer;
    SocketAddress address;
    bool isClient;
    SocketHandle clientSocket;
    int addressLength;
    SocketAddress peerAddress;
    bool connecting;
    int countdown;
    char* peerName;
    SocketPacketHandler packetHandler;

    // Bytes received but not yet handled: at most one partial packet between
    // updates, plus one update's read.
    unsigned char inbox[2 * kSocketPacketMaxSize];
    int inboxUsed;
};
