#pragma once

// The debug print stack: nested levels, each enabled or disabled when it is
// opened; messages print only while the innermost level is enabled, indented
// one space per enabled level. Every text is a printf format from engine
// code; script text goes through "%s".

#if defined(__GNUC__)
#define PELLU_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define PELLU_PRINTF(fmt, args)
#endif

void DebugPushState(bool enabled);
void DebugPopState();
void DebugPushPrint(bool enabled, const char* text, ...) PELLU_PRINTF(2, 3);
// Enabled when the channel is "TRUE" or names a true bool option.
void DebugPushPrintOption(const char* channel, const char* text, ...) PELLU_PRINTF(2, 3);
void DebugPopPrint(const char* text, ...) PELLU_PRINTF(1, 2);
void DebugPrint(const char* text, ...) PELLU_PRINTF(1, 2);
void DebugForcePrint(const char* text, ...) PELLU_PRINTF(1, 2);

int DebugDepth();
// Closes every level without printing, as at process start.
void DebugResetStack();
int DebugStackSize();
bool DebugInnermostEnabled();
