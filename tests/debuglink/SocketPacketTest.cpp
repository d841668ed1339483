/*
 * Checks the wire form of SocketPacket: a 4-byte little-endian length counting the whole packet, a
 * 2-byte type, then the contents, with no padding. Wire writes a packet into a buffer of the
 * largest packet size and keeps only the bytes written. A packet that cannot be written therefore
 * yields an empty string.
 */
#include "debuglink/SocketPacket.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Wire(const SocketPacket& packet)
{
    unsigned char out[kSocketPacketMaxSize];
    int n = WriteSocketPacket(packet, out);
    return std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(n));
}
}

// The report holds a 32-byte name field, cut to 31 characters and a zero when longer, then the
// count as 4 little-endian bytes. 6 + 32 + 4 gives 42, and -1 writes four 0xff bytes.
TEST(SocketPacket, TheEntityReportIsFortyTwoBytes)
{
    struct Case
    {
        const char* name;
        int count;
        std::string expected;
    } cases[] = {
        {"Enemies", 0,
         std::string("\x2a\0\0\0\x04\0Enemies", 13) + std::string(25, '\0') + std::string(4, '\0')},
        {"Enemies", 0x01020304,
         std::string("\x2a\0\0\0\x04\0Enemies", 13) + std::string(25, '\0') + std::string("\x04\x03\x02\x01", 4)},
        // A name that fills the field keeps its terminating zero.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", -1,
         std::string("\x2a\0\0\0\x04\0", 6) + "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234" + std::string(1, '\0') +
             std::string(4, '\xff')},
    };
    for (const Case& c : cases)
    {
        SocketPacket packet;
        MakeEntityReportPacket(&packet, c.name, c.count);
        EXPECT_EQ(packet.length, 42);
        EXPECT_EQ(packet.type, 4);
        EXPECT_EQ(Wire(packet), c.expected) << c.name << " " << c.count;
    }
}

TEST(SocketPacket, WireFormIsLittleEndianWithoutPadding)
{
    SocketPacket packet;
    // Type 0x0203 goes out as bytes 03 02. The length 8 is 6 header bytes plus the 2 content
    // bytes.
    ASSERT_TRUE(MakeSocketPacket(&packet, 0x0203, "hi", 2));
    EXPECT_EQ(Wire(packet), std::string("\x08\0\0\0\x03\x02hi", 8));

    SocketPacket read;
    std::string bytes = Wire(packet) + "trailing";
    // Bytes past the stated length are ignored, and the read contents are followed by a zero.
    ASSERT_TRUE(ReadSocketPacket(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                 &read));
    EXPECT_EQ(read.length, 8);
    EXPECT_EQ(read.type, 0x0203);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.contents), 3), std::string("hi\0", 3));

    // Too few bytes for the length it gives.
    EXPECT_FALSE(ReadSocketPacket(reinterpret_cast<const unsigned char*>(bytes.data()), 7, &read));
    // A failed read leaves the length at 0.
    EXPECT_EQ(read.length, 0);
}

TEST(SocketPacket, LengthsRunFromTheBareHeaderToTheLargestPacket)
{
    struct Case
    {
        int length;
        bool valid;
    } cases[] = {{5, false}, {6, true}, {264, true}, {265, false}, {-1, false}, {0, false}};
    // Valid lengths run from 6, a header with no contents, to 264, which leaves at most 258 bytes
    // of contents.
    for (const Case& c : cases) EXPECT_EQ(IsSocketPacketLength(c.length), c.valid) << c.length;

    SocketPacket packet;
    ASSERT_TRUE(MakeSocketPacket(&packet, 1, nullptr, 0));
    EXPECT_EQ(Wire(packet), std::string("\x06\0\0\0\x01\0", 6));
    // A packet whose length is out of range writes nothing.
    packet.length = 300;
    EXPECT_EQ(Wire(packet), "");
}
