/*
 * Wraps the host's IPv4 TCP sockets. Each failing call goes through Fail, which keeps errno in one
 * process-wide variable shared by all threads. An outgoing link is made by SocketCreateTcp,
 * SocketSetNonBlocking, SocketConnect, and then SocketFinishConnect repeated while it answers
 * Pending. A listener goes through SocketBind, SocketListen and SocketAccept. Send and receive
 * pass MSG_DONTWAIT, so they never wait even on a blocking socket.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// ToHost and SocketAccept copy the fields one by one, so this only ties the two sizes together at
// 16 bytes.
static_assert(sizeof(SocketAddress) == sizeof(sockaddr_in), "SocketAddress mirrors sockaddr_in");

namespace
{
// 0 until the first failure. Successful calls never clear it.
int gLastError = 0;

// Returns -1 so that send and receive can hand its result straight back.
int Fail(int error)
{
    gLastError = error;
    return -1;
}

// The fields are already in network order and are copied as they are. The memset leaves sin_zero
// and any padding at zero.
sockaddr_in ToHost(const SocketAddress& address)
{
    sockaddr_in in;
    memset(&in, 0, sizeof in);
    in.sin_family = address.family;
    in.sin_port = address.port;
    in.sin_addr.s_addr = address.address;
    return in;
}
}

int SocketStartup()
{
    return 0;
}

void SocketCleanup()
{
}

SocketHandle SocketCreateTcp()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // kNoSocket is -1, the same value socket gives on failure.
    if (fd < 0) Fail(errno);
    return fd < 0 ? kNoSocket : fd;
}

bool SocketSetNonBlocking(SocketHandle socket)
{
    // True only when the flag reads back as set after the change.
    int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0)
    {
        Fail(errno);
        return false;
    }
    return (fcntl(socket, F_GETFL, 0) & O_NONBLOCK) != 0;
}

void SocketClose(SocketHandle socket)
{
    // kNoSocket is skipped, so a socket that was never made can be closed without a check.
    if (socket != kNoSocket) close(socket);
}

SocketAddress SocketMakeAddress(const char* text, int port)
{
    SocketAddress address;
    memset(&address, 0, sizeof address);
    address.family = AF_INET;
    // The port is cut to 16 bits, so 70000 becomes 4464.
    address.port = htons(static_cast<uint16_t>(port));
    // A null text reaches inet_addr as an empty string rather than a null pointer.
    address.address = inet_addr(text ? text : "");
    return address;
}

SocketAddress SocketMakeAnyAddress(int port)
{
    SocketAddress address;
    memset(&address, 0, sizeof address);
    address.family = AF_INET;
    address.port = htons(static_cast<uint16_t>(port));
    address.address = htonl(INADDR_ANY);
    return address;
}

SocketStatus SocketConnect(SocketHandle socket, const SocketAddress& address)
{
    sockaddr_in in = ToHost(address);
    // A connect can also finish at once, and that is reported as Done.
    if (connect(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0) return SocketStatus::Done;
    // A non-blocking connect answers "in progress", never "would block".
    if (errno == EINPROGRESS || errno == EINTR) return SocketStatus::Pending;
    Fail(errno);
    return SocketStatus::Failed;
}

SocketStatus SocketFinishConnect(SocketHandle socket, int timeoutMicroseconds)
{
    pollfd entry = {socket, POLLOUT, 0};
    // Rounds up to whole milliseconds, so 1500 µs waits 2 ms; zero or less polls without waiting.
    int timeoutMs = timeoutMicroseconds <= 0 ? 0 : (timeoutMicroseconds + 999) / 1000;
    int ready = poll(&entry, 1, timeoutMs);
    if (ready == 0) return SocketStatus::Pending;
    if (ready < 0)
    {
        // An interrupted wait is reported as Pending, so the caller simply asks again.
        if (errno == EINTR) return SocketStatus::Pending;
        Fail(errno);
        return SocketStatus::Failed;
    }
    // POLLNVAL means the descriptor is not open, and it is recorded as EBADF.
    if (entry.revents & POLLNVAL)
    {
        Fail(EBADF);
        return SocketStatus::Failed;
    }
    // Writable only says the attempt ended; the pending error says how.
    int error = 0;
    socklen_t size = sizeof error;
    // If the query itself fails, its own errno stands as the failure.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) < 0) error = errno;
    if (error != 0)
    {
        Fail(error);
        return SocketStatus::Failed;
    }
    return SocketStatus::Done;
}

bool SocketBind(SocketHandle socket, const SocketAddress& address)
{
    sockaddr_in in = ToHost(address);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0) return true;
    Fail(errno);
    return false;
}

bool SocketListen(SocketHandle socket, int backlog)
{
    if (listen(socket, backlog) == 0) return true;
    Fail(errno);
    return false;
}

SocketHandle SocketAccept(SocketHandle socket, SocketAddress* peer)
{
    sockaddr_in in;
    socklen_t size = sizeof in;
    memset(&in, 0, sizeof in);
    int fd = accept(socket, reinterpret_cast<sockaddr*>(&in), &size);
    if (fd < 0)
    {
        Fail(errno);
        return kNoSocket;
    }
    // The accepted socket does not inherit non-blocking mode here.
    if (!SocketSetNonBlocking(fd))
    {
        // Saved before close, which may overwrite errno.
        int error = errno;
        close(fd);
        Fail(error);
        return kNoSocket;
    }
    if (peer)
    {
        // Zeroed first so that the eight zero bytes come back as zero.
        memset(peer, 0, sizeof *peer);
        peer->family = in.sin_family;
        peer->port = in.sin_port;
        peer->address = in.sin_addr.s_addr;
    }
    return fd;
}

int SocketSend(SocketHandle socket, const void* data, int length)
{
    ssize_t sent = send(socket, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) return Fail(errno);
    return static_cast<int>(sent);
}

int SocketReceive(SocketHandle socket, void* buffer, int capacity)
{
    ssize_t got = recv(socket, buffer, static_cast<size_t>(capacity), MSG_DONTWAIT);
    if (got < 0) return Fail(errno);
    return static_cast<int>(got);
}

int SocketLastError()
{
    return gLastError;
}

void SocketSetLastError(int error)
{
    gLastError = error;
}

bool SocketErrorIsWouldBlock(int error)
{
    // Both are compared because a host may give them different values.
    return error == EAGAIN || error == EWOULDBLOCK;
}
