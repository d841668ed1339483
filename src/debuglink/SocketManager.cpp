/*
 * Keeps the program's sockets in a case-sensitive named list that owns them and deletes each
 * through DeleteVeskoSocket when it is removed or cleared. Asking for the debug link only sets a
 * flag. Update acts on that flag, then polls each socket and drops any that have closed.
 */
#include "debuglink/SocketManager.h"

#include "debuglink/VeskoSocket.h"

const char kVeskoBeatsSocketName[] = "VeskoBeats";
const char kVeskoBeatsAddress[] = "127.0.0.1";

SocketManager::SocketManager() : sockets(true), connectPending(false)
{
    sockets.SetCaseSensitive(true);
}

SocketManager::~SocketManager()
{
    // The list is emptied before the socket library is ended, since deleting each socket closes
    // its handles.
    sockets.Clear();
    VeskoSocket::CleanupWinsock();
}

bool SocketManager::HasSocket(const char* name) const
{
    return GetSocket(name) != nullptr;
}

VeskoSocket* SocketManager::GetSocket(const char* name) const
{
    return name ? static_cast<VeskoSocket*>(sockets.Find(name)) : nullptr;
}

void SocketManager::AddSocket(const char* name, const char* address, int port)
{
    if (!name) return;
    VeskoSocket* socket = new VeskoSocket();
    socket->Open();
    socket->Connect(address, port);
    sockets.PushBack(name, socket, DeleteVeskoSocket);
}

void SocketManager::ConnectToVeskoBeats()
{
    connectPending = true;
}

void SocketManager::SendPacket(const char* name, SocketPacket packet)
{
    if (VeskoSocket* socket = GetSocket(name)) socket->Send(packet);
}

void SocketManager::Update()
{
    if (connectPending)
    {
        // The flag is cleared first, so one request opens at most one link. An existing link of
        // that name is kept.
        connectPending = false;
        if (!HasSocket(kVeskoBeatsSocketName)) AddSocket(kVeskoBeatsSocketName, kVeskoBeatsAddress, kVeskoBeatsPort);
    }
    for (VeskoSocket* socket = static_cast<VeskoSocket*>(sockets.CursorFirst()); socket;
         socket = static_cast<VeskoSocket*>(sockets.CursorNext()))
    {
        socket->Update();
        // Removing steps the cursor back, so the walk goes on with the next.
        if (!socket->IsOpen()) sockets.RemoveAtCursor();
    }
}
