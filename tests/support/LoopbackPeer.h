#pragma once

#include <cstdint>
#include <string>

// The far end of a debug-link connection, for tests: it listens on
// 127.0.0.1 at a port the system picks, accepts one connection (or connects
// to a listening port itself) and reads and writes framed packets or raw
// bytes. Every wait is bounded; nothing sleeps.
class LoopbackPeer
{
public:
    struct Packet
    {
        int32_t length;
        uint16_t type;
        std::string contents;
    };

    // Listens at once; Port() tells where.
    LoopbackPeer();
    ~LoopbackPeer();

    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int Port() const { return port; }
    // Waits for the one connection; false when none came in time.
    bool Accept(int timeoutMs = 2000);
    // Connects to a listener on 127.0.0.1 instead of accepting.
    bool ConnectTo(int port, int timeoutMs = 2000);
    bool Connected() const { return connection >= 0; }

    bool Write(const std::string& bytes);
    // The wire form of a packet: length (contents + 6), type, contents.
    static std::string Frame(uint16_t type, const std::string& contents);
    bool WritePacket(uint16_t type, const std::string& contents) { return Write(Frame(type, contents)); }

    // Exactly n bytes, or false when they did not all come in time.
    bool ReadExact(std::string* bytes, size_t n, int timeoutMs = 2000);
    bool ReadPacket(Packet* packet, int timeoutMs = 2000);
    // Everything that arrives until the other side closes or nothing more
    // comes for quietMs; sets *closed when the other side closed.
    std::string ReadRest(int quietMs, bool* closed);
    // True when the other side closed the connection within the time.
    bool SeesClose(int timeoutMs = 2000);

    // An orderly close, or a reset (the other side's next call fails).
    void Close();
    void Reset();

private:
    int listener;
    int connection;
    int port;
};

// Waits until the descriptor has something to read, has been closed or
// carries an error; false when the time ran out first.
bool WaitReadable(int fd, int timeoutMs = 2000);
// Waits until the connection of the descriptor is gone both ways (the other
// side reset it, or answered a send after its close with a reset).
bool WaitHangUp(int fd, int timeoutMs = 2000);

// A port on 127.0.0.1 where a connect is refused: a socket is bound there
// but never listens. Holds the port while it lives.
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port; }

private:
    int fd;
    int port;
};
