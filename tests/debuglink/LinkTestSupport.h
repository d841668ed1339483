#pragma once

#include "debuglink/VeskoSocket.h"
#include "support/LoopbackPeer.h"

#include <string>

// Updates a connecting socket until the connect has finished (each update
// waits at most a millisecond for it); false when it never did.
inline bool UpdateUntilConnected(VeskoSocket& socket, int limit = 2000)
{
    for (int i = 0; i < limit && socket.IsOpen() && socket.IsConnecting(); i++) socket.Update();
    return socket.IsOpen() && !socket.IsConnecting();
}

// Opens the socket, connects it to the peer and accepts: the update that
// completed the connection has sent the first identification request.
inline bool ConnectToPeer(VeskoSocket& socket, LoopbackPeer& peer)
{
    socket.Open();
    socket.Connect("127.0.0.1", peer.Port());
    return socket.IsConnecting() && peer.Accept() && UpdateUntilConnected(socket);
}

// One update once the socket has something to read.
inline bool UpdateWhenReadable(VeskoSocket& socket)
{
    bool ready = WaitReadable(socket.IsServer() ? socket.GetClientHandle() : socket.GetHandle());
    socket.Update();
    return ready;
}

inline std::string Bytes(const char* text, size_t n)
{
    return std::string(text, n);
}
