/*
 * Creates a mkdtemp folder. Write makes files in it, creating parent folders and unlinking any
 * entry already there. Enter records the first working directory, and the destructor returns there
 * before nftw removes the tree depth-first without following links.
 */
#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int RemoveOne(const char* name, const struct stat*, int, struct FTW*)
{
    return remove(name);
}
}

TempDir::TempDir()
{
    char name[] = "/tmp/pellu-test-XXXXXX";
    if (mkdtemp(name)) path = name;
}

TempDir::~TempDir()
{
    if (!previous.empty() && chdir(previous.c_str()) != 0) perror("chdir");
    if (!path.empty()) nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const
{
    std::string full = File(relative);
    // The search starts past the folder's own path, so only folders below it are made. For
    // "a/b/c.txt" it makes a and then a/b; a mkdir that fails because the folder exists is
    // ignored.
    for (size_t slash = full.find('/', path.size() + 1); slash != std::string::npos; slash = full.find('/', slash + 1))
        mkdir(full.substr(0, slash).c_str(), 0755);
    // A linked file (the shared game data) is replaced, never written through.
    unlink(full.c_str());
    std::ofstream out(full, std::ios::binary);
    out << text;
    return full;
}

void TempDir::Enter()
{
    char buffer[4096];
    // Only the first Enter records the directory, so after repeated calls the destructor still
    // returns to where the test began.
    if (previous.empty() && getcwd(buffer, sizeof buffer)) previous = buffer;
    if (chdir(path.c_str()) != 0) perror("chdir");
}
