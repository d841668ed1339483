#pragma once

struct Hitbox;

// The switches a caller sets immediately before each MoveHitbox. The first
// four are cleared when the move returns, so a switch that is not set again
// is off for the next move; passThroughWalls stays until its owner clears it.
struct MovementFlags
{
    // A blocked horizontal step may go one pixel up; after a horizontal step
    // the box sinks one pixel onto ground just below it; relaxes the ledge
    // guard.
    bool climbSlopes;
    // A blocked horizontal step may go one pixel down.
    bool descendSlopes;
    // Horizontal steps need no ground below the new column.
    bool allowLedgeWalkOff;
    // Vertical steps also stand on the collidable members of the special
    // list "Ladder List".
    bool landOnOneWayPlatforms;
    // Horizontal steps ignore walls.
    bool passThroughWalls;
};

// Process-wide: one move runs at a time, on the main thread.
extern MovementFlags gMovementFlags;

// Moves the box by (dx, dy) pixels against world solidity, one pixel at a
// time, horizontal before vertical, keeping the fractions in the box's
// remainders; dz is ignored. At most 50 iterations: true when that limit
// stopped the move. A speed that is not a finite number moves nothing.
bool MoveHitbox(double dx, double dy, double dz, Hitbox* box);

// The caller has set stepsX and stepsY to dx and dy truncated toward zero;
// the fractions go into the box's remainders, and at most one whole pixel a
// call comes back out of each into the steps. dz and stepsZ are unused.
void SplitMoveWithRemainders(double dx, double dy, double dz, int* stepsX, int* stepsY, int* stepsZ, Hitbox* box);

// Adds delta - count to the remainder, then carries every whole unit of the
// remainder into count.
void AccumulateRemainder(float* delta, float* remainder, int* count);

// Moves the box |steps| single steps along the terrain surface it clings to,
// forward for a positive count; its side (0 to 3) is kept in the anchor z.
void CrawlHitbox(int steps, Hitbox* box);
