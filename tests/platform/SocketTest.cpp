/*
 * Tests the thin socket layer over loopback. A non-blocking connect starts as Pending and a timed
 * wait then settles it; accept and receive report would-block instead of waiting; and a send to a
 * peer that has closed returns an error with EPIPE rather than ending the process. StartConnect
 * and FinishWithin hold the connect steps the tests share, while LoopbackPeer and RefusingPort
 * supply a port that listens and one that refuses.
 */
#include "platform/Socket.h"
#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A non-blocking client socket with its connect started towards the port.
SocketHandle StartConnect(int port, SocketStatus* status)
{
    SocketHandle s = SocketCreateTcp();
    EXPECT_NE(s, kNoSocket);
    EXPECT_TRUE(SocketSetNonBlocking(s));
    *status = SocketConnect(s, SocketMakeAddress("127.0.0.1", port));
    return s;
}

// Calls SocketFinishConnect, passing 1000 each time, up to the given number of times while the
// status stays Pending, and stops at the first Done or Failed, so a slow machine gets many waits
// before the test gives up.
SocketStatus FinishWithin(SocketHandle s, int attempts)
{
    SocketStatus status = SocketStatus::Pending;
    for (int i = 0; i < attempts && status == SocketStatus::Pending; i++) status = SocketFinishConnect(s, 1000);
    return status;
}
}

TEST(SocketLayer, ConnectIsPendingThenTheWaitSaysHowItEnded)
{
    LoopbackPeer listening;
    RefusingPort refusing;
    struct Case
    {
        const char* what;
        int port;
        SocketStatus finished;
        int error;
    } cases[] = {
        {"listener", listening.Port(), SocketStatus::Done, 0},
        {"refused", refusing.Port(), SocketStatus::Failed, ECONNREFUSED},
    };
    for (const Case& c : cases)
    {
        // Cleared first so the check below sees only what this connect left behind: 0 for the
        // listener, ECONNREFUSED for the refusing port.
        SocketSetLastError(0);
        SocketStatus started;
        SocketHandle s = StartConnect(c.port, &started);
        EXPECT_EQ(started, SocketStatus::Pending) << c.what;
        EXPECT_EQ(FinishWithin(s, 2000), c.finished) << c.what;
        EXPECT_EQ(SocketLastError(), c.error) << c.what;
        SocketClose(s);
    }

    // A wait on a descriptor that is gone fails rather than reading as done.
    SocketStatus started;
    SocketHandle s = StartConnect(refusing.Port(), &started);
    // The descriptor is closed behind the layer's back, so the wait runs on a number that no
    // longer names a socket and must report EBADF.
    close(s);
    EXPECT_EQ(SocketFinishConnect(s, 1000), SocketStatus::Failed);
    EXPECT_EQ(SocketLastError(), EBADF);
}

TEST(SocketLayer, AcceptedSocketsDoNotBlockAndReadsWithNothingWouldBlock)
{
    SocketHandle server = SocketCreateTcp();
    ASSERT_TRUE(SocketSetNonBlocking(server));
    ASSERT_TRUE(SocketBind(server, SocketMakeAddress("127.0.0.1", 0)));
    ASSERT_TRUE(SocketListen(server, 1));
    // No client has connected yet, so the non-blocking accept returns kNoSocket with a would-block
    // error instead of waiting.
    EXPECT_EQ(SocketAccept(server, nullptr), kNoSocket);
    EXPECT_TRUE(SocketErrorIsWouldBlock(SocketLastError()));

    sockaddr_in bound;
    socklen_t size = sizeof bound;
    // Port 0 let the system choose a free port; getsockname reads which one, and ntohs turns it
    // from network order before the client uses it.
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&bound), &size), 0);
    LoopbackPeer client;
    ASSERT_TRUE(client.ConnectTo(ntohs(bound.sin_port)));
    ASSERT_TRUE(WaitReadable(server));
    SocketAddress peer;
    SocketHandle accepted = SocketAccept(server, &peer);
    ASSERT_NE(accepted, kNoSocket);
    // The accepted socket must itself be non-blocking, not only the listener it came from.
    EXPECT_NE(fcntl(accepted, F_GETFL, 0) & O_NONBLOCK, 0);
    // Only the address part is compared, since the system picks the client's port.
    EXPECT_EQ(peer.address, SocketMakeAddress("127.0.0.1", 0).address);

    char buffer[8];
    SocketSetLastError(0);
    // The client has sent nothing, so the receive returns -1 with would-block rather than waiting
    // for data.
    EXPECT_EQ(SocketReceive(accepted, buffer, sizeof buffer), -1);
    EXPECT_TRUE(SocketErrorIsWouldBlock(SocketLastError()));
    SocketClose(accepted);
    SocketClose(server);
}

TEST(SocketLayer, SendingToAPeerThatHasGoneFailsWithoutKillingTheProcess)
{
    LoopbackPeer peer;
    SocketStatus started;
    SocketHandle s = StartConnect(peer.Port(), &started);
    ASSERT_EQ(FinishWithin(s, 2000), SocketStatus::Done);
    ASSERT_TRUE(peer.Accept());
    peer.Close();
    // Once the peer has closed, the socket reads as readable because the end of the stream has
    // arrived.
    ASSERT_TRUE(WaitReadable(s));

    // The first send still goes out and draws a reset; the next meets the
    // broken pipe, which would raise SIGPIPE on a plain send.
    EXPECT_EQ(SocketSend(s, "ping", 4), 4);
    // Waits until the reset has come back, so the next send meets the broken connection.
    ASSERT_TRUE(WaitHangUp(s));
    EXPECT_EQ(SocketSend(s, "ping", 4), -1);
    EXPECT_EQ(SocketLastError(), EPIPE);
    SocketClose(s);
}
