#pragma once

#include <utility>
#include <vector>

class NamedList;

// One path of a listing: '/' separators, directories ending in '/'.
struct FileSystemEntry
{
    char* path;
    bool isParent;
    // Set for every entry Allegro reports as a file or a directory.
    bool isFileOrDirectory;
};

// A sorted listing of a directory (recursive by default) with an iteration
// index. Scripts keep open listings on the engine record's stack.
class VeskoFileSystem
{
public:
    VeskoFileSystem();
    ~VeskoFileSystem();

    VeskoFileSystem(const VeskoFileSystem&) = delete;
    VeskoFileSystem& operator=(const VeskoFileSystem&) = delete;

    // Lists the directory: the parent entry first (the directory text
    // followed by two dots), then every entry below it in strcmp order.
    void Scan(const char* directory);

    FileSystemEntry* GetEntry(int i) const;
    const char* GetCurrentPath() const;
    void Rewind() { index = 0; }
    void Advance() { index++; }
    int GetCount() const { return count; }
    const char* GetBasePath() const { return basePath; }

    void SetRecursive(bool flag) { recursive = flag; }
    void SetSkipDirectories(bool flag) { skipDirectories = flag; }
    void SetNoParent(bool flag) { noParent = flag; }

private:
    void Clear();
    // A folder as the file system knows it (device and file number), so
    // that one reached again through a link is recognised.
    typedef std::pair<unsigned long long, unsigned long long> FolderId;
    // openFolders holds the folders from the scanned one down to this one.
    void ListDirectory(const char* directory, NamedList* list, std::vector<FolderId>* openFolders);

    int count;
    FileSystemEntry** entries;
    bool inRecursion;
    char* basePath;
    int index;
    bool skipDirectories;
    bool noParent;
    bool recursive;
};

// Entry deleter of the listing stack.
void DeleteVeskoFileSystem(void* listing);
// The part of a path after its last '/' or '\' as a new text.
char* ExtractFileName(const char* path);
// The stack of open listings, kept in the engine record for the whole
// process; the engine defines it.
NamedList* GetFileSystemStack();
// The listing opened last, or NULL.
VeskoFileSystem* GetTopFileSystem();
