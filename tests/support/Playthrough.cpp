/*
 * Runs input scripts for whole-game playthrough tests. Play splits a script into lines, drops "#"
 * comments and handles each step: it presses and releases keys and advances the game through
 * TickChecked, which fails the run when Pellu dies unless "expect death" has set allowDeath.
 * Waiting steps test their conditions through AllHold, Holds and Quantity, which read Pellu's box
 * and speed, the map manager, the engine record and the entity list. The follow, shoot and aim
 * steps find their target's box again each tick with EntityBox and choose keys from it. A failure
 * comes back as an AssertionResult that names the script line and describes where Pellu was.
 */
#include "support/Playthrough.h"

#include "actors/Platform.h"
#include "actors/PlayerTarrow.h"
#include "actors/RootEnemy.h"
#include "actors/SpawnPoint.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "gui/GUISDialogueScreen.h"
#include "gui/GUISLevelSelect.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

bool IsErrorLine(const std::string& line)
{
    // The regex is built once, on the first call, and ignores case; regex_search matches anywhere
    // in the line, so "Failed to load" and "3 warnings" both count.
    static const std::regex wrong("error|fail|warning|not found|could not|cannot|can't|past the end",
                                  std::regex::icase);
    return std::regex_search(line, wrong);
}

namespace
{
// The tick limit that until, follow, shoot and aim use when the step has no "within N".
const int kDefaultWithin = 600;
// One frame in so many ticks: enough for what needs a frame (a transition
// grabs the picture in one).
const int kFrameInterval = 8;
// Long enough for any conversation of the game's.
const int kTalkLimit = 3000;
// A jump or a flap rises for less than a second.
const int kRiseLimit = 60;
// How far Pellu's centre may be from what he follows before he steers.
const float kFollowSlack = 2.0f;
// Letters are thrown at what is at most this far away, one in so many ticks
// (a beast hit by one shrugs off the next for 45 ticks).
const float kShotRange = 100.0f;
// The shoot and aim steps start sinceShot at this value, so the first letter may be thrown at
// once. Since sinceShot is counted up every tick before it is tested, two throws are at least 50
// ticks apart.
const int kShotInterval = 50;
// A letter's speed, and where its leading edge starts: thrown to the right,
// this far right of Pellu's left edge; to the left, this far left of it.
const float kLetterSpeed = 3.0f;
// Only the aim step uses these two. The shoot step measures its gap from Pellu's near edge
// instead.
const float kLetterAheadRight = 23.0f;
const float kLetterAheadLeft = 12.0f;
// Aimed letters go only where they arrive within so many ticks: what flies
// turns too much in a longer while.
const float kAimAhead = 25.0f;

// Maps a script key word to an Allegro key code. It returns 0 for a word not in the table, and
// Play reports that as an unknown key.
int KeyCode(const std::string& name)
{
    static const struct
    {
        const char* name;
        int code;
    } keys[] = {
        {"left", ALLEGRO_KEY_LEFT}, {"right", ALLEGRO_KEY_RIGHT}, {"up", ALLEGRO_KEY_UP},
        {"down", ALLEGRO_KEY_DOWN}, {"jump", ALLEGRO_KEY_Z},      {"shoot", ALLEGRO_KEY_X},
        {"dash", ALLEGRO_KEY_C},    {"pause", ALLEGRO_KEY_ENTER},
    };
    for (const auto& key : keys)
        if (name == key.name) return key.code;
    return 0;
}

// Splits on any run of whitespace, so extra spaces and tabs between words of a step do not matter.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The whole text must be a base-10 number: "12x" and "" both give false and leave *value
// unchanged.
bool ParseInt(const std::string& text, int* value)
{
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end) return false;
    *value = static_cast<int>(v);
    return true;
}

// Takes "within N" off the end of a list of conditions; false when N is
// no number.
bool SplitWithin(std::vector<std::string>* conditions, int* within)
{
    // With fewer than two words, or no "within" second from the end, the list stays as it is and
    // the caller keeps its default. For example, ["x>=300", "within", "90"] becomes ["x>=300"]
    // with within set to 90.
    if (conditions->size() < 2 || (*conditions)[conditions->size() - 2] != "within") return true;
    // A bad count such as "within soon" returns false before anything is removed, and the caller
    // fails the step.
    if (!ParseInt(conditions->back(), within)) return false;
    conditions->resize(conditions->size() - 2);
    return true;
}

