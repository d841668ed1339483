/*
 * Gives tests a TCP end on the loopback interface, with every wait bounded by poll. LoopbackPeer
 * binds a listener to port 0 so the system picks the port, then gets its one connection through
 * Accept or ConnectTo. Write, ReadExact, ReadPacket, ReadRest and SeesClose all work on that
 * connection, using poll plus non-blocking send and recv flags, so nothing blocks past its
 * timeout. Close or Reset ends the connection; the destructor also closes the listener.
 * RefusingPort binds the same way but never listens.
 */
#include "support/LoopbackPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
sockaddr_in Loopback(int port)
{
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Returns the port the system picked for the bound socket, or -1 when getsockname fails.
int BoundPort(int fd)
{
    sockaddr_in address;
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    return ntohs(address.sin_port);
}

// Port 0 lets the system pick a free port, so tests never clash over a fixed number; -1 when the
// socket cannot be made or bound.
int BindLoopback()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        fd = -1;
    }
    return fd;
}

// Returns true for any reported event, including hang-up or error, and false on timeout or a poll
// failure other than EINTR. An interrupted poll starts again with the full timeout.
bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd entry = {fd, events, 0};
    int ready;
    do ready = poll(&entry, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}
}

bool WaitReadable(int fd, int timeoutMs)
{
    return WaitFor(fd, POLLIN, timeoutMs);
}

bool WaitHangUp(int fd, int timeoutMs)
{
    // Hang-up and error are reported whatever is asked for.
    return WaitFor(fd, 0, timeoutMs);
}

LoopbackPeer::LoopbackPeer() : listener(BindLoopback()), connection(-1), port(-1)
{
    // A backlog of 1 is enough for the single connection; port stays -1 when binding or listening
    // failed, and Accept then refuses.
    if (listener >= 0 && listen(listener, 1) == 0) port = BoundPort(listener);
}

LoopbackPeer::~LoopbackPeer()
{
    Close();
    if (listener >= 0) close(listener);
}

bool LoopbackPeer::Accept(int timeoutMs)
{
    // A second Accept while a connection is held fails rather than replacing it.
    if (listener < 0 || connection >= 0 || !WaitFor(listener, POLLIN, timeoutMs)) return false;
    connection = accept(listener, nullptr, nullptr);
    return connection >= 0;
}

// The socket is non-blocking so that connect cannot hang; it stays non-blocking afterwards, which
// the send and recv flags already assume.
bool LoopbackPeer::ConnectTo(int to, int timeoutMs)
{
    if (connection >= 0) return false;
    connection = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address = Loopback(to);
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)
    {
        Close();
        return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    // Writability after EINPROGRESS only means the attempt finished; SO_ERROR tells whether it
    // succeeded, e.g. a refusal from a RefusingPort's port shows up there.
    if (!WaitFor(connection, POLLOUT, timeoutMs) ||
        getsockopt(connection, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
    {
        Close();
        return false;
    }
    return true;
}

bool LoopbackPeer::Write(const std::string& bytes)
{
    size_t done = 0;
    while (connection >= 0 && done < bytes.size())
    {
        if (!WaitFor(connection, POLLOUT, 2000)) return false;
        // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process; partial sends loop, each wait bounded by 2000 ms.
        ssize_t n = send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (n > 0) done += static_cast<size_t>(n);
    }
    return done == bytes.size();
}

// Builds the little-endian header, e.g. type 0x0102 with contents "ab" gives 08 00 00 00 02 01 'a'
// 'b'.
std::string LoopbackPeer::Frame(uint16_t type, const std::string& contents)
{
    uint32_t length = static_cast<uint32_t>(contents.size() + 6);
    std::string bytes;
    for (int i = 0; i < 4; i++) bytes += static_cast<char>((length >> (8 * i)) & 0xff);
    bytes += static_cast<char>(type & 0xff);
    bytes += static_cast<char>(type >> 8);
    return bytes + contents;
}

bool LoopbackPeer::ReadExact(std::string* bytes, size_t n, int timeoutMs)
{
    bytes->clear();
    char buffer[4096];
    while (connection >= 0 && bytes->size() < n)
    {
        if (!WaitFor(connection, POLLIN, timeoutMs)) return false;
        size_t want = n - bytes->size();
        ssize_t got = recv(connection, buffer, want < sizeof buffer ? want : sizeof buffer, MSG_DONTWAIT);
        // Zero means the peer closed before n bytes came.
        if (got == 0) return false;
        if (got < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (got > 0) bytes->append(buffer, static_cast<size_t>(got));
    }
    return bytes->size() == n;
}

bool LoopbackPeer::ReadPacket(Packet* packet, int timeoutMs)
{
    std::string header;
    if (!ReadExact(&header, 6, timeoutMs)) return false;
    const unsigned char* h = reinterpret_cast<const unsigned char*>(header.data());
    packet->length = static_cast<int32_t>(h[0] | h[1] << 8 | h[2] << 16 | static_cast<uint32_t>(h[3]) << 24);
    packet->type = static_cast<uint16_t>(h[4] | h[5] << 8);
    // The length counts the 6-byte header, so contents run from 0 to 258 bytes; out of range fails
    // with the header already consumed.
    if (packet->length < 6 || packet->length > 264) return false;
    return ReadExact(&packet->contents, static_cast<size_t>(packet->length - 6), timeoutMs);
}

std::string LoopbackPeer::ReadRest(int quietMs, bool* closed)
{
    std::string bytes;
    char buffer[65536];
    *closed = false;
    // Ends when quietMs passes with nothing to read, or at the peer's close or an error.
    while (connection >= 0 && WaitFor(connection, POLLIN, quietMs))
    {
        ssize_t got = recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
        {
            *closed = true;
            break;
        }
        if (got > 0) bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

bool LoopbackPeer::SeesClose(int timeoutMs)
{
    char byte;
    // Bytes that arrive first are read and thrown away; only end of stream or a receive error
    // counts as the close.
    while (connection >= 0 && WaitFor(connection, POLLIN, timeoutMs))
    {
        ssize_t got = recv(connection, &byte, 1, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return true;
    }
    return false;
}

void LoopbackPeer::Close()
{
    if (connection >= 0) close(connection);
    connection = -1;
}

void LoopbackPeer::Reset()
{
    if (connection < 0) return;
    // Linger on with a zero timeout makes close send a reset instead of an orderly FIN.
    linger abortive = {1, 0};
    setsockopt(connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    Close();
}

// Bound but never listening, so connects to this port are refused while the object holds it.
RefusingPort::RefusingPort() : fd(BindLoopback()), port(fd >= 0 ? BoundPort(fd) : -1)
{
}

RefusingPort::~RefusingPort()
{
    if (fd >= 0) close(fd);
}
