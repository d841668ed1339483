#pragma once

#include "core/Hitbox.h"
#include "world/RootEntity.h"

// An invisible rectangle that runs its script every tick the player
// overlaps it, with the zone as the active object; a death pit, or a zone
// without a script, kills the player where it stands instead.
class ZoneTrigger : public RootEntity
{
public:
    ZoneTrigger();
    ~ZoneTrigger() override;

    // The box's anchor: its top-left corner.
    void GetPosition(float* x, float* y, float* z) override;
    void GetHitbox(Hitbox* out) override;
    void Update() override;
    void Render() override;

    void SetHitbox(float x1, float y1, float x2, float y2);
    // "DEATHPIT" in any case makes a death pit and stores no script.
    void SetScript(const char* text);
    void SetDeathPit(bool on) { deathPit = on; }
    bool IsDeathPit() const { return deathPit; }
    const char* GetScript() const { return script; }
    // The player overlapped the zone at its last update and the script ran.
    bool WasInside() const { return wasInside; }
    const Hitbox& GetBox() const { return box; }

protected:
    bool OverlapsPlayer() const;

private:
    bool wasInside;
    Hitbox box;
    bool deathPit;
    char* script;
};