// "x>=300": the quantity, the comparison and what it is compared with;
// false when the text has no comparison.
bool SplitComparison(const std::string& text, std::string* what, std::string* op, std::string* against)
{
    // The comparison is the first run of '<', '=' and '>' characters. For
    // "right<=TimberWolf1.left-3", at is 5 and end is 7, giving "right", "<=" and
    // "TimberWolf1.left-3". An operator at the start (no quantity) or at the end (nothing to
    // compare with) gives false.
    size_t at = text.find_first_of("<=>");
    if (at == std::string::npos || at == 0) return false;
    size_t end = text.find_first_not_of("<=>", at);
    if (end == std::string::npos) return false;
    *what = text.substr(0, at);
    *op = text.substr(at, end - at);
    *against = text.substr(end);
    return true;
}

// Only these five spellings (plus "==") are known. Any other run, such as "=<" or "<>", sets
// *known to false, and Holds then reports an unknown condition. Equality compares doubles exactly.
bool Compare(double value, const std::string& op, double number, bool* known)
{
    *known = true;
    if (op == "<") return value < number;
    if (op == "<=") return value <= number;
    if (op == "=" || op == "==") return value == number;
    if (op == ">=") return value >= number;
    if (op == ">") return value > number;
    *known = false;
    return false;
}

// The box of the first listed entity of that name, its name in the list or
// its own (an enemy, listed as "X", bears its spawn point's name; spawn
// points are passed over); false when there is none.
bool EntityBox(const std::string& name, Hitbox* out)
{
    // Entities are searched in list order, and the first one whose name matches wins.
    NamedList* list = GetEntityManager()->GetEntityList();
    for (int i = 0; i < list->GetCount(); i++)
    {
        RootEntity* entity = static_cast<RootEntity*>(list->GetAt(i));
        // A spawn point has no box of its own, and its enemy bears its name.
        if (dynamic_cast<SpawnPoint*>(entity)) continue;
        const char* listed = list->GetNameAt(i);
        // A null name, whether in the list or on the entity, never matches.
        bool named = (listed && name == listed) || (entity->GetName() && name == entity->GetName());
        if (!named) continue;
        // The box comes from a different source for each kind: an enemy's GetBox, a platform's two
        // corner points, or any other entity's GetHitbox.
        if (RootEnemy* enemy = dynamic_cast<RootEnemy*>(entity))
        {
            *out = enemy->GetBox();
        }
        else if (Platform* platform = dynamic_cast<Platform*>(entity))
        {
            out->left = platform->GetX1();
            out->top = platform->GetY1();
            out->right = platform->GetX2();
            out->bottom = platform->GetY2();
        }
        else
        {
            entity->GetHitbox(out);
        }
        return true;
    }
    return false;
}

// False both when there is no dialogue screen and when it is hidden.
bool DialogueShows()
{
    GUISDialogueScreen* box = GetDialogueScreen();
    return box && box->IsVisible();
}
}

void PlaythroughFixture::SetUp()
{
    GameFixture::SetUp();
    // Each test starts with a death failing the run; only an "expect death" step turns this off.
    allowDeath = false;
    // Nothing here reads the picture; play runs several times faster.
    SetFrameInterval(kFrameInterval);
}

bool PlaythroughFixture::BootRealGame()
{
    // False without adding a failure when the real game is not in use. A failure is added only
    // when Boot itself fails.
    if (!UseRealGame()) return false;
    if (!Boot())
    {
        ADD_FAILURE() << "the game did not start";
        return false;
    }
    return true;
}

void PlaythroughFixture::EnterMap(const char* name)
{
    // The level select, if it exists, is hidden before the game gear is installed and the named
    // map is loaded.
    if (GUIBaseObject* select = GetGUIManager()->FindObject("LevelSelect")) select->Hide();
    GameGear_Install();
    GetMapManager()->LoadMapFile(name);
}

namespace
{
// From a level's end, every key up, to the room after the tally.
const char* const kToTheRoomAfterTheTally = "release left right up down jump shoot\n"
                                            "until map=TallyScreen within 600\n"
                                            "until map=TestRoom within 600\n";
}

