/*
 * Runs one non-blocking TCP link. Open makes the handle, Connect or StartServer picks a role once,
 * and Update, called each tick, finishes a pending connect or accepts a client, reads, and drives
 * the identification requests. Received bytes gather in the inbox until a whole packet, by its
 * length field, is there, and each packet goes to the packet handler. The first object made starts
 * the socket library for the process, and CleanupWinsock ends it.
 */
#include "debuglink/VeskoSocket.h"

#include "core/DebugPrint.h"
#include "core/ProcessReset.h"
#include "core/TextHelpers.h"
#include "platform/NativeWindow.h"

#include <cstdlib>
#include <cstring>

const char kIdentificationRequestText[] = "WhoIsConnectedThere?";
// The assert ties the request's length to its text; Update sends the 20 characters without the
// terminating zero.
static_assert(sizeof kIdentificationRequestText == 21, "the request text is 20 characters");

bool VeskoSocket::socketsStarted = false;

namespace
{
// The reset clears the started flag and the last socket error, so the next socket constructed
// starts the library again.
const ProcessReset kReset("debuglink", "sockets started and the last socket error", [] {
    VeskoSocket::socketsStarted = false;
    SocketSetLastError(0);
});
}

namespace
{
const int kConnectWaitMicroseconds = 1000;
const int kSendTextLimit = kSocketPacketMaxContents - 1;
}

void DeleteVeskoSocket(void* socket)
{
    delete static_cast<VeskoSocket*>(socket);
}

void HandlePacket(VeskoSocket* socket, const SocketPacket* packet)
{
    if (!socket || !packet) return;
    // The length is clamped into 0 to 258, so the copies below stay inside the contents buffer
    // even for a packet that ReadSocketPacket did not build.
    int contentsLength = packet->length - kSocketPacketHeaderSize;
    if (contentsLength < 0) contentsLength = 0;
    if (contentsLength > kSocketPacketMaxContents) contentsLength = kSocketPacketMaxContents;
    switch (packet->type)
    {
    case SOCKET_PACKET_CLOSE:
        socket->Close();
        break;
    case SOCKET_PACKET_IDENTIFY_REQUEST:
    {
        SocketPacket answer;
        // The answer carries kProductCodeName without its terminating zero.
        MakeSocketPacket(&answer, SOCKET_PACKET_IDENTIFICATION, kProductCodeName,
                         static_cast<int>(strlen(kProductCodeName)));
        socket->Send(answer);
        break;
    }
    case SOCKET_PACKET_IDENTIFICATION:
    {
        char name[kSocketPacketMaxContents + 1];
        // The peer's name stops at its first zero or at the end of the contents. The buffer has
        // one byte more than the contents, so the zero added after n bytes always fits.
        int n = static_cast<int>(strnlen(reinterpret_cast<const char*>(packet->contents),
                                         static_cast<size_t>(contentsLength)));
        memcpy(name, packet->contents, static_cast<size_t>(n));
        name[n] = '\0';
        socket->SetPeerName(name);
        // The peer's bytes reach the log escaped: a line end in them would
        // forge log lines, an escape sequence would steer the terminal.
        char shown[EscapedCapacity(kSocketPacketMaxContents)];
        EscapeBytes(name, static_cast<size_t>(n), shown, sizeof shown);
        DebugForcePrint("Connecter has identified itself as %s\n", shown);
        // A countdown of -1 stops the requests, since Update only asks when it reaches 0.
        socket->SetHandshakeCountdown(-1);
        break;
    }
    default:
    {
        // The contents as text: up to their first zero, and no byte past
        // them, since they need not end in one; escaped as above.
        size_t n = strnlen(reinterpret_cast<const char*>(packet->contents), static_cast<size_t>(contentsLength));
        char shown[EscapedCapacity(kSocketPacketMaxContents)];
        EscapeBytes(packet->contents, n, shown, sizeof shown);
        DebugForcePrint("VeskoSocket:  Unknown packet read!  Contents:\n");
        DebugForcePrint(" Length: %i\n", packet->length);
        DebugForcePrint(" Type: %i\n", packet->type);
        DebugForcePrint(" Contents: %s\n", shown);
        break;
    }
    }
}

VeskoSocket::VeskoSocket()
{
    // Only the first socket starts the library. The flag is set even when startup failed, so
    // startup is not retried.
    if (!socketsStarted)
    {
        int result = SocketStartup();
        if (result != 0) DebugForcePrint("Attempted to boot Winsock, error code: %i\n", result);
        socketsStarted = true;
    }
    open = false;
    socket = kNoSocket;
    isServer = false;
    memset(&address, 0, sizeof address);
    isClient = false;
    clientSocket = kNoSocket;
    addressLength = 0;
    memset(&peerAddress, 0, sizeof peerAddress);
    connecting = false;
    countdown = -1;
    peerName = nullptr;
    packetHandler = HandlePacket;
    inboxUsed = 0;
}

VeskoSocket::~VeskoSocket()
{
    Close();
}

