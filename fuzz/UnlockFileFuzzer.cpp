// The unlock save file as the game reads it: the bytes become
// Saves/Unlocks.vkf in a scratch folder and the script function
// Player_ReadUnlocks reads them. The first two bytes give the mask (the
// first level always open), whatever follows them; a shorter file leaves
// the mask as it was. Then a level the input names is unlocked through Player_UnlockLevel,
// which writes the file, and reading it back gives the same mask. A
// difference aborts, as a finding.

#include "actors/PlayerTarrow.h"
#include "core/ControlManager.h"
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "engine/ProcessState.h"
#include "engine/Startup.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"
#include "world/EntityManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void Check(bool condition, const char* what)
{
    if (condition) return;
    fprintf(stderr, "UnlockFileFuzzer: %s\n", what);
    abort();
}

bool RunLua(const std::string& code)
{
    LuaManager* lua = GetLuaManager();
    return lua->LoadPassedChunk(code.c_str()) && lua->ExecuteLoadedChunk();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A memory file system where there is one: the writes sync every time.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/pellu-fuzz-unlocks-XXXXXX";
    if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0 || mkdir("Saves", 0755) != 0) abort();
    ResetProcessState();
    EngineRecord* e = GetEngineRecord();
    e->optionsManager = new OptionsManager();
    e->optionsManager->DefineBuiltinOptions();
    e->luaManager = new LuaManager();
    e->dataLibrary = new DataLibrary();
    e->controlManager = new ControlManager();
    e->controlManager->AddDefaultControls();
    e->entityManager = new EntityManager();
    RegisterScriptBindings(e->luaManager->GetLuaState());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlayerTarrow* player = GetPlayer();
    FILE* file = fopen(PlayerTarrow::kUnlockFile, "wb");
    if (!file) return 0;
    if (size > 0) fwrite(data, 1, size, file);
    fclose(file);

    // A mask the file cannot give when it is taken: bit 0 clear.
    const UnlockMask before = 0x8000;
    player->unlockMask = before;
    Check(RunLua("Player_ReadUnlocks()"), "Player_ReadUnlocks raised an error");
    if (size >= 2)
        Check(player->unlockMask == static_cast<UnlockMask>(data[0] | (data[1] << 8) | 1), "two bytes misread");
    else
        Check(player->unlockMask == before, "a file shorter than two bytes changed the mask");
    for (int n = 0; n < 16; n++)
        Check(player->IsLevelUnlocked(n) == (((player->unlockMask >> n) & 1u) != 0), "a level's lock misread");

    // Unlocking writes the file; it reads back the same.
    int level = size > 0 ? static_cast<int>(data[0] % 20) - 2 : 0;
    Check(RunLua("Player_UnlockLevel(" + std::to_string(level) + ")"), "Player_UnlockLevel raised an error");
    UnlockMask written = player->unlockMask;
    player->unlockMask = 0;
    player->ReadUnlocks(PlayerTarrow::kUnlockFile);
    Check(player->unlockMask == (written | 1u), "the written file reads back differently");
    return 0;
}
