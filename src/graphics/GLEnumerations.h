#pragma once

class NamedList;

// The named GL filter and wrap values that scripts read through
// DM_GetEnumeration. Built once, when the display is created.
void BuildGLEnumerationTable();
// Frees the table; the next display builds it again.
void FreeGLEnumerationTable();
void AddGLEnumeration(NamedList* list, int value, const char* name);
// 0 for NULL or before the table exists; an unknown name is reported.
int LookupGLEnumeration(const char* name);