void VeskoSocket::Open()
{
    if (open) return;
    socket = SocketCreateTcp();
    if (socket == kNoSocket)
    {
        DebugForcePrint("VeskoSocket reports unable to create new socket!\n");
        return;
    }
    open = true;
    DebugForcePrint("Booted VeskoSocket on handle %i\n", socket);
    if (SocketSetNonBlocking(socket)) DebugForcePrint("Booted in non-blocking mode.\n");
}

void VeskoSocket::Close()
{
    if (!open) return;
    SocketClose(socket);
    // An accepted client dies with its server; nothing else could close it.
    if (clientSocket != kNoSocket) SocketClose(clientSocket);
    clientSocket = kNoSocket;
    open = false;
    // The peer name and any partial packet belong to this connection, so both go with it.
    ResetString(&peerName, nullptr);
    inboxUsed = 0;
}

void VeskoSocket::CleanupWinsock()
{
    socketsStarted = false;
    SocketCleanup();
}

void VeskoSocket::Connect(const char* text, int port)
{
    // Only an open socket with no role yet can connect. A second Connect, or a Connect after
    // StartServer, does nothing.
    if (!text || !open || isClient || isServer) return;
    address = SocketMakeAddress(text, port);
    connecting = false;
    SocketStatus status = SocketConnect(socket, address);
    // On failure the socket stays open but takes neither role.
    if (status == SocketStatus::Failed)
    {
        DebugForcePrint("VeskoSocket:  Error when connecting.\n");
        PrintLastError();
        return;
    }
    if (status == SocketStatus::Pending)
    {
        DebugForcePrint("Socket is connecting...\n");
        connecting = true;
    }
    // A pending connect still takes the client role; Send and Update hold off packets while
    // connecting is set.
    isClient = true;
}

void VeskoSocket::StartServer(int port, const char* bindAddress)
{
    if (!open || isClient || isServer) return;
    address = bindAddress ? SocketMakeAddress(bindAddress, port) : SocketMakeAnyAddress(port);
    if (!SocketBind(socket, address))
    {
        DebugForcePrint("VeskoSocket:  Could not start server.  Aborting.\n");
        return;
    }
    // A backlog of 1, matching AcceptClient, which serves one client at a time.
    if (!SocketListen(socket, 1))
    {
        DebugForcePrint("VeskoSocket:  Error while listening.  Aborting.\n");
        return;
    }
    DebugForcePrint("Socket has begun listening.\n");
    addressLength = static_cast<int>(sizeof(SocketAddress));
    clientSocket = kNoSocket;
    DebugForcePrint("Awaiting a connecting client...\n");
    isServer = true;
}

bool VeskoSocket::HasPeer() const
{
    return isClient || (isServer && clientSocket != kNoSocket);
}

void VeskoSocket::DropClient()
{
    clientSocket = kNoSocket;
    ResetString(&peerName, nullptr);
    inboxUsed = 0;
}

void VeskoSocket::ForgetClient()
{
    // Closes only the accepted client. The listening socket stays open, and since clientSocket is
    // now empty, AcceptClient takes the next client on a later update.
    SocketClose(clientSocket);
    clientSocket = kNoSocket;
    inboxUsed = 0;
}

void VeskoSocket::SetPeerName(const char* name)
{
    ResetString(&peerName, name);
}

void VeskoSocket::SetHandshakeCountdown(int updates)
{
    countdown = updates;
}

void VeskoSocket::SetPacketHandler(SocketPacketHandler handler)
{
    packetHandler = handler;
}

void VeskoSocket::Send(SocketPacket packet)
{
    if (!open) return;
    SocketHandle to;
    // Packets go to the connected socket in the client role, or to the accepted client in the
    // server role. With no peer yet the packet is dropped without a message.
    if (isClient && !connecting) to = socket;
    else if (isServer && clientSocket != kNoSocket) to = clientSocket;
    else return;

    unsigned char wire[kSocketPacketMaxSize];
    // WriteSocketPacket gives 0 for a length outside 6 to 264, such as that of a packet
    // MakeSocketPacket refused.
    int length = WriteSocketPacket(packet, wire);
    if (length == 0)
    {
        DebugForcePrint("VeskoSocket:  Packet of length %i not sent; a packet is 6 to 264 bytes.\n", packet.length);
        return;
    }
    int sent = SocketSend(to, wire, length);
    if (sent == length) return;
    DebugForcePrint("VeskoSocket:  Sending data failed.\n");
    // Part of a packet went out: the peer could never find the next packet's
    // start, so the link cannot go on. A send that took nothing only loses
    // this packet.
    if (sent > 0) Close();
}

void VeskoSocket::SendText(const char* text)
{
    if (!text) return;
    size_t length = strlen(text);
    // The text is checked here, before MakeSocketPacket, so over-long text is refused with its own
    // message and no packet is built.
    if (length > static_cast<size_t>(kSendTextLimit))
    {
        DebugForcePrint("VeskoSocket:  Text of %zu characters not sent; at most %i fit in a packet.\n", length,
                        kSendTextLimit);
        return;
    }
    SocketPacket packet;
    MakeSocketPacket(&packet, SOCKET_PACKET_TEXT, text, static_cast<int>(length));
    Send(packet);
}

