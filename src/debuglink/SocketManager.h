#pragma once

#include "core/NamedList.h"
#include "debuglink/SocketPacket.h"

class VeskoSocket;

// The debug link: a socket of this name to the debugging tool on the local
// machine.
extern const char kVeskoBeatsSocketName[];
extern const char kVeskoBeatsAddress[];
const int kVeskoBeatsPort = 6012;

// Keeps the program's sockets by name and polls them once per tick. A socket
// that closes (refused, failed or closed by its peer) is removed at once.
class SocketManager
{
public:
    SocketManager();
    ~SocketManager();

    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    bool HasSocket(const char* name) const;
    VeskoSocket* GetSocket(const char* name) const;
    int GetSocketCount() const { return sockets.GetCount(); }
    // Opens a socket and starts connecting it; it joins the list whatever
    // the outcome, and the next Update removes it if it failed.
    void AddSocket(const char* name, const char* address, int port);
    // Asks for the debug link; the next Update opens it unless it exists.
    void ConnectToVeskoBeats();
    bool IsConnectPending() const { return connectPending; }
    // An unknown name sends nothing.
    void SendPacket(const char* name, SocketPacket packet);
    void Update();

private:
    NamedList sockets;
    bool connectPending;
};

SocketManager* GetSocketManager();
