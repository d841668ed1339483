#pragma once

class NamedList;

// A console command handler receives the whole command line.
typedef void (*ConsoleCommandHandler)(const char* line);

// The process-wide table of console command handlers; it exists from the
// first use on and lives until the process ends.
NamedList& ConsoleCommandRegistry();

// Forgets every command and makes names case-sensitive again, as at process
// start.
void ClearConsoleCommands();

void RegisterConsoleCommand(const char* name, ConsoleCommandHandler handler);
ConsoleCommandHandler FindConsoleCommand(const char* name);
// Runs one line typed into the console window.
void ExecuteConsoleCommand(const char* line);