void VeskoSocket::Update()
{
    if (!open) return;
    SocketHandle from = kNoSocket;
    if (isServer)
    {
        AcceptClient();
        from = clientSocket;
    }
    else if (isClient)
    {
        CheckConnected();
        from = socket;
    }
    if (!open) return;
    // No packets flow until a server has a client and a client has finished connecting.
    if (isServer && clientSocket == kNoSocket) return;
    if (isClient && connecting) return;

    Receive(from);
    if (!open) return;

    // Worked numbers: a finished connect or accept sets the countdown to 1, so the same update
    // counts it to 0, sends the first request and sets 30. With no answer, the next request goes
    // out 30 updates later. A negative countdown never reaches 0, and a peer that already has a
    // name is not asked again.
    if (countdown > 0) countdown--;
    if (countdown != 0) return;
    if (peerName) return;
    SocketPacket request;
    MakeSocketPacket(&request, SOCKET_PACKET_IDENTIFY_REQUEST, kIdentificationRequestText,
                     static_cast<int>(strlen(kIdentificationRequestText)));
    Send(request);
    DebugForcePrint("Sent identification packet request\n");
    countdown = kHandshakeInterval;
}

void VeskoSocket::Receive(SocketHandle from)
{
    // One read per update, of at most one packet's worth; what is left of a
    // packet waits in the inbox for the next update.
    int got = SocketReceive(from, inbox + inboxUsed, kSocketPacketMaxSize);
    // A read of 0 bytes means the peer closed. A server forgets that client and waits for another,
    // while a client closes entirely.
    if (got == 0)
    {
        DebugForcePrint("VeskoSocket:  The remote client closed the connection.\n");
        if (isServer) ForgetClient();
        else Close();
        return;
    }
    if (got < 0)
    {
        // Would-block only means the non-blocking socket has no data yet.
        if (SocketErrorIsWouldBlock(SocketLastError())) return;
        DebugForcePrint("VeskoSocket:  Error when reading from the socket.\n");
        PrintLastError();
        Close();
        return;
    }
    inboxUsed += got;

    int offset = 0;
    while (inboxUsed - offset >= 4)
    {
        int length = ReadSocketPacketLength(inbox + offset);
        // A bad length means the stream is out of step with packet starts, so nothing after it can
        // be parsed.
        if (!IsSocketPacketLength(length))
        {
            DebugForcePrint("VeskoSocket:  Packet length %i read; a packet is 6 to 264 bytes.  Closing.\n", length);
            Close();
            return;
        }
        // A partial packet waits: for example, 10 bytes of a 42-byte report stay for the next
        // read.
        if (inboxUsed - offset < length) break;
        SocketPacket packet;
        ReadSocketPacket(inbox + offset, length, &packet);
        offset += length;
        SocketHandle before = isServer ? clientSocket : socket;
        if (packetHandler) packetHandler(this, &packet);
        // The handler may have closed the link or dropped the client.
        if (!open || (isServer ? clientSocket : socket) != before) return;
    }
    // Unhandled bytes move to the front, keeping the partial packet for the next read. With 300
    // bytes used and 264 handled, 36 move down.
    memmove(inbox, inbox + offset, static_cast<size_t>(inboxUsed - offset));
    inboxUsed -= offset;
}

void VeskoSocket::CheckConnected()
{
    if (!connecting) return;
    // Waits up to one millisecond each update for the connect to settle.
    SocketStatus status = SocketFinishConnect(socket, kConnectWaitMicroseconds);
    if (status == SocketStatus::Pending) return;
    connecting = false;
    if (status == SocketStatus::Failed)
    {
        // A refused or failed attempt is no connection: the owner removes
        // the closed socket.
        DebugForcePrint("VeskoSocket:  Error when connecting.\n");
        PrintLastError();
        Close();
        return;
    }
    DebugForcePrint("Done\n");
    DebugForcePrint("Client connected to server!\n");
    countdown = 1;
}

void VeskoSocket::AcceptClient()
{
    if (clientSocket != kNoSocket) return;
    SocketHandle client = SocketAccept(socket, &peerAddress);
    if (client == kNoSocket) return;
    clientSocket = client;
    // The inbox is emptied so no bytes of an earlier client are taken as this one's.
    inboxUsed = 0;
    DebugForcePrint("Got client handle as %i\n", clientSocket);
    countdown = 1;
}

int VeskoSocket::CheckLastError()
{
    if (SocketErrorIsWouldBlock(SocketLastError())) return 0;
    SocketSetLastError(0);
    return -1;
}

void VeskoSocket::PrintLastError()
{
    DebugForcePrint("-Last Winsock error was %i\n", SocketLastError());
    // The error is cleared after printing, so a later print shows only a newer error.
    SocketSetLastError(0);
}
