/*
 * The cave boss's tick runs as a chain of early returns. A running stun skips the whole tick; a
 * beaten spider only falls; a dropping one falls until it lands; a resting one only counts.
 * Otherwise it crawls up to two one-pixel steps and checks whether to drop. CrawlStep reads the
 * four lines of map cells around the box and asks NextDirection for the way on. Shots count
 * letters down, stomps only feed BossStun, and TouchesPlayer and IsStompedBy gate the base enemy's
 * contact rules on the same state.
 */
#include "actors/GiantSpider.h"

#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "core/Truncate.h"
#include "graphics/Texture.h"
#include "world/MapManager.h"
#include "world/TerrainMover.h"

#include <cstdlib>

namespace
{
const int kStunTicks = 51;
const int kImmunityLast = 179;
const int kHitLast = 45;
const int kRestTicks = 120;
// Beyond the rest: a third stomp sends a resting spider off at once.
const int kRestOver = 1000;
const int kDeathTicks = 30;
const int kStepsPerTick = 2;
const float kDropStart = 1.0f;
const float kDropGain = 0.15f;
const float kBeatenJump = -3.0f;
const float kBeatenGain = 0.3f;
const float kMaxFall = 5.0f;
const float kOutOfPicture = 240.0f;
// The part of the player the spider drops on: this far in from either edge.
const float kDropInset = 7.0f;
const char* const kPaths[4] = {
    "Root/Images/GSpider/All/GSpider0",
    "Root/Images/GSpider/All/GSpider1",
    "Root/Images/GSpider/All/GSpider2",
    "Root/Images/GSpider/All/GSpider3",
};
}

GiantSpider::GiantSpider()
    : animationCounter(0), vx(0.0f), vy(0.0f), stun(), hitTimer(0), dropping(false), resting(false), restTimer(0),
      direction(kCrawlLeft), clockwise(false), lettersLeft(kLetters), beaten(false), deathTimer(0), frames{}
{
    box.right = 24.0f;
    box.bottom = 24.0f;
    drawOffsetX = -11.0f;
    drawOffsetY = -6.0f;
    for (int i = 0; i < 4; i++) pictures.BorrowTexture(&frames[i], kPaths[i]);
}

void GiantSpider::SetCrawl(int newDirection, bool newClockwise)
{
    direction = newDirection;
    clockwise = newClockwise;
}

bool GiantSpider::IsOutsideView()
{
    return false;
}

bool GiantSpider::IsStompedBy(Hitbox player, float px, float py)
{
    // A beaten spider cannot be stomped; otherwise the base enemy's rule applies.
    return !beaten && RootEnemy::IsStompedBy(player, px, py);
}

bool GiantSpider::TouchesPlayer(Hitbox player)
{
    // No contact harm while falling beaten, while blinking after a shot, or while stunned.
    if (beaten || hitTimer != 0 || stun.IsStunned()) return false;
    return RootEnemy::TouchesPlayer(player);
}

void GiantSpider::OnStomped()
{
    if (!stun.TakesStomps() || hitTimer != 0) return;
    if (!stun.Stomp(kStunTicks)) return;
    // Only a stomp BossStun accepts gets here; 1000 exceeds kRestTicks, so the very next resting
    // tick ends the rest.
    if (resting) restTimer = kRestOver;
}

void GiantSpider::OnShot()
{
    if (beaten || hitTimer != 0) return;
    // With five letters, shots one to four start the blink timer and the fifth beats it; shots
    // while blinking are ignored.
    lettersLeft--;
    if (lettersLeft <= 0)
    {
        beaten = true;
        vy = kBeatenJump;
        vx = 0.0f;
    }
    else
    {
        hitTimer = 1;
    }
    // The name the game's sounds are registered under.
    if (AudioManager* audio = GetAudioManager()) audio->PlaySound("EnemyImmunue");
}

void GiantSpider::ChooseWayOn(int random, int* newDirection, bool* newClockwise)
{
    bool even = random % 2 == 0;
    *newDirection = even ? kCrawlLeft : kCrawlRight;
    *newClockwise = even;
}

int GiantSpider::NextDirection(int direction, bool clockwise, CrawlSurroundings around)
{
    // Per direction: blocked ahead turns one way, nothing to cling to the
    // other; the clockwise rule and the other mirror each other.
    switch (direction)
    {
    // Take crawling right along a floor with clockwise false: a wall ahead turns it up the wall,
    // and the floor running out (above and below both free) turns it down round the edge.
    // Clockwise true does the same along a ceiling, mirrored.
    case kCrawlRight:
        if (!around.rightFree) return clockwise ? kCrawlDown : kCrawlUp;
        if (around.belowFree && around.aboveFree) return clockwise ? kCrawlUp : kCrawlDown;
        return kCrawlRight;
    case kCrawlUp:
        if (!around.aboveFree) return clockwise ? kCrawlRight : kCrawlLeft;
        if (around.leftFree && around.rightFree) return clockwise ? kCrawlLeft : kCrawlRight;
        return kCrawlUp;
    case kCrawlLeft:
        if (!around.leftFree) return clockwise ? kCrawlUp : kCrawlDown;
        if (around.belowFree && around.aboveFree) return clockwise ? kCrawlDown : kCrawlUp;
        return kCrawlLeft;
    case kCrawlDown:
        if (!around.belowFree) return clockwise ? kCrawlLeft : kCrawlRight;
        if (around.leftFree && around.rightFree) return clockwise ? kCrawlRight : kCrawlLeft;
        return kCrawlDown;
    default:
        // An unknown direction is kept as it is.
        return direction;
    }
}

