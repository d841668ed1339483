/*
 * Builds a sorted listing of a directory tree with Allegro's file-system calls. Scan clears the
 * previous listing and gathers entries through the recursive ListDirectory into a NamedList. It
 * then moves them into a malloc'd array of entry pointers and sorts it: the parent entry first,
 * the rest by strcmp of their paths. ListDirectory uses the inRecursion flag so that only the top
 * level adds the parent entry and records the base path, and a chain of folder identities keeps it
 * from entering a folder again through a link. Clear frees every entry and the base path, and the
 * destructor calls it.
 */
#include "graphics/VeskoFileSystem.h"

#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <allegro5/allegro.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace
{
FileSystemEntry* NewEntry(const std::string& path, bool isParent, bool isFileOrDirectory)
{
    // No constructor runs on malloc'd memory, so all three fields are set here; FreeEntry releases
    // the entry with free to match.
    FileSystemEntry* entry = static_cast<FileSystemEntry*>(malloc(sizeof(FileSystemEntry)));
    entry->path = CopyString(path.c_str());
    entry->isParent = isParent;
    entry->isFileOrDirectory = isFileOrDirectory;
    return entry;
}

void FreeEntry(FileSystemEntry* entry)
{
    if (!entry) return;
    free(entry->path);
    free(entry);
}

// qsort passes pointers to array slots, which themselves hold entry pointers. A parent entry sorts
// before every other entry whatever strcmp says of the paths.
int CompareEntries(const void* a, const void* b)
{
    const FileSystemEntry* x = *static_cast<FileSystemEntry* const*>(a);
    const FileSystemEntry* y = *static_cast<FileSystemEntry* const*>(b);
    if (x->isParent != y->isParent) return x->isParent ? -1 : 1;
    return strcmp(x->path, y->path);
}

// NULL becomes an empty text, and "C:\a\b" becomes "C:/a/b", so every path uses the same
// separator.
std::string Slashed(const char* name)
{
    std::string path = name ? name : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// Identity is stat's device and inode pair. When stat fails this returns false, and that folder is
// neither recorded nor entered.
bool IdentifyFolder(const std::string& path, std::pair<unsigned long long, unsigned long long>* id)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    *id = std::make_pair(static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino));
    return true;
}
}

VeskoFileSystem::VeskoFileSystem()
    : count(0), entries(nullptr), inRecursion(false), basePath(nullptr), index(0), skipDirectories(false),
      noParent(false), recursive(true)
{
}

VeskoFileSystem::~VeskoFileSystem()
{
    Clear();
}

void VeskoFileSystem::Clear()
{
    for (int i = 0; i < count; i++) FreeEntry(entries[i]);
    free(entries);
    entries = nullptr;
    count = 0;
    free(basePath);
    basePath = nullptr;
}

void VeskoFileSystem::Scan(const char* directory)
{
    // index is not touched here, so a rescan keeps the iteration position until Rewind.
    Clear();
    if (!directory) return;
    // Paths are built as heap texts, so no length of directory or entry
    // name is too long for them.
    NamedList found(false);
    std::vector<FolderId> openFolders;
    FolderId top;
    // Recording the scanned folder keeps a link back to it from below from being entered.
    if (IdentifyFolder(directory, &top)) openFolders.push_back(top);
    ListDirectory(directory, &found, &openFolders);
    count = found.GetCount();
    // At least one slot is allocated, so entries is non-null even for an empty listing.
    entries = static_cast<FileSystemEntry**>(calloc(count ? count : 1, sizeof(FileSystemEntry*)));
    for (int i = 0; i < count; i++) entries[i] = static_cast<FileSystemEntry*>(found.PopFront());
    // Sorting by full path interleaves the recursion levels; for example, "d/a/x" lands before
    // "d/b".
    qsort(entries, static_cast<size_t>(count), sizeof(FileSystemEntry*), CompareEntries);

    DebugPushPrint(false, "Directory scanned: %s\n", directory);
    DebugPrint("Found %i elements.\n", count);
    for (int i = 0; i < count; i++) DebugPrint(" %s\n", entries[i]->path);
    DebugPopPrint("Done.\n");
}

void VeskoFileSystem::ListDirectory(const char* directory, NamedList* list, std::vector<FolderId>* openFolders)
{
    // The directory text is appended unchanged, so "maps/" gives the parent entry "maps/..".
    if (!noParent && !inRecursion) list->PushBack("X", NewEntry(std::string(directory) + "..", true, false), nullptr);

    ALLEGRO_FS_ENTRY* dir = al_create_fs_entry(directory);
    if (!dir) return;
    // Only the top level sets basePath, and it always ends in '/'.
    if (!inRecursion)
    {
        std::string base = Slashed(al_get_fs_entry_name(dir));
        if (base.empty() || base.back() != '/') base += "/";
        ResetString(&basePath, base.c_str());
    }
    if (al_open_directory(dir))
    {
        while (ALLEGRO_FS_ENTRY* item = al_read_directory(dir))
        {
            uint32_t mode = al_get_fs_entry_mode(item);
            bool isDirectory = (mode & ALLEGRO_FILEMODE_ISDIR) != 0;
            std::string path = Slashed(al_get_fs_entry_name(item));
            // A link back to a folder on the way down would be listed
            // without end: such a folder gets its entry but is not entered.
            FolderId id;
            // The subfolder is listed before its own entry is pushed, so children precede their
            // folder until the sort reorders them.
            if (isDirectory && recursive && IdentifyFolder(path, &id) &&
                std::find(openFolders->begin(), openFolders->end(), id) == openFolders->end())
            {
                // Nested calls see inRecursion set, so they neither add a parent entry nor
                // overwrite basePath. Restoring the saved value keeps the outer levels right.
                bool wasInRecursion = inRecursion;
                inRecursion = true;
                openFolders->push_back(id);
                ListDirectory((path + "/").c_str(), list, openFolders);
                // openFolders holds only the current chain. A folder reached again in a sibling
                // branch, rather than in a loop, is still entered.
                openFolders->pop_back();
                inRecursion = wasInRecursion;
            }
            // With skipDirectories set, folders get no entry of their own, but their contents are
            // still listed when recursive.
            if (!(isDirectory && skipDirectories))
            {
                if (isDirectory) path += "/";
                bool known = (mode & (ALLEGRO_FILEMODE_ISFILE | ALLEGRO_FILEMODE_ISDIR)) != 0;
                list->PushBack("X", NewEntry(path, false, known), nullptr);
            }
            al_destroy_fs_entry(item);
        }
        al_close_directory(dir);
    }
    al_destroy_fs_entry(dir);
}

FileSystemEntry* VeskoFileSystem::GetEntry(int i) const
{
    if (i < 0 || i >= count) return nullptr;
    return entries[i];
}

const char* VeskoFileSystem::GetCurrentPath() const
{
    FileSystemEntry* entry = GetEntry(index);
    return entry ? entry->path : nullptr;
}

void DeleteVeskoFileSystem(void* listing)
{
    delete static_cast<VeskoFileSystem*>(listing);
}

char* ExtractFileName(const char* path)
{
    if (!path) return nullptr;
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    // The later of the two separators wins; with neither present, the whole path is copied.
    const char* last = slash > backslash ? slash : backslash;
    return CopyString(last ? last + 1 : path);
}

VeskoFileSystem* GetTopFileSystem()
{
    NamedList* stack = GetFileSystemStack();
    return stack ? static_cast<VeskoFileSystem*>(stack->GetLast()) : nullptr;
}
