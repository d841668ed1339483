// The script-tarball reader of the VeskoLumpManager, and the reading of a
// whole script lump file that the LuaManager asks for when it boots one.
#include "graphics/VeskoLumpManager.h"

#include "core/DebugPrint.h"
#include "graphics/QuietPrintLevel.h"
#include "scripting/LuaManager.h"

#include <cstdlib>
#include <cstring>

// Seeks to the lump by index and reads a uint32 size that must fit in the bytes left. It then
// builds a heap record whose name is "Data/Scripts/" followed by the lump name. Its source is a
// copy of exactly size bytes with no terminator added. Returns nullptr for an unnamed or
// unreachable lump and for a bad size, reporting the size cases.
TarballScript* VeskoLumpManager::LoadTarballScript(int index)
{
    QuietPrintLevel printLevel;
    DebugPrint("Loading Tarball Data %i\n", index);
    const char* lumpName = GetLumpName(index);
    if (!lumpName || !SeekToLumpByIndex(index))
    {
        return nullptr;
    }
    uint32_t size = 0;
    bool whole = ReadU32(&size);
    if (!whole || size > static_cast<uint32_t>(GetRemaining()))
    {
        if (whole)
            ReportDamage(lumpName, "its script size of %u bytes is more than the %i bytes left in the file", size,
                         GetRemaining());
        else
            ReportDamage(lumpName, "the script size is cut off by the end of the file");
        return nullptr;
    }
    TarballScript* script = static_cast<TarballScript*>(calloc(1, sizeof(TarballScript)));
    const char* prefix = "Data/Scripts/";
    size_t prefixLength = strlen(prefix), nameLength = strlen(lumpName);
    script->name = static_cast<char*>(malloc(prefixLength + nameLength + 1));
    memcpy(script->name, prefix, prefixLength);
    memcpy(script->name + prefixLength, lumpName, nameLength + 1);
    script->sourceSize = static_cast<int>(size);
    // At least one byte is requested so that an empty script still gets an allocation of its own.
    script->source = static_cast<char*>(malloc(size ? size : 1));
    // ReadSpan is not checked here; the size check above is what keeps the read inside the file.
    if (size) memcpy(script->source, ReadSpan(static_cast<int>(size)), size);
    DebugPrint("Tarball data loaded\n");
    return script;
}

// Opens path on the shared lump manager and reads every lump as a script. *count is set to 0 first
// and ends as the number kept, which can be fewer than the lumps. Returns nullptr when there is no
// manager, the file does not open or the array cannot be allocated. Zero lumps still give a
// one-slot array.
TarballScript** ReadTarballScripts(const char* path, int* count)
{
    *count = 0;
    VeskoLumpManager* lumps = GetVeskoLumpManager();
    if (lumps) lumps->Open(path);
    if (!lumps || !lumps->IsFileOpen()) return nullptr;
    int lumpCount = static_cast<int>(lumps->GetLumpCount());
    TarballScript** scripts = static_cast<TarballScript**>(calloc(lumpCount ? lumpCount : 1, sizeof(TarballScript*)));
    if (!scripts) return nullptr;
    // A damaged script lump is reported by the reader and left out.
    for (int i = 0; i < lumpCount; i++)
    {
        TarballScript* script = lumps->LoadTarballScript(i);
        if (script) scripts[(*count)++] = script;
    }
    return scripts;
}