bool GiantSpider::CrawlStep()
{
    MapManager* map = GetMapManager();
    if (!map) return false;
    int left = TruncateToInt(box.left);
    int top = TruncateToInt(box.top);
    int right = TruncateToInt(box.right);
    int bottom = TruncateToInt(box.bottom);
    CrawlSurroundings around;
    // The right and bottom tests use the edge coordinate itself, while the left and top ones use
    // the line one short of the edge.
    around.rightFree = map->IsColumnClear(right, top, bottom);
    around.leftFree = map->IsColumnClear(TruncateToInt(box.left - 1.0f), top, bottom);
    around.aboveFree = map->IsRowClear(TruncateToInt(box.top - 1.0f), left, right);
    around.belowFree = map->IsRowClear(bottom, left, right);
    int next = NextDirection(direction, clockwise, around);
    // A turn still moves one pixel the new way but returns false, so Update's loop stops; that
    // allows at most one turn a tick.
    bool turned = next != direction;
    direction = next;
    // It clings: no terrain test on its own moves.
    switch (direction)
    {
    case kCrawlRight:
        OffsetHitboxX(&box, 1.0f);
        break;
    case kCrawlLeft:
        OffsetHitboxX(&box, -1.0f);
        break;
    case kCrawlUp:
        OffsetHitboxY(&box, -1.0f);
        break;
    case kCrawlDown:
        OffsetHitboxY(&box, 1.0f);
        break;
    default:
        // An unknown direction neither moves nor lets the tick's crawling continue.
        return false;
    }
    return !turned;
}

void GiantSpider::CheckDrop()
{
    MapManager* map = GetMapManager();
    PlayerTarrow* player = GetPlayer();
    if (!map || !player) return;
    if (direction != kCrawlRight && direction != kCrawlLeft) return;
    // Only from a ceiling.
    if (map->IsRowClear(TruncateToInt(box.top - 1.0f), TruncateToInt(box.left), TruncateToInt(box.right))) return;
    const Hitbox& p = *player->GetHitboxPtr();
    float nearLeft = p.left + kDropInset;
    float nearRight = p.right - kDropInset;
    // For example, a player spanning 100 to 116 gives points 107 and 109; a spider spanning 90 to
    // 114 covers both and starts dropping at speed 1.
    bool over = (nearLeft >= box.left && nearLeft <= box.right) || (nearRight >= box.left && nearRight <= box.right);
    if (!over) return;
    dropping = true;
    vy = kDropStart;
}

void GiantSpider::Update()
{
    if (stun.StepStun()) return;
    stun.StepImmunity(kImmunityLast, false);

    if (beaten)
    {
        // The beaten fall moves the box directly, ignoring terrain. Starting from -3 it rises for
        // ten ticks, then falls at up to 5. The level end begins once deathTimer exceeds 30,
        // counted on ticks after its top passes 240.
        vy += kBeatenGain;
        if (vy > kMaxFall) vy = kMaxFall;
        box.top += vy;
        box.bottom += vy;
        if (box.top > kOutOfPicture)
        {
            deathTimer++;
            if (deathTimer > kDeathTicks)
                if (MapManager* map = GetMapManager()) map->BeginLevelEnd();
        }
        return;
    }

    // Set to 1 by OnShot, the timer climbs each tick and returns to 0 once it passes 45.
    if (hitTimer != 0 && ++hitTimer > kHitLast) hitTimer = 0;

    MapManager* map = GetMapManager();
    if (dropping)
    {
        vy += kDropGain;
        if (vy > kMaxFall) vy = kMaxFall;
        // The drop goes through MoveHitbox; landing on a solid row under the box turns it into a
        // rest.
        MoveHitbox(0.0, static_cast<double>(vy), 0.0, &box);
        if (map && !map->IsRowClear(TruncateToInt(box.bottom), TruncateToInt(box.left), TruncateToInt(box.right)))
        {
            dropping = false;
            resting = true;
            restTimer = 0;
        }
        return;
    }

    if (resting)
    {
        restTimer++;
        if (restTimer > kRestTicks)
        {
            resting = false;
            // The rest ends on its 121st tick, with rand choosing the way on.
            ChooseWayOn(rand(), &direction, &clockwise);
        }
        return;
    }

    stun.ClearRow();
    animationCounter++;
    for (int step = 0; step < kStepsPerTick; step++)
        if (!CrawlStep()) break;
    CheckDrop();
}

void GiantSpider::Render()
{
    if (IsBlinkedOut(hitTimer)) return;
    // The same picture whichever way it crawls.
    DrawFrame(frames[(animationCounter / 5) % 4], 0);
}
