#pragma once

class NamedList;

// The named GL filter and wrap values that scripts read through
// DM_GetEnumeration. Built once, when the display is created.
void BuildGLEnumerationTable();
void AddGLEnumeration(NamedList* list, int value, const char* name);
// 0 for NULL or before the table exists; an unknown name is reported.
int LookupGLEnumeration(const char* name);
