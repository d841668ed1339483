#pragma once

// Little-endian, unaligned byte-stream writer and reader over raw buffers.
// Each call advances *offset past what it wrote or read. Callers bound the
// offsets themselves: these helpers trust the buffer to be large enough.

void WriteBytes(int* offset, void* destination, const void* source, int length);
void WriteValue32(int* offset, void* destination, int value);
void WriteValue32(int* offset, void* destination, unsigned value);
void WriteValue32(int* offset, void* destination, float value);
void WriteText(int* offset, void* destination, const char* text);

int ReadInt32(int* offset, const void* source);
unsigned ReadUInt32(int* offset, const void* source);
float ReadFloat(int* offset, const void* source);
char* ReadText(int* offset, const void* source);
void* ReadBytesAlloc(int* offset, const void* source, int size);
int ReadBytes(int* offset, const void* source, void* destination, int length);