std::string PlaythroughFixture::ThroughTheTallyInto(const std::string& next)
{
    // For example, next "Level2" adds "until map=Level2 within 600" and then waits up to 200 ticks
    // for "playing".
    return std::string(kToTheRoomAfterTheTally) + "until map=" + next + " within 600\n" +
           "until playing within 200\n";
}

std::string PlaythroughFixture::ThroughTheTallyFromTheSeedInto(const std::string& next)
{
    // After the room that follows the tally, this waits for that room's own level end. The next
    // map is then loaded while the seed is reset before every tick, so the map starts as it would
    // right after Boot.
    return std::string(kToTheRoomAfterTheTally) + "until levelend within 600\n" + "reseeding until map=" + next +
           " within 600\n" + "until playing within 200\n";
}

std::vector<std::string> PlaythroughFixture::NewErrors()
{
    std::vector<std::string> found;
    // Only lines that IsErrorLine accepts are kept. Which lines count as new is up to
    // NewErrorLines.
    for (const std::string& line : NewErrorLines())
        if (IsErrorLine(line)) found.push_back(line);
    return found;
}

std::string PlaythroughFixture::Where() const
{
    std::ostringstream out;
    PlayerTarrow* player = GetPlayer();
    MapManager* map = GetMapManager();
    // "(none)" stands in when there is no map manager or no map name. The player's box, speed,
    // health and letters are added only when a player exists.
    const char* name = map ? map->GetMapName() : nullptr;
    out << "on the map " << (name ? name : "(none)");
    if (player)
    {
        const Hitbox& box = *player->GetHitboxPtr();
        out << ", Pellu's box at (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom
            << "), speed (" << player->vx << ", " << player->vy << "), health " << player->GetHealth()
            << ", letters " << player->GetAmmo();
    }
    return out.str();
}

void PlaythroughFixture::Trace() const
{
    std::string enemies;
    if (EntityManager* entities = GetEntityManager())
    {
        NamedList* list = entities->GetEntityList();
        for (int i = 0; i < list->GetCount(); i++)
        {
            // Only entities that cast to RootEnemy are listed. A nameless enemy is printed as "?".
            RootEnemy* enemy = dynamic_cast<RootEnemy*>(static_cast<RootEntity*>(list->GetAt(i)));
            if (!enemy) continue;
            const Hitbox& box = enemy->GetBox();
            std::ostringstream one;
            one << "; " << (enemy->GetName() ? enemy->GetName() : "?") << (enemy->IsDefeated() ? " (beaten)" : "")
                << " at (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
            enemies += one.str();
        }
    }
    // One line per tick on standard output: the tick count, the map and Pellu's state, then the
    // enemies.
    fprintf(stdout, "tick %lld: %s%s\n", static_cast<long long>(TicksRun()), Where().c_str(), enemies.c_str());
}

bool PlaythroughFixture::TickChecked(std::string* problem)
{
    // The tick runs first, so both the trace and the death check see its result.
    Tick();
    // Any value of PELLU_TRACE, even an empty one, turns tracing on, because only whether getenv
    // finds the variable matters.
    if (getenv("PELLU_TRACE")) Trace();
    PlayerTarrow* player = GetPlayer();
    // The check runs after every tick, so dying at any point fails the run unless allowDeath is
    // set.
    if (player && player->dead && !allowDeath)
    {
        *problem = "Pellu died";
        return false;
    }
    return true;
}

