#pragma once

#include "actors/LibraryBorrows.h"
#include "core/Hitbox.h"
#include "world/RootEntity.h"

class Texture;

// LevelIndex: the sixteen level words, numbered 0 to 15; a level word is
// also the name of its map and of bit n of the unlock mask.
struct LevelWord
{
    const char* word;
    const char* bubble;
};
extern const LevelWord kLevelWords[16];
// The index of a level word in any case, or -1.
int FindLevelWord(const char* text);

// A level-entry bubble: touched by the player, it ends the level and loads
// the level it names; "NEXT" marks an invisible exit that runs the normal
// level end. A bubble whose level is still locked is grey and lets the
// player through.
class WarpZone : public RootEntity
{
public:
    WarpZone();
    ~WarpZone() override;

    void Update() override;
    void Render() override;

    void SetRect(float x, float y, float width, float height);
    // Decides the level, its picture and the lock, once.
    void SetTarget(const char* text);

    bool IsLocked() const { return locked; }
    int GetLevelIndex() const { return levelIndex; }
    const char* GetTarget() const { return target; }
    int GetBobTick() const { return bobTick; }
    void SetBobTick(int tick) { bobTick = tick; }
    const Hitbox& GetBox() const { return box; }
    Texture* GetBubble() const { return bubble; }

private:
    bool IsNext() const;

    bool locked;
    int bobTick;
    int levelIndex;
    char* target;
    Hitbox box;
    Texture* bubble;
    LibraryBorrows borrows;
};
