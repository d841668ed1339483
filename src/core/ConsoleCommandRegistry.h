#pragma once

class NamedList;

// A console command handler receives the whole command line.
typedef void (*ConsoleCommandHandler)(const char* line);

// The process-wide table of console command handlers; it exists from the
// first use on and lives until the process ends.
NamedList& ConsoleCommandRegistry();

void RegisterConsoleCommand(const char* name, ConsoleCommandHandler handler);
ConsoleCommandHandler FindConsoleCommand(const char* name);
// Runs one line typed into the console window.
void ExecuteConsoleCommand(const char* line);
