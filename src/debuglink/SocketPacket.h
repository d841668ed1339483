#pragma once

#include <cstdint>

// A debug-link packet. On the wire: a little-endian 32-bit length (the whole
// packet, header included), a little-endian 16-bit type, then the contents,
// with no padding. In memory it always has room for the largest packet.
const int kSocketPacketHeaderSize = 6;
const int kSocketPacketMaxContents = 258;
const int kSocketPacketMaxSize = kSocketPacketHeaderSize + kSocketPacketMaxContents;

enum SocketPacketType
{
    SOCKET_PACKET_TEXT = 0,
    SOCKET_PACKET_CLOSE = 1,
    SOCKET_PACKET_IDENTIFY_REQUEST = 2,
    SOCKET_PACKET_IDENTIFICATION = 3,
    SOCKET_PACKET_REPORT = 4
};

struct SocketPacket
{
    int32_t length;
    uint16_t type;
    unsigned char contents[kSocketPacketMaxContents];
};

// The type, the length (contents + 6) and a copy of the contents, the rest
// zeroed. Contents over 258 bytes (or a negative count) are refused with a
// message; the packet is then left with length 0, which nothing sends.
bool MakeSocketPacket(SocketPacket* packet, int type, const void* contents, int contentsLength);

// True for a length a packet can have: 6 to 264.
bool IsSocketPacketLength(int length);

// The packet's first length bytes in wire order into out; the number of bytes
// written, or 0 when the length is not one a packet can have.
int WriteSocketPacket(const SocketPacket& packet, unsigned char out[kSocketPacketMaxSize]);

// The length field at the start of wire bytes (at least 4 of them).
int ReadSocketPacketLength(const unsigned char* bytes);

// One whole packet from its wire bytes; false, leaving the packet zeroed, when
// fewer bytes are given than its length or the length is not one a packet can
// have. Contents past the length read as zero.
bool ReadSocketPacket(const unsigned char* bytes, int available, SocketPacket* packet);

// The entity report: a 32-byte name field (the name, its terminating zero and
// zeros after it; a longer name is cut to 31 characters), then the count as a
// little-endian 32-bit integer: 36 bytes of contents, length 42.
const int kReportNameField = 32;
void MakeEntityReportPacket(SocketPacket* packet, const char* name, int count);