int PlaythroughFixture::Quantity(const std::string& what, double* value, std::string* problem)
{
    PlayerTarrow* player = GetPlayer();
    // A player must exist: its box is read before the quantity name is even looked at.
    const Hitbox& box = *player->GetHitboxPtr();
    // "x" is the box's left edge and "y" its bottom (Pellu's feet), not his centre.
    if (what == "x") *value = box.left;
    else if (what == "right") *value = box.right;
    else if (what == "y") *value = box.bottom;
    else if (what == "top") *value = box.top;
    else if (what == "vx") *value = player->vx;
    else if (what == "vy") *value = player->vy;
    else if (what == "ammo") *value = player->GetAmmo();
    else if (what == "health") *value = player->GetHealth();
    else if (what == "combo") *value = player->stompCombo;
    else if (what.find('.') != std::string::npos)
    {
        // The name is split at the last dot, so "Sub.Lift1.top" gives the entity "Sub.Lift1" and
        // the edge "top". The fixed names above are tried first, so a dotted name never shadows
        // them.
        std::string name = what.substr(0, what.rfind('.')), edge = what.substr(what.rfind('.') + 1);
        // A missing entity returns 0 with both *value and *problem untouched, so the condition is
        // false for this tick and is tested again on the next one.
        Hitbox other = Hitbox();
        // An entity that is not there (yet, or any more) fails the
        // condition but not the run.
        if (!EntityBox(name, &other)) return 0;
        if (edge == "left") *value = other.left;
        else if (edge == "top") *value = other.top;
        else if (edge == "right") *value = other.right;
        else if (edge == "bottom") *value = other.bottom;
        else
        {
            *problem = "unknown edge \"" + edge + "\"";
            return -1;
        }
    }
    else
    {
        *problem = "unknown quantity \"" + what + "\"";
        return -1;
    }
    return 1;
}

bool PlaythroughFixture::Holds(const std::string& condition, std::string* problem)
{
    PlayerTarrow* player = GetPlayer();
    MapManager* map = GetMapManager();
    EngineRecord* e = GetEngineRecord();
    // Pellu counts as on the ground only when he is blocked below and not rising, so the tick he
    // leaves the ground in a jump already counts as air.
    bool ground = player->blockedDown && player->vy >= 0.0f;

    // Word conditions are tested before comparisons, so "map=NAME" is never split as an "="
    // comparison.
    if (condition.compare(0, 4, "map=") == 0)
    {
        const char* name = map->GetMapName();
        return name && condition.substr(4) == name;
    }
    if (condition == "ground") return ground;
    if (condition == "air") return !ground;
    // "playing" needs all three: the game gear's timer is the engine's tick handler, no intro is
    // running, and no level end is running.
    if (condition == "playing")
        return e->tickHandler == GameGear_Timer && !map->IsIntroActive() && !map->IsLevelEnding();
    if (condition == "bouncing") return player->bouncing;
    if (condition == "stomped") return player->stomped;
    if (condition == "talking") return DialogueShows();
    if (condition == "quiet") return !DialogueShows();
    if (condition == "ending") return map->IsEndingActive();
    if (condition == "levelend") return map->IsLevelEnding();
    if (condition == "menu")
    {
        GUISLevelSelect* select = GetLevelSelect();
        // The level select must be visible, on page 3, with its page timer at 15 or more.
        return select && select->IsVisible() && select->GetPage() == 3 && select->GetPageTimer() >= 15;
    }

    std::string what, op, against;
    if (SplitComparison(condition, &what, &op, &against))
    {
        double value = 0, number = 0;
        int known = Quantity(what, &value, problem);
        // A quantity that is 0 (entity absent) makes the condition false with no problem. A
        // quantity that is -1 has already filled in the problem, which the calling loop reports.
        if (known != 1) return false;
        // A number, or a quantity with an offset: "right<=TimberWolf1.left-3".
        char* tail = nullptr;
        number = strtod(against.c_str(), &tail);
        // The value is not a plain number. If the text after its last '+' or '-' is a number, that
        // text becomes an offset. For "TimberWolf1.left-3", the base is "TimberWolf1.left" and the
        // offset is -3. For "Lift-1.top", the text "-1.top" does not parse fully, so the offset
        // stays 0 and the whole text is taken as the quantity.
        if (tail == against.c_str() || *tail)
        {
            size_t sign = against.find_last_of("+-");
            double offset = 0;
            std::string base = against;
            // A sign in the first place is never split off. Such a text would already have parsed
            // as a number unless it is something like "-x".
            if (sign != std::string::npos && sign > 0)
            {
                offset = strtod(against.c_str() + sign, &tail);
                if (*tail) offset = 0;
                else base = against.substr(0, sign);
            }
            known = Quantity(base, &number, problem);
            if (known != 1) return false;
            number += offset;
        }
        // An operator that Compare does not know falls through to the unknown-condition problem
        // below.
        bool compared = false;
        bool result = Compare(value, op, number, &compared);
        if (compared) return result;
    }
    *problem = "unknown condition \"" + condition + "\"";
    return false;
}

