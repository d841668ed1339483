#pragma once

#include <string>

// Captures everything written to the standard error stream (the C stream
// and file descriptor 2) between construction and Text().
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();

    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Stops capturing (once) and returns what was written.
    std::string Text();
    // What was written so far; capturing goes on.
    std::string Peek() const;

private:
    void Stop();

    int savedFd;
    std::string path;
    std::string captured;
    bool active;
};
