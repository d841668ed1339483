#pragma once

#include <string>

// A scratch folder under /tmp, removed with everything in it at the end.
class TempDir
{
public:
    TempDir();
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // The full path of a file in the folder.
    std::string File(const std::string& relative) const { return path + "/" + relative; }
    // Writes a file (making its folders) and returns its full path; a file
    // or link already there is replaced.
    std::string Write(const std::string& relative, const std::string& text) const;
    // Makes the folder the working directory until the end.
    void Enter();

private:
    std::string path;
    std::string previous;
};
