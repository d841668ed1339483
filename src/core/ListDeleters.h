#pragma once

// Deleters that NamedList nodes call to destroy their data.
typedef void (*ListDeleter)(void* data);

void FreeDeleter(void* data);
// Does nothing: a node with this deleter is borrowed even in an owning list.
void NullDeleter(void* data);
// The data is a one-pointer box around a heap text: frees the text, then the box.
void BoxedStringDeleter(void* data);
// Destroys and releases a heap NamedList (nested lists, control profiles).
void DeleteNamedList(void* data);
