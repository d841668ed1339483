#pragma once

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A line of the error stream that reports something wrong, in any of the
// engine's or the scripts' wordings.
bool IsErrorLine(const std::string& line);

// Whole-game runs over the real game folder (GameFixture::UseRealGame),
// played by scripted input, drawing a frame after every eighth tick only
// (SetFrameInterval; Frame draws one).
//
// An input script is a text of steps, one a line; "#" starts a comment.
// Nothing in it waits on the clock: every step is ticks of the game. A key
// pressed or released acts in the next tick, and a key released and pressed
// again needs a tick in between to count as pressed.
//
//   press KEY...     keys go down and stay down
//   release KEY...   keys go up
//   tap KEY...       keys go down for one tick, then up
//   jump             Jump goes down and is held until the rise is over
//                    (a release would cut it short); it stays down
//   flap             Jump up for a tick, then the same: in the air, a flap
//   wait N           N ticks
//   until COND... [within N]
//                    ticks until every condition holds; fails after N
//                    ticks (600 unless given)
//   follow NAME [jumping] until COND... [within N]
//                    steers Pellu under or over the entity of that name
//                    (left or right towards its centre) every tick until
//                    the conditions hold; "jumping" also jumps whenever he
//                    stands on the ground (held to the top of the jump),
//                    so that he keeps coming down on it; afterwards left,
//                    right and jump are up
//   shoot NAME until COND... [within N]
//   shoot NAME once [within N]
//                    Pellu stays where he is and, standing on the ground,
//                    throws a letter (one in 50 ticks at most) whenever
//                    the entity of that name is at most 100 pixels away
//                    level with the letter's flight and neither rising nor
//                    falling (since the tick before), turning to face it
//                    first (a one-tick step); "once" ends with the first
//                    letter thrown; afterwards left, right, shoot and jump
//                    are up
//   repeat N ... end the lines between, N times
//   talk             Jump next to a checkpoint character, then "read"
//   read             reads the conversation that shows page by page (Jump
//                    held while a page types, pressed again once it is
//                    typed) until the box has closed and the controls are
//                    back; it leaves Jump up and every other key as it was
//
// Keys: left right up down jump shoot dash pause (Z is jump and accept,
// X shoot). Conditions:
//   x, right, y, top, vx, vy  Pellu's box (left edge, right edge, feet,
//                             head) and speed, compared with < <= = >= >
//                             to a number, or to another quantity with an
//                             offset: "x>=300", "y<100",
//                             "right<=TimberWolf1.left-3"
//   ammo, health, combo       compared the same way (combo: the stomps
//                             of this airtime)
//   NAME.left, NAME.top,      the box of the entity of that name (a
//   NAME.right, NAME.bottom   platform's, an enemy's, which bears its
//                             spawn point's name, a zone's): "Lift1.top>=250";
//                             false while there is no such entity
//   map=NAME                  the map loaded last is NAME
//   ground, air               standing on something, or not
//   bouncing                  rising from a stomp
//   stomped                   Pellu stomped something in the last tick
//   playing                   a level runs: no intro, no level end, and
//                             the game gear is installed
//   talking, quiet            the dialogue box shows, or does not
//   menu                      the title menu is up and takes keys
//   levelend                  the level-end sequence runs
//   ending                    the ending screen shows
//
// Every tick in which Pellu is dying fails the run, unless the script said
// "expect death" before.
//
// With the environment variable PELLU_TRACE set, every step and every tick
// of a run print a line on the standard output (for a tick: the map,
// Pellu's box, speed, health and letters, and the enemies' boxes); handy
// for writing a script.
class PlaythroughFixture : public GameFixture
{
protected:
    void SetUp() override;

    // The real game booted, on the title screens; false (with a failure)
    // when the data or the start-up failed.
    bool BootRealGame();
    // Straight into a map, as the level list would start it.
    void EnterMap(const char* name);

    // Plays the script. The result names the line that failed and where
    // Pellu was.
    ::testing::AssertionResult Play(const std::string& script);

    // The script from a level's goal post on: every key up, Pellu is walked
    // off the level, the tally and the sorting room follow on their own, and
    // the next level runs.
    static std::string ThroughTheTallyInto(const std::string& next);

    // The error lines printed since the previous call.
    std::vector<std::string> NewErrors();

private:
    // 1 with the value, 0 for an entity that is not there, -1 (with the
    // problem) for a name that means nothing.
    int Quantity(const std::string& what, double* value, std::string* problem);
    bool Holds(const std::string& condition, std::string* problem);
    bool AllHold(const std::vector<std::string>& conditions, std::string* problem);
    bool TickChecked(std::string* problem);
    void Trace() const;
    std::string Where() const;
    bool allowDeath = false;
};
