/*
 * Redirects file descriptor 2 into a mkstemp file from construction until Stop. Stop restores the
 * saved descriptor, reads the file into captured and deletes it. Peek reads the file while capture
 * goes on. Text and the destructor both stop.
 */
#include "support/StderrCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

StderrCapture::StderrCapture() : savedFd(-1), active(false)
{
    char name[] = "/tmp/pellu-stderr-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return;
    path = name;
    // Flushing first keeps text buffered before the capture out of the file.
    fflush(stderr);
    savedFd = dup(2);
    dup2(fd, 2);
    close(fd);
    active = true;
}

StderrCapture::~StderrCapture()
{
    Stop();
}

void StderrCapture::Stop()
{
    // Later calls return at once, so captured keeps the first read.
    if (!active) return;
    fflush(stderr);
    dup2(savedFd, 2);
    close(savedFd);
    active = false;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    captured = text.str();
    unlink(path.c_str());
}

std::string StderrCapture::Peek() const
{
    if (!active) return captured;
    fflush(stderr);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string StderrCapture::Text()
{
    Stop();
    return captured;
}
