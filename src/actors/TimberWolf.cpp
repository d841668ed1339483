/*
 * Runs the wolf boss. Each update first holds the camera on the arena, then lets a stun freeze the
 * wolf and counts down its immunity and hit blink. After that it either drops the beaten wolf out
 * of the picture or moves it by hops: a hop starts after 45 ticks on the ground, and the wolf
 * flies under gravity until it lands, turning after three hops. Stomps only stun it. Letters beat
 * it once lettersLeft reaches zero, and its fall past y 240 starts the level end.
 */
#include "actors/TimberWolf.h"

#include "core/Truncate.h"
#include "graphics/Texture.h"
#include "world/Camera.h"
#include "world/MapManager.h"
#include "world/TerrainMover.h"

namespace
{
const int kStunTicks = 50;
const int kImmunityLast = 44;
const int kHitLast = 45;
// Ground ticks counted before a hop, so the 46th tick on the ground starts one.
const int kGroundTicks = 45;
const float kHopRise = -3.0f;
// The floats nearest 24/43 and 30/43: the hop lengths hang on them.
const float kShortHop = 0.55813956f;
// On flat ground a hop lasts about 86 ticks (a rise of 3 lost at 0.07 a tick, then regained), so
// short and long hops cover about 48 and 60 pixels.
const float kLongHop = 0.6976744f;
const float kGravity = 0.07f;
const float kMaxFall = 5.0f;
const float kBeatenJump = -3.0f;
const float kBeatenGain = 0.3f;
const float kOutOfPicture = 240.0f;
const char* const kPaths[3] = {
    "Root/Images/TimberWolf/All/TimberWolf0",
    "Root/Images/TimberWolf/All/TimberWolf1",
    "Root/Images/TimberWolf/All/TimberWolf2",
};

bool GroundBelow(MapManager* map, const Hitbox& box)
{
    // A solid row at the box's own bottom edge counts as ground.
    return map && !map->IsRowClear(TruncateToInt(box.bottom), TruncateToInt(box.left), TruncateToInt(box.right));
}
}

TimberWolf::TimberWolf()
    : vx(0.0f), vy(0.0f), stun(), arenaLocked(false), goingLeft(true), hopCount(0), groundTimer(0), hitTimer(0),
      drawFlags(0), lettersLeft(kLetters), beaten(false), airborne(false), frames{}
{
    box.right = 30.0f;
    box.bottom = 20.0f;
    drawOffsetX = -11.0f;
    drawOffsetY = -10.0f;
    for (int i = 0; i < 3; i++) pictures.BorrowTexture(&frames[i], kPaths[i]);
}

bool TimberWolf::IsSolidAt(int x, int y)
{
    // The block rectangle is solid only while the arena is locked, and its bounds are inclusive.
    return arenaLocked && x >= kBlockLeft && x <= kBlockRight && y >= kBlockTop && y <= kBlockBottom;
}

bool TimberWolf::IsOutsideView()
{
    return box.top > kOutOfPicture;
}

bool TimberWolf::IsStompedBy(Hitbox player, float px, float py)
{
    return !beaten && RootEnemy::IsStompedBy(player, px, py);
}

bool TimberWolf::TouchesPlayer(Hitbox player)
{
    // Harmless while beaten, while blinking after a letter and while stunned.
    if (beaten || hitTimer != 0 || stun.IsStunned()) return false;
    return RootEnemy::TouchesPlayer(player);
}

void TimberWolf::OnStomped()
{
    if (!stun.TakesStomps() || hitTimer != 0) return;
    stun.Stomp(kStunTicks);
}

void TimberWolf::OnShot()
{
    // Letters that land during the 45-tick blink do not count.
    if (beaten || hitTimer != 0) return;
    lettersLeft--;
    if (lettersLeft <= 0)
    {
        beaten = true;
        vy = kBeatenJump;
        vx = 0.0f;
        return;
    }
    hitTimer = 1;
}

void TimberWolf::HoldArena()
{
    Camera* camera = GetActiveCamera();
    if (!camera) return;
    // The lock starts on the first tick the view's left edge reaches kArenaLeft and then holds
    // from then on.
    if (camera->GetViewHitbox().left < static_cast<float>(kArenaLeft) && !arenaLocked) return;
    arenaLocked = true;
    // The cleared lock makes this tick's camera update skip following the
    // player, so the view stays put.
    camera->SetPosition(kArenaLeft, 0);
    camera->SetPipelineLock(false);
}

void TimberWolf::Update()
{
    // The arena holds even while the wolf is stunned or beaten.
    HoldArena();
    if (stun.StepStun()) return;
    stun.StepImmunity(kImmunityLast, true);
    // hitTimer counts from 1 to 45 and then returns to 0, which ends the blink.
    if (hitTimer != 0 && ++hitTimer > kHitLast) hitTimer = 0;

    if (beaten)
    {
        vy += kBeatenGain;
        if (vy > kMaxFall) vy = kMaxFall;
        box.top += vy;
        box.bottom += vy;
        // Asked every tick; only the first call starts the level end.
        if (IsOutsideView())
            if (MapManager* map = GetMapManager()) map->BeginLevelEnd();
        return;
    }

    MapManager* map = GetMapManager();
    if (!GroundBelow(map, box))
    {
        airborne = true;
        vy += kGravity;
        if (vy > kMaxFall) vy = kMaxFall;
        gMovementFlags.allowLedgeWalkOff = true;
        MoveHitbox(static_cast<double>(vx), static_cast<double>(vy), 0.0, &box);
        groundTimer++;
        // Landing stops the wolf dead and restarts the ground count.
        if (GroundBelow(map, box))
        {
            vx = 0.0f;
            vy = 0.0f;
            groundTimer = 0;
        }
        return;
    }
    airborne = false;
    groundTimer++;
    if (groundTimer > kGroundTicks) Hop();
}

void TimberWolf::Hop()
{
    vy = kHopRise;
    // Hops 0 and 2 are short and hop 1 is long. After the third hop the count wraps and the
    // direction flips.
    vx = (hopCount == 0 || hopCount == 2) ? kShortHop : kLongHop;
    // The pictures face left: mirrored while it goes right.
    if (goingLeft)
    {
        vx = -vx;
        drawFlags = 0;
    }
    else
    {
        drawFlags |= 1;
    }
    groundTimer = 0;
    gMovementFlags.allowLedgeWalkOff = true;
    MoveHitbox(static_cast<double>(vx), static_cast<double>(vy), 0.0, &box);
    hopCount++;
    if (hopCount > 2)
    {
        hopCount = 0;
        goingLeft = !goingLeft;
    }
}

int TimberWolf::GetFrameIndex() const
{
    if (!airborne) return 0;
    // In the air it shows frame 1 for the first ticks after take-off (groundTimer up to 2), then
    // frame 2.
    return groundTimer <= 2 ? 1 : 2;
}

void TimberWolf::Render()
{
    if (IsBlinkedOut(hitTimer)) return;
    // A beaten wolf is not turned over.
    DrawFrame(frames[GetFrameIndex()], drawFlags);
}
