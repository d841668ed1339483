#pragma once

#include <cstdint>

// The few TCP calls the debug link makes, over the host's own sockets. Every
// call is non-blocking except the bounded wait of SocketFinishConnect. A
// failing call records the host's error number, which SocketLastError gives
// back until the next failure or SocketSetLastError.

typedef int SocketHandle;
const SocketHandle kNoSocket = -1;

// An IPv4 address as it goes on the wire: family, port and address in network
// byte order, eight zero bytes; 16 bytes in all.
struct SocketAddress
{
    uint16_t family;
    uint16_t port;
    uint32_t address;
    unsigned char zero[8];
};

enum class SocketStatus
{
    Done,
    Pending,
    Failed
};

// Nothing needs starting on this host; always 0 (success).
int SocketStartup();
void SocketCleanup();

// A new IPv4 stream socket, or kNoSocket.
SocketHandle SocketCreateTcp();
bool SocketSetNonBlocking(SocketHandle socket);
void SocketClose(SocketHandle socket);

// The dotted address text (as the classic inet_addr reads it) and the port.
SocketAddress SocketMakeAddress(const char* text, int port);
// Any local address at the port.
SocketAddress SocketMakeAnyAddress(int port);

// Pending when the connection is still being made.
SocketStatus SocketConnect(SocketHandle socket, const SocketAddress& address);
// Waits up to the given microseconds for a pending connect to finish: Done
// when the connection stands, Pending while it is still being made, Failed
// when it was refused or the wait itself failed.
SocketStatus SocketFinishConnect(SocketHandle socket, int timeoutMicroseconds);

bool SocketBind(SocketHandle socket, const SocketAddress& address);
bool SocketListen(SocketHandle socket, int backlog);
// A waiting client, already non-blocking; kNoSocket when none waits (the
// error then reads as would-block) or on failure.
SocketHandle SocketAccept(SocketHandle socket, SocketAddress* peer);

// Bytes taken (possibly fewer than asked), or -1. Never raises a signal when
// the peer has gone.
int SocketSend(SocketHandle socket, const void* data, int length);
// Bytes read, 0 when the peer closed the connection, or -1.
int SocketReceive(SocketHandle socket, void* buffer, int capacity);

int SocketLastError();
void SocketSetLastError(int error);
// The error a non-blocking call gives when it would have had to wait.
bool SocketErrorIsWouldBlock(int error);
