// The level-unlock save file: the player's UnlockMask as two bytes,
// little-endian, with nothing else in the file.
#include "actors/PlayerTarrow.h"

#include "platform/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

const char* const PlayerTarrow::kUnlockFile = "Saves/Unlocks.vkf";

namespace
{
const int kLevelCount = 16;
// Names the temporary file may take: the first, then others beside it
// while the ones before are held by something the save cannot clear.
const int kTemporaryNames = 8;

// Whatever stands at the name goes, so that the file is made new: a file,
// a link or a pipe is unlinked, never opened (so never written through a
// link, never waited on), and an empty folder is removed. A folder with
// something in it is not ours to empty and stays.
void ClearTemporaryName(const std::string& name)
{
    struct stat info;
    if (lstat(name.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) rmdir(name.c_str());
    else unlink(name.c_str());
}

// A new file at the first of the temporary names that can be had, its name
// in *name; -1 with errno when none can.
int CreateTemporaryFile(const std::string& path, std::string* name)
{
    for (int i = 0; i < kTemporaryNames; i++)
    {
        *name = path + ".tmp" + (i ? "." + std::to_string(i) : std::string());
        ClearTemporaryName(*name);
        // 0666 under the umask is the mode a plain fopen gives a saved game.
        int descriptor = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}
}

void PlayerTarrow::UnlockLevel(int n)
{
    if (n >= 0 && n < kLevelCount) unlockMask = static_cast<UnlockMask>(unlockMask | (1u << n));
    WriteUnlocks(kUnlockFile);
}

bool PlayerTarrow::IsLevelUnlocked(int n) const
{
    if (n < 0 || n >= kLevelCount) return false;
    return (unlockMask >> n) & 1u;
}

void PlayerTarrow::ReadUnlocks(const char* path)
{
    if (!path) return;
    DataFileError openError;
    FILE* file = OpenDataFile(path, &openError);
    // No save yet: the mask stays as it is.
    if (!file && openError.missing) return;
    if (!file)
    {
        fprintf(stderr, "Player::ReadUnlocks:  Cannot read %s (%s), the unlocks stay as they were\n", path,
                openError.reason);
        return;
    }
    // The mask is the first two bytes; whatever follows them is not ours to
    // judge, and refusing it would let the next unlock overwrite progress.
    unsigned char bytes[2];
    size_t count = fread(bytes, 1, sizeof bytes, file);
    bool failed = ferror(file) != 0;
    int error = errno;
    fclose(file);
    if (failed)
    {
        fprintf(stderr, "Player::ReadUnlocks:  Cannot read %s (%s), the unlocks stay as they were\n", path,
                strerror(error));
        return;
    }
    if (count < sizeof bytes)
    {
        fprintf(stderr, "Player::ReadUnlocks:  %s is not 2 bytes long, the unlocks stay as they were\n", path);
        return;
    }
    unlockMask = static_cast<UnlockMask>(bytes[0] | (bytes[1] << 8));
    // The first level is always open.
    unlockMask |= 1u;
}

void PlayerTarrow::WriteUnlocks(const char* path)
{
    if (!path) return;
    // Written beside the old file and renamed over it, so that a failure at
    // any point leaves the old file whole. The temporary names are always
    // the same: what a killed save left behind is replaced by the next one
    // instead of piling up.
    const unsigned char bytes[2] = {static_cast<unsigned char>(unlockMask & 0xFF),
                                    static_cast<unsigned char>(unlockMask >> 8)};
    std::string temporary;
    int descriptor = CreateTemporaryFile(path, &temporary);
    if (descriptor < 0)
    {
        fprintf(stderr, "Player::WriteUnlocks:  Cannot write %s (create: %s)\n", path, strerror(errno));
        return;
    }
    const char* failure = nullptr;
    int error = 0;
    auto fail = [&](const char* step, int code) {
        if (failure) return;
        failure = step;
        error = code;
    };
    ssize_t count = write(descriptor, bytes, sizeof bytes);
    if (count != static_cast<ssize_t>(sizeof bytes)) fail("write", count < 0 ? errno : EIO);
    else if (fsync(descriptor) != 0) fail("sync", errno);
    if (close(descriptor) != 0) fail("close", errno);
    if (!failure && rename(temporary.c_str(), path) != 0) fail("rename", errno);
    if (!failure) return;
    unlink(temporary.c_str());
    fprintf(stderr, "Player::WriteUnlocks:  Cannot write %s (%s: %s), the old file stays\n", path, failure,
            strerror(error));
}
