// The debug link's incoming byte stream: the socket manager connects its
// "VeskoBeats" socket to a listener of this program on 127.0.0.1, the
// bytes arrive over that connection (with the first two bytes of the input
// choosing where the stream is cut into pieces that arrive between
// updates), and the manager is updated until the socket has read them all
// and seen the far end close, which removes it. Whatever the bytes say, the
// link must end closed within its updates, having read no byte past a
// packet; a link still open after them aborts, as a finding.

#include "debuglink/SocketManager.h"
#include "debuglink/SocketPacket.h"
#include "engine/EngineRecord.h"
#include "engine/ProcessState.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int gListener = -1;
int gPort = 0;

void Check(bool condition, const char* what)
{
    if (condition) return;
    fprintf(stderr, "DebugLinkFuzzer: %s\n", what);
    abort();
}

int AcceptOne()
{
    pollfd waiting = {gListener, POLLIN, 0};
    if (poll(&waiting, 1, 2000) != 1) return -1;
    return accept(gListener, nullptr, nullptr);
}

void WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ResetProcessState();
    gListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (gListener < 0 || bind(gListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(gListener, 4) != 0 || getsockname(gListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        abort();
    gPort = ntohs(address.sin_port);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t cut = size;
    if (size >= 2)
    {
        cut = (static_cast<size_t>(data[0]) << 8 | data[1]) % (size - 1);
        data += 2;
        size -= 2;
    }
    SocketManager manager;
    manager.AddSocket("VeskoBeats", "127.0.0.1", gPort);
    int peer = AcceptOne();
    Check(peer >= 0, "the link did not connect");

    // The first piece, a few updates, then the rest and the far end's close.
    WriteAll(peer, data, cut < size ? cut : size);
    for (int i = 0; i < 3 && manager.GetSocketCount() > 0; i++) manager.Update();
    if (cut < size) WriteAll(peer, data + cut, size - cut);
    shutdown(peer, SHUT_WR);

    // Each update reads at most one packet's worth.
    int updates = static_cast<int>(size / kSocketPacketMaxSize) + 64;
    for (int i = 0; i < updates && manager.GetSocketCount() > 0; i++) manager.Update();
    close(peer);
    Check(manager.GetSocketCount() == 0, "the link stayed open after the far end closed");
    return 0;
}
