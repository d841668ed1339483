/*
 * Builds, encodes and decodes debug-link packets. MakeSocketPacket fills the in-memory form,
 * WriteSocketPacket lays it out as wire bytes, and ReadSocketPacket rebuilds it, all little-endian
 * through PutLE and GetLE. The shared IsSocketPacketLength check keeps every copy inside the fixed
 * contents buffer.
 */
#include "debuglink/SocketPacket.h"

#include "core/DebugPrint.h"

#include <cstring>

namespace
{
void PutLE(unsigned char* out, uint32_t value, int bytes)
{
    // Lowest byte first: the value 0x0102 written with 2 bytes becomes 02 01.
    for (int i = 0; i < bytes; i++) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetLE(const unsigned char* in, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; i++) value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}
}

bool MakeSocketPacket(SocketPacket* packet, int type, const void* contents, int contentsLength)
{
    if (!packet) return false;
    // The packet is zeroed first, so a refused packet keeps length 0, which WriteSocketPacket will
    // not encode.
    memset(packet, 0, sizeof *packet);
    if (contentsLength < 0 || contentsLength > kSocketPacketMaxContents)
    {
        DebugForcePrint("MakeSocketPacket:  Contents of %i bytes do not fit in a packet (at most %i).\n",
                        contentsLength, kSocketPacketMaxContents);
        return false;
    }
    packet->type = static_cast<uint16_t>(type);
    packet->length = contentsLength + kSocketPacketHeaderSize;
    if (contents && contentsLength > 0) memcpy(packet->contents, contents, static_cast<size_t>(contentsLength));
    return true;
}

bool IsSocketPacketLength(int length)
{
    return length >= kSocketPacketHeaderSize && length <= kSocketPacketMaxSize;
}

int WriteSocketPacket(const SocketPacket& packet, unsigned char out[kSocketPacketMaxSize])
{
    if (!IsSocketPacketLength(packet.length)) return 0;
    PutLE(out, static_cast<uint32_t>(packet.length), 4);
    PutLE(out + 4, packet.type, 2);
    // Only the contents the length covers are copied; for a length of 6 nothing is.
    memcpy(out + kSocketPacketHeaderSize, packet.contents,
           static_cast<size_t>(packet.length - kSocketPacketHeaderSize));
    return packet.length;
}

int ReadSocketPacketLength(const unsigned char* bytes)
{
    // The cast to int32_t makes a length with the top bit set negative, so IsSocketPacketLength
    // refuses it rather than taking it as a huge size.
    return static_cast<int32_t>(GetLE(bytes, 4));
}

bool ReadSocketPacket(const unsigned char* bytes, int available, SocketPacket* packet)
{
    memset(packet, 0, sizeof *packet);
    if (available < 4) return false;
    int length = ReadSocketPacketLength(bytes);
    // Both the length field and the bytes actually given must cover the whole packet before any
    // contents are copied.
    if (!IsSocketPacketLength(length) || available < length) return false;
    packet->length = length;
    packet->type = static_cast<uint16_t>(GetLE(bytes + 4, 2));
    memcpy(packet->contents, bytes + kSocketPacketHeaderSize, static_cast<size_t>(length - kSocketPacketHeaderSize));
    return true;
}

void MakeEntityReportPacket(SocketPacket* packet, const char* name, int count)
{
    unsigned char contents[kReportNameField + 4];
    memset(contents, 0, sizeof contents);
    if (name)
    {
        // At most 31 bytes are copied, so the 32-byte name field always keeps a terminating zero.
        size_t n = strnlen(name, kReportNameField - 1);
        memcpy(contents, name, n);
    }
    PutLE(contents + kReportNameField, static_cast<uint32_t>(count), 4);
    // The 36 bytes of contents are under the 258 limit, so this call is never refused.
    MakeSocketPacket(packet, SOCKET_PACKET_REPORT, contents, sizeof contents);
}