bool PlaythroughFixture::AllHold(const std::vector<std::string>& conditions, std::string* problem)
{
    // Conditions are joined by "and". The first one that fails stops the check, so only that
    // condition can set the problem.
    for (const std::string& condition : conditions)
        if (!Holds(condition, problem)) return false;
    return true;
}

::testing::AssertionResult PlaythroughFixture::Play(const std::string& script)
{
    std::vector<std::string> lines;
    {
        std::istringstream in(script);
        std::string read;
        while (std::getline(in, read)) lines.push_back(read);
    }
    std::string text;
    int lineNumber = 0;
    // The lambda captures text and lineNumber by reference, so every failure names the line being
    // run when it fails, along with Where.
    auto fail = [&](const std::string& why) {
        return ::testing::AssertionFailure() << "input line " << lineNumber << " \"" << text << "\": " << why << ", "
                                             << Where();
    };
    // Open repeat blocks: the index of their first line and the rounds left.
    std::vector<std::pair<size_t, int>> repeats;
    for (size_t index = 0; index < lines.size(); index++)
    {
        text = lines[index];
        lineNumber = static_cast<int>(index) + 1;
        // Everything from the first '#' on is a comment. A line with only a comment or whitespace
        // is skipped without any tick.
        std::string line = text.substr(0, text.find('#'));
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (getenv("PELLU_TRACE")) fprintf(stdout, "line %d: %s\n", lineNumber, text.c_str());
        const std::string& command = words[0];
        if (command == "repeat")
        {
            int rounds = 0;
            if (words.size() != 2 || !ParseInt(words[1], &rounds) || rounds < 1)
                return fail("repeat takes a number of rounds");
            // The block records the index of its first body line and the rounds left. Blocks are
            // kept on a stack, so an "end" closes the innermost open repeat.
            repeats.push_back(std::make_pair(index + 1, rounds));
            continue;
        }
        if (command == "end")
        {
            if (repeats.empty()) return fail("end without repeat");
            // While rounds remain, index goes back to one before the body, because the loop's
            // increment then lands on the body's first line. For "repeat 3" at index 4, the first
            // "end" leaves 2 rounds and sets index to 4, and the next line run is index 5. The
            // body runs 3 times in all.
            if (--repeats.back().second > 0) index = repeats.back().first - 1;
            else repeats.pop_back();
            continue;
        }
        std::string problem;

        if (command == "press" || command == "release" || command == "tap")
        {
            if (words.size() < 2) return fail("no key");
            std::vector<int> codes;
            // Every key word is checked before any key changes, so an unknown key fails the step
            // with all keys as they were.
            for (size_t i = 1; i < words.size(); i++)
            {
                int code = KeyCode(words[i]);
                if (!code) return fail("unknown key \"" + words[i] + "\"");
                codes.push_back(code);
            }
            for (int code : codes)
            {
                if (command == "release") Release(code);
                else Press(code);
            }
            // A tap's release is made after one tick, so the key counts as down for exactly that
            // tick.
            if (command == "tap")
            {
                if (!TickChecked(&problem)) return fail(problem);
                for (int code : codes) Release(code);
            }
        }
        else if (command == "jump" || command == "flap")
        {
            // A release cuts a rise short: Jump is held to the top.
            if (command == "flap")
            {
                // Releasing Jump for a tick first makes the press below count as a fresh one,
                // which in the air gives a flap.
                Release(ALLEGRO_KEY_Z);
                if (!TickChecked(&problem)) return fail(problem);
            }
            Press(ALLEGRO_KEY_Z);
            // One counter covers both loops: waiting for the rise to start and waiting for it to
            // end. The whole step fails if together they go past kRiseLimit ticks. Jump is left
            // down afterwards.
            int ticks = 0;
            do
            {
                if (ticks++ > kRiseLimit) return fail("no rise");
                if (!TickChecked(&problem)) return fail(problem);
            } while (GetPlayer()->vy >= 0.0f);
            while (GetPlayer()->vy < 0.0f)
            {
                if (ticks++ > kRiseLimit) return fail("the rise did not end");
                if (!TickChecked(&problem)) return fail(problem);
            }
        }
        else if (command == "follow" || command == "shoot" || command == "aim")
        {
            // follow NAME [jumping] until COND... [within N]
            // shoot NAME until COND... [within N]
            // aim NAME until COND... [within N]
            size_t at = 1;
            // The step needs at least a command, a name, "until" and one condition.
            if (words.size() < 4) return fail(command + " takes a name, then \"until\" and conditions");
            std::string name = words[at++];
            bool jumping = false;
            if (command == "follow" && words[at] == "jumping")
            {
                jumping = true;
                at++;
            }
            // Only shoot takes "once". Any words after it must be a "within N" and nothing else.
            bool once = command == "shoot" && at < words.size() && words[at] == "once";
            if (!once && (at >= words.size() || words[at] != "until"))
                return fail(command + " takes \"until\" and conditions");
            // The conditions start right after "until" (or "once"); "within N" is then taken off
            // their end.
            std::vector<std::string> conditions(words.begin() + static_cast<long>(at) + 1, words.end());
            int within = kDefaultWithin;
            if (!SplitWithin(&conditions, &within)) return fail("within takes a number of ticks");
            if (conditions.empty() && !once) return fail("no condition");
            if (once && !conditions.empty()) return fail("shoot once takes no conditions");
            bool thrown = false;
            bool jumpHeld = false;
            int sinceShot = kShotInterval;
            float lastTop = 0.0f;
            bool lastSeen = false;
            // For aim: the target's tops in the last two ticks, newest
            // first, its left edge a tick ago, and the ticks it has been seen.
            float tops[2] = {0.0f, 0.0f};
            float lastLeft = 0.0f;
            int seenFor = 0;
            // The conditions are tested before every tick, including the first. If they already
            // hold, the step ends with no tick run. With "once", the loop runs until a letter has
            // been thrown.
            for (int ticks = 0; once ? !thrown : !AllHold(conditions, &problem); ticks++)
            {
                // The problem is non-empty only when a condition could not be understood; a
                // condition that is merely false leaves it empty.
                if (!problem.empty()) return fail(problem);
                if (ticks >= within) return fail("not reached within " + std::to_string(within) + " ticks");
                PlayerTarrow* player = GetPlayer();
                const Hitbox& box = *player->GetHitboxPtr();
                Hitbox target = Hitbox();
                // When the target is missing, target stays a zero box and seen is false. Every
                // branch below then presses nothing but may still jump.
                bool seen = EntityBox(name, &target);
                float centre = (box.left + box.right) / 2.0f;
                float goal = (target.left + target.right) / 2.0f;
                bool ground = player->blockedDown && player->vy >= 0.0f;
                // Left, right and shoot are released at the start of every tick and pressed again
                // only when chosen. A direction chosen on tick after tick therefore stays held.
                Release(ALLEGRO_KEY_LEFT);
                Release(ALLEGRO_KEY_RIGHT);
                Release(ALLEGRO_KEY_X);
                sinceShot++;
                if (command == "follow")
                {
                    // Over it he steers towards it; level with it, away from
                    // its side, which hurts.
                    bool above = box.bottom <= target.top;
                    // Beside means the boxes overlap horizontally, widened by kFollowSlack on each
                    // side. Below the target's top and beside it, Pellu steers away from it;
                    // otherwise he steers towards its centre, once the centre is more than
                    // kFollowSlack away.
                    bool beside = box.right >= target.left - kFollowSlack && box.left <= target.right + kFollowSlack;
                    if (seen && !above && beside)
                        Press(centre < goal ? ALLEGRO_KEY_LEFT : ALLEGRO_KEY_RIGHT);
                    else if (seen && centre < goal - kFollowSlack)
                        Press(ALLEGRO_KEY_RIGHT);
                    else if (seen && centre > goal + kFollowSlack)
                        Press(ALLEGRO_KEY_LEFT);
                    // Jump is pressed only from the ground and released once he starts to fall, so
                    // each landing can start a fresh jump.
                    if (jumping && ground && !jumpHeld)
                    {
                        Press(ALLEGRO_KEY_Z);
                        jumpHeld = true;
                    }
                    else if (jumpHeld && !ground && player->vy >= 0.0f)
                    {
                        Release(ALLEGRO_KEY_Z);
                        jumpHeld = false;
                    }
                }
                else if (command == "aim")
                {
                    // Two earlier ticks with the target seen are needed so that lastLeft and both
                    // stored tops belong to it. Pellu throws only while standing.
                    if (seen && seenFor >= 2 && ground)
                    {
                        // Where the target will be when the letter reaches it,
                        // going on as it moved and sped up over the last ticks.
                        float stepX = target.left - lastLeft;
                        // stepY is the target's vertical move over the last tick, and gainY is how
                        // much that move changed from the tick before, treated as a steady
                        // acceleration.
                        float stepY = target.top - tops[0], gainY = stepY - (tops[0] - tops[1]);
                        bool right = goal > centre;
                        float gap = right ? target.left - (box.left + kLetterAheadRight)
                                          : (box.left - kLetterAheadLeft) - target.right;
                        // The closing speed is the letter's speed minus the target's speed away
                        // from Pellu. A target moving away at 3 or more pixels a tick gives a
                        // closing speed of 0 or less, and nothing is thrown.
                        float closing = right ? kLetterSpeed - stepX : kLetterSpeed + stepX;
                        if (gap < 0.0f) gap = 0.0f;
                        if (closing > 0.0f && gap <= kShotRange && gap / closing <= kAimAhead)
                        {
                            float t = gap / closing;
                            // For example, with gap 30 and a still target sideways, t = 30 / 3 =
                            // 10. With stepY 1 and gainY 0.2, the predicted top is top + 10 + 0.2
                            // * 100 / 2 = top + 20.
                            float top = target.top + stepY * t + gainY * t * t / 2.0f;
                            float bottom = top + (target.bottom - target.top);
                            // The predicted box must overlap, strictly, the band from 10 to 20
                            // pixels below Pellu's head, where the letter flies.
                            bool level = bottom > box.top + 10.0f && top < box.top + 20.0f;
                            // Facing away, he only turns on this tick, and throws on a later one.
                            // The aim step never sets thrown, since "once" belongs to shoot only.
                            if (level && right == player->IsFacingLeft())
                                Press(right ? ALLEGRO_KEY_RIGHT : ALLEGRO_KEY_LEFT);
                            else if (level && sinceShot >= kShotInterval && player->GetAmmo() > 0)
                            {
                                Press(ALLEGRO_KEY_X);
                                sinceShot = 0;
                            }
                        }
                    }
                    // The history is updated every tick, whether Pellu is on the ground or not. A
                    // tick without the target sets the seen count back to zero.
                    seenFor = seen ? seenFor + 1 : 0;
                    tops[1] = tops[0];
                    tops[0] = target.top;
                    lastLeft = target.left;
                }
                else if (seen && ground)
                {
                    // The letter flies from 10 to 20 pixels below Pellu's head;
                    // what rises or falls may leave its way before it arrives.
                    bool steady = lastSeen && target.top == lastTop;
                    // The target must have kept the same top since a tick in which it was also
                    // seen, and must span the letter's band (10 to 20 pixels below Pellu's head)
                    // with its ends included.
                    bool level = steady && target.bottom >= box.top + 10.0f && target.top <= box.top + 20.0f;
                    bool right = goal > centre;
                    // The gap is measured from Pellu's near edge to the target's near edge. A
                    // target overlapping him gives a negative gap, which still passes the range
                    // test.
                    float gap = right ? target.left - box.right : box.left - target.right;
                    if (level && gap <= kShotRange)
                    {
                        if (right == player->IsFacingLeft())
                            Press(right ? ALLEGRO_KEY_RIGHT : ALLEGRO_KEY_LEFT);
                        else if (sinceShot >= kShotInterval && player->GetAmmo() > 0)
                        {
                            Press(ALLEGRO_KEY_X);
                            sinceShot = 0;
                            thrown = true;
                        }
                    }
                }
                // These are written after the branches, so the shoot branch compares against the
                // previous tick. An unseen target leaves lastTop at 0.
                lastSeen = seen;
                lastTop = target.top;
                if (!TickChecked(&problem)) return fail(problem);
            }
            if (!problem.empty()) return fail(problem);
            // Pressed keys stay down until released, so the step lets them go here and leaves
            // nothing held for the next step.
            Release(ALLEGRO_KEY_LEFT);
            Release(ALLEGRO_KEY_RIGHT);
            Release(ALLEGRO_KEY_X);
            // Aiming never presses Jump: a Jump held into it stays held.
            if (command != "aim") Release(ALLEGRO_KEY_Z);
        }
        // --- Aiming at what flies -------------------------------------------
        // ---------------------------------------------------------------------
        else if (command == "wait")
        {
            int n = 0;
            // A count of 0 or less runs no tick.
            if (words.size() != 2 || !ParseInt(words[1], &n)) return fail("wait takes a number of ticks");
            for (int i = 0; i < n; i++)
                if (!TickChecked(&problem)) return fail(problem);
        }
        else if (command == "until" || command == "reseeding")
        {
            // "reseeding until": the random numbers start again from the seed
            // before every tick, so that a map this loads starts from it as one
            // entered right after Boot.
            bool reseeding = command == "reseeding";
            if (reseeding && (words.size() < 2 || words[1] != "until"))
                return fail("reseeding takes \"until\" and conditions");
            int within = kDefaultWithin;
            // "reseeding until" has its conditions after two words, plain "until" after one.
            std::vector<std::string> conditions(words.begin() + (reseeding ? 2 : 1), words.end());
            if (!SplitWithin(&conditions, &within)) return fail("within takes a number of ticks");
            if (conditions.empty()) return fail("no condition");
            // As with follow, conditions that already hold end the step without any tick.
            for (int ticks = 0; !AllHold(conditions, &problem); ticks++)
            {
                if (!problem.empty()) return fail(problem);
                if (ticks >= within) return fail("not reached within " + std::to_string(within) + " ticks");
                // The seed is reset before each tick, so a map loaded in whichever tick the
                // conditions are met starts from the same random numbers.
                if (reseeding) srand(kRandomSeed);
                if (!TickChecked(&problem)) return fail(problem);
            }
            if (!problem.empty()) return fail(problem);
        }
        else if (command == "talk" || command == "read")
        {
            // Release, tick, press, tick makes a single fresh press of Jump, which starts the
            // talk.
            if (command == "talk")
            {
                // Jump may still be down from a jump: a fresh press.
                Release(ALLEGRO_KEY_Z);
                if (!TickChecked(&problem)) return fail(problem);
                Press(ALLEGRO_KEY_Z);
                if (!TickChecked(&problem)) return fail(problem);
                Release(ALLEGRO_KEY_Z);
            }
            // The conversation's events run from the next tick on.
            for (int i = 0; i < 3 && !DialogueShows(); i++)
                if (!TickChecked(&problem)) return fail(problem);
            if (!DialogueShows()) return fail("no conversation started");
            int ticks = 0;
            // The step also waits for the controls to come back after the box closes, so the next
            // step starts with Pellu free to move.
            while (DialogueShows() || GetPlayer()->IsControlLocked())
            {
                // kTalkLimit counts passes through this loop. A pass that clears a page runs two
                // ticks but counts once.
                if (ticks++ >= kTalkLimit) return fail("the conversation did not end");
                GUISDialogueScreen* box = GetDialogueScreen();
                if (box && box->IsVisible() && box->IsIdle())
                {
                    // A page typed out: a fresh press clears it.
                    Release(ALLEGRO_KEY_Z);
                    if (!TickChecked(&problem)) return fail(problem);
                    Press(ALLEGRO_KEY_Z);
                }
                else if (box && box->IsVisible())
                {
                    // Held, the typing runs faster.
                    Press(ALLEGRO_KEY_Z);
                }
                if (!TickChecked(&problem)) return fail(problem);
            }
            // Jump is released at the end; the other keys are never touched by this step.
            Release(ALLEGRO_KEY_Z);
        }
        else if (command == "expect" && words.size() == 2 && words[1] == "death")
        {
            // Once set, this stays on for the rest of the test, through every later Play call,
            // until the next SetUp.
            allowDeath = true;
        }
        else
        {
            // This also catches "expect" with any word other than "death", or with extra words.
            return fail("unknown step");
        }
    }
    // An open repeat at the end of the script is reported against the script's last line, with
    // empty text.
    if (!repeats.empty())
    {
        lineNumber = static_cast<int>(lines.size());
        text = "";
        return fail("repeat without end");
    }
    return ::testing::AssertionSuccess();
}
