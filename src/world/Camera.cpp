/*
 * Implements the 2D view rectangle and its per-tick movement, plus a separate 3D pose. Update does
 * one of three things: it runs the control script, spends a cleared pipeline lock, or centres on
 * the player and then runs the first queued command pack. Centring resizes the view to the logical
 * screen divided by the map zoom. MoveBy then walks the view one pixel per axis per step, for at
 * most maximumSteps steps, keeping only steps that both the zone gate and the polygon gate accept,
 * and finally clamps the view into its boundaries. A selected pusher replaces the requested deltas
 * for one move and is dropped afterwards. The 3D half turns mouse and control input into
 * free-flight or orbit poses and applies them as GL rotations and a translation.
 */
#include "world/Camera.h"

#include "actors/PlayerTarrow.h"
#include "core/ControlManager.h"
#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "core/Truncate.h"
#include "graphics/ScreenRecord.h"
#include "scripting/LuaManager.h"
#include "world/MapManager.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Sets x and y to the midpoint of the edges; any code that moves edges directly must call this for
// view.x and view.y to be current, because CenterOn reads them as its anchor.
void RecomputeCentre(Hitbox* box)
{
    box->x = (box->left + box->right) / 2.0f;
    box->y = (box->top + box->bottom) / 2.0f;
}

// Without a map manager the zoom is 1, so a size divided by it stays the logical screen size.
float CurrentZoom()
{
    MapManager* map = GetMapManager();
    return map ? map->GetZoom() : 1.0f;
}

// Limits a pusher's per-move delta to three pixels either way; a target 10 pixels to the right
// gives 3, and one 2 pixels to the left gives -2.
int ClampStep(int value)
{
    return value < -3 ? -3 : (value > 3 ? 3 : value);
}
}

// The view spans (x, y) to (x + w, y + h). Boundaries start at 0..750 by 0..450, the step limit at
// 7, and the 3D pose at a fixed position and angles.
Camera::Camera(int x, int y, int w, int h)
    : boundariesSet(false), polygonMode(false), polygons(new NamedList(true)), currentPusher(nullptr),
      pushers(new NamedList(true)), active(true), viewScale(1.0f), view(), minX(0.0f), minY(0.0f), maxX(750.0f),
      maxY(450.0f), maximumSteps(7), zonesOn(false), zoneCount(0), zones(nullptr),
      // A new camera follows the player from its first update; scripts clear
      // the lock (Camera_ForceLockTo) before placing it themselves.
      pipelineLock(true), scriptControl(false), controlScript(nullptr), runCount(0), mode3D(false),
      orbitEngaged(false), lastMouseX(-100.0f), lastMouseY(-100.0f), lastMouseZ(-100.0f), freeFly(true),
      positionX(-10.0f), positionY(-10.0f), positionZ(-7.0f), angleX(60.0f), angleY(0.0f), angleZ(45.0f),
      moveSpeed(0.25f), orbit(true), orbitAngle(45.0f), orbitDistance(11.0f), orbitHeight(5.25f), orbitZoom(1.0f),
      zoomSpeed(0.05f), scroll(0.0f), defaultPosition{0.0f, 0.0f, 0.0f}, defaultAngles{0.0f, 0.0f, 0.0f},
      commandPacks(new NamedList(true))
{
    view.left = static_cast<float>(x);
    view.top = static_cast<float>(y);
    view.right = static_cast<float>(x + w);
    view.bottom = static_cast<float>(y + h);
    RecomputeCentre(&view);
}

// Zones are released with free, to match the calloc in SetZoneCount and ResizeZones.
Camera::~Camera()
{
    delete polygons;
    delete pushers;
    delete commandPacks;
    free(zones);
    free(controlScript);
}

// Draws each active zone in yellow with texturing switched off, then turns texturing back on and
// resets the colour to opaque white so later textured drawing is not tinted.
void Camera::Render()
{
    if (!zonesOn || !zones) return;
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 0.0f);
    for (int i = 0; i < zoneCount; i++)
    {
        const CameraZone& zone = zones[i];
        if (!zone.active) continue;
        glBegin(GL_LINE_STRIP);
        glVertex2f(zone.x1, zone.y1);
        glVertex2f(zone.x2, zone.y1);
        glVertex2f(zone.x2, zone.y2);
        glVertex2f(zone.x1, zone.y2);
        glEnd();
    }
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Any null output pointer is skipped, so callers can ask for only some of the edges.
void Camera::GetBoundaries(float* outMinX, float* outMinY, float* outMaxX, float* outMaxY) const
{
    if (outMinX) *outMinX = minX;
    if (outMinY) *outMinY = minY;
    if (outMaxX) *outMaxX = maxX;
    if (outMaxY) *outMaxY = maxY;
}

// ApplyView and UndoView translate by opposite amounts and must be called in pairs for the matrix
// to return to where it was.
void Camera::ApplyView()
{
    glTranslatef(-view.left, -view.top, 0.0f);
}

void Camera::UndoView()
{
    glTranslatef(view.left, view.top, 0.0f);
}

// Keeps the current width and height; a 480-wide view at 0..480 moved to x 100 spans 100..580.
void Camera::SetPosition(int x, int y)
{
    float w = view.right - view.left;
    float h = view.bottom - view.top;
    view.left = static_cast<float>(x);
    view.top = static_cast<float>(y);
    view.right = view.left + w;
    view.bottom = view.top + h;
    RecomputeCentre(&view);
}

// The size comes from the logical screen, whatever the map zoom is.
void Camera::SetPositionLogical(float x, float y)
{
    ScreenRecord* screen = GetScreenRecord();
    view.left = x;
    view.top = y;
    view.right = x + static_cast<float>(screen->logicalWidth);
    view.bottom = y + static_cast<float>(screen->logicalHeight);
    RecomputeCentre(&view);
    fprintf(stderr, "Camera dim is %f - %f\n", view.left, view.right);
}

void Camera::SetSize(int w, int h)
{
    view.right = view.left + static_cast<float>(w);
    view.bottom = view.top + static_cast<float>(h);
}

// Nothing checks that min is at most max; when they conflict, ClampToBoundaries applies the max
// edges last, so those edges win.
void Camera::SetBoundaries(int newMinX, int newMinY, int newMaxX, int newMaxY)
{
    minX = static_cast<float>(newMinX);
    minY = static_cast<float>(newMinY);
    maxX = static_cast<float>(newMaxX);
    maxY = static_cast<float>(newMaxY);
}

void Camera::ResetModes()
{
    active = true;
    mode3D = false;
}

// Boundaries, the view, the pipeline lock and the polygon-mode flag are left as they are;
// SetZoneCount(0) frees the zone array, and SetControlScript(nullptr) ends script control.
void Camera::Reset()
{
    polygons->Clear();
    pushers->Clear();
    currentPusher = nullptr;
    commandPacks->Clear();
    zonesOn = false;
    SetZoneCount(0);
    SetControlScript(nullptr);
}

// The flag is set only once the path has been stored; the run count restarts at 0, so a script can
// tell its first run.
void Camera::SetControlScript(const char* path)
{
    scriptControl = false;
    ResetString(&controlScript, path);
    runCount = 0;
    if (path) scriptControl = true;
}

// For example, 0 or -2 gives the default of 7, and 5 gives 5.
void Camera::SetMaximumSteps(int steps)
{
    maximumSteps = steps <= 0 ? 7 : steps;
}

// Runs once per tick. Under script control the script replaces following and command packs
// entirely. A lock cleared by someone else is spent here for exactly one tick. Otherwise the
// camera follows the player and then runs one command pack.
void Camera::Update()
{
    DebugPushPrint(false, "[Camera Update] Begin \n");
    if (scriptControl)
    {
        // Cleared while the script runs and set again afterwards, so under script control the lock
        // is true at the end of every tick.
        pipelineLock = false;
        // A path of "FAIL" skips running the script, but the run count still goes up.
        if (controlScript && strcmp(controlScript, "FAIL") != 0)
        {
            // A copy: the script may replace or end its own control.
            std::string path = controlScript;
            // The run count is passed before it is incremented, so the first run sees 0.
            if (LuaManager* lua = GetLuaManager()) lua->ExecuteLuaFile(path.c_str(), 1, "N", static_cast<double>(runCount));
        }
        runCount++;
        pipelineLock = true;
        DebugPopPrint("[Camera Update] Completed under script control.\n");
        return;
    }
    // Whoever cleared the lock gets this tick: no centring and no command pack, and the lock is
    // true again for the next tick.
    if (!pipelineLock)
    {
        pipelineLock = true;
        DebugPopPrint("[Camera Update] Completed, pipeline is locked.\n");
        return;
    }
    // Centring happens before the pack runs, so a pack's operation acts on the already-centred
    // view.
    CenterOnPlayer();
    // Only the front pack runs each tick. A pack whose operation returns false stays at the front
    // and runs again next tick, so packs run in the order AddCommandPack queued them.
    CommandPack* pack = static_cast<CommandPack*>(commandPacks->GetFirst());
    if (!pack)
    {
        DebugPopPrint("[Camera Update] Completed, update completed with no command packs.\n");
        return;
    }
    // By address afterwards: the operation may itself empty the queue.
    if ((this->*pack->operation)(pack->argument)) commandPacks->RemoveData(pack);
    DebugPopPrint("[Camera Update] Completed, exited after running a command.\n");
}

// Without a player the view stays where it is.
void Camera::CenterOnPlayer()
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return;
    float x = 0.0f, y = 0.0f;
    player->ComputeCameraTarget(&x, &y);
    // A player placed anywhere (a script's start far off the map) still
    // converts without undefined behaviour.
    CenterOn(TruncateToInt(x), TruncateToInt(y));
}

// Moves the centre towards (x, y) through MoveBy, so a far target is reached over several ticks.
// With anchor 240, target 250 and the default 7 steps, the view moves 7 pixels now and the
// remaining 3 next tick. An inactive camera neither resizes nor moves.
void Camera::CenterOn(int x, int y)
{
    if (!active) return;
    // The anchor as it was: resizing does not move it.
    float anchorX = view.x;
    float anchorY = view.y;
    // For example, a 480-wide logical screen at zoom 2 gives a view 240 wide.
    float zoom = CurrentZoom();
    ScreenRecord* screen = GetScreenRecord();
    SetSize(static_cast<int>(static_cast<float>(screen->logicalWidth) / zoom),
            static_cast<int>(static_cast<float>(screen->logicalHeight) / zoom));
    MoveBy(TruncateToInt(static_cast<float>(x) - anchorX), TruncateToInt(static_cast<float>(y) - anchorY));
}

// Fits the zoom to the box and centres on the box's middle, with no player override.
void Camera::CenterOnBox(int x1, int y1, int x2, int y2)
{
    CenterOnBox(x1, y1, x2, y2, false, false, false);
}

// Adjusts the zoom to the box width unless keepZoom is set, then centres on the box or, per axis,
// on the player.
void Camera::CenterOnBox(int x1, int y1, int x2, int y2, bool keepZoom, bool usePlayerX, bool usePlayerY)
{
    if (!active) return;
    MapManager* map = GetMapManager();
    float zoom = CurrentZoom();
    if (!keepZoom)
    {
        // Each 480 pixels of box width asks for one unit of zoom. If the current zoom is more than
        // 0.1 away from the target, it jumps to 0.1 short of the target. For example, a box from 0
        // to 959 gives a target of 2.0; a current zoom of 1.0 becomes 1.9, 3.0 becomes 2.1, and
        // 1.95 becomes 2.0.
        float target = static_cast<float>(x2 - x1 + 1) / 480.0f;
        if (zoom - 0.1f > target) zoom = target + 0.1f;
        else if (target > zoom + 0.1f) zoom = target - 0.1f;
        else zoom = target;
        if (map) map->SetZoom(zoom);
        // The unclamped zoom goes on, but never one that cannot be divided by.
        if (zoom <= 0.0f) zoom = CurrentZoom();
    }
    // Integer division truncates, so the box 0..5 centres on 2.
    int cx = (x1 + x2) / 2;
    int cy = (y1 + y2) / 2;
    PlayerTarrow* player = GetPlayer();
    if (player && (usePlayerX || usePlayerY))
    {
        const Hitbox* box = player->GetHitboxPtr();
        // The player's hitbox midpoint replaces the box centre on the chosen axis.
        if (usePlayerX) cx = static_cast<int>((box->left + box->right) / 2.0f);
        // This is the player's vertical midpoint minus 60 / zoom, so at zoom 1 the view centres 60
        // pixels above the player, and at zoom 2 only 30 pixels above.
        if (usePlayerY) cy = static_cast<int>((box->top + box->bottom - 120.0f / zoom) / 2.0f);
    }
    CenterOn(cx, cy);
}

// Each step tries one pixel on x, then one pixel on y, and each is gated on its own, so a wall on
// x does not stop y. A refused pixel still uses up its share of the delta. Steps are counted per
// loop pass, so deltas of (10, 10) with 7 steps move at most (7, 7).
void Camera::MoveBy(int dx, int dy)
{
    if (!active) return;
    // Copied so that changing maximumSteps affects the next move, not one already running.
    int steps = maximumSteps;
    Hitbox candidate = view;
    if (currentPusher)
    {
        // Measured from the left edge, not the centre: targetX 100 with left at 90 gives 10, which
        // ClampStep limits to 3. A target of -1 keeps the delta the caller asked for.
        if (currentPusher->targetX != -1.0f) dx = ClampStep(static_cast<int>(currentPusher->targetX - view.left));
        if (currentPusher->targetY != -1.0f) dy = ClampStep(static_cast<int>(currentPusher->targetY - view.top));
    }
    while ((dx != 0 || dy != 0) && steps > 0)
    {
        // A refused pixel step is dropped, not retried.
        if (dx != 0)
        {
            float step = dx > 0 ? 1.0f : -1.0f;
            candidate.left += step;
            candidate.right += step;
            candidate.x += step;
            dx += dx > 0 ? -1 : 1;
        }
        // A refused candidate is reset to the accepted view, so the y step starts from the last
        // good position.
        if (ZoneGate(candidate) && PolygonGate(candidate)) view = candidate;
        else candidate = view;
        if (dy != 0)
        {
            float step = dy > 0 ? 1.0f : -1.0f;
            candidate.top += step;
            candidate.bottom += step;
            candidate.y += step;
            dy += dy > 0 ? -1 : 1;
        }
        // The y step is gated separately, after the x step has been accepted or refused.
        if (ZoneGate(candidate) && PolygonGate(candidate)) view = candidate;
        else candidate = view;
        steps--;
    }
    // The clamp does not consult the gates, so boundaries override zones and polygons.
    ClampToBoundaries();
    // The pusher covers this one move only; SelectPusher has to pick it again before the next.
    currentPusher = nullptr;
}

// Keeps the width and height and shifts the view into range, min first, then max. A 480-wide view
// with minX 0 and maxX 400 ends at left -80, right 400, because the max test runs last.
void Camera::ClampToBoundaries()
{
    float width = view.right - view.left;
    float height = view.bottom - view.top;
    if (minX > view.left)
    {
        view.left = minX;
        view.right = view.left + width;
    }
    if (view.right > maxX)
    {
        view.right = maxX;
        view.left = view.right - width;
    }
    if (minY > view.top)
    {
        view.top = minY;
        view.bottom = view.top + height;
    }
    if (view.bottom > maxY)
    {
        view.bottom = maxY;
        view.top = view.bottom - height;
    }
    RecomputeCentre(&view);
}

// A box passes if zones are off, no zone array exists, or a script has control. Otherwise it must
// pass HitboxRectNested against at least one active zone, with zone corners truncated to int. With
// zones on and every zone inactive, every move is refused.
bool Camera::ZoneGate(Hitbox box) const
{
    if (!zonesOn || !zones || scriptControl) return true;
    for (int i = 0; i < zoneCount; i++)
    {
        const CameraZone& zone = zones[i];
        // Each zone is tested in turn, and the first active zone that passes ends the search.
        if (zone.active && HitboxRectNested(box, static_cast<int>(zone.x1), static_cast<int>(zone.y1),
                                            static_cast<int>(zone.x2), static_cast<int>(zone.y2)))
            return true;
    }
    return false;
}

// A box passes only if four points near its corners all lie in one single polygon. With polygon
// mode on and no polygons, every move is refused, so the view cannot step at all.
bool Camera::PolygonGate(Hitbox box) const
{
    if (!polygonMode || scriptControl) return true;
    for (void* data = polygons->Begin(); data; data = polygons->Next())
    {
        const CameraPolygon* polygon = static_cast<const CameraPolygon*>(data);
        // The first point lies one pixel right of the top-left corner, the
        // second on the left edge.
        if (IsPointInConvexPolygon(box.left + 1.0f, box.top, polygon) &&
            IsPointInConvexPolygon(box.left, box.bottom - 1.0f, polygon) &&
            IsPointInConvexPolygon(box.right - 1.0f, box.top, polygon) &&
            IsPointInConvexPolygon(box.right - 1.0f, box.bottom - 1.0f, polygon))
        {
            // The list's iteration is ended before the early return so the next Begin starts
            // cleanly.
            polygons->EndIteration();
            return true;
        }
    }
    return false;
}

// Discards the old zones rather than keeping them. The new zones are zeroed, so they start
// inactive and must be set with SetZone. If allocation fails, the count stays 0.
void Camera::SetZoneCount(int n)
{
    free(zones);
    zones = nullptr;
    zoneCount = 0;
    if (n <= 0) return;
    zones = static_cast<CameraZone*>(calloc(static_cast<size_t>(n), sizeof(CameraZone)));
    if (zones) zoneCount = n;
}

void Camera::ResizeZones(int n)
{
    if (n <= 0)
    {
        SetZoneCount(0);
        return;
    }
    // Keeps the first min(old, n) zones and zeroes the rest; going from 3 zones to 5 keeps 3 and
    // adds 2 inactive ones. If allocation fails, the old array and count are left untouched.
    CameraZone* resized = static_cast<CameraZone*>(calloc(static_cast<size_t>(n), sizeof(CameraZone)));
    if (!resized) return;
    int kept = zoneCount < n ? zoneCount : n;
    if (zones && kept > 0) memcpy(resized, zones, sizeof(CameraZone) * static_cast<size_t>(kept));
    free(zones);
    zones = resized;
    zoneCount = n;
}

// An out-of-range index gives null rather than reading past the array.
const CameraZone* Camera::GetZone(int i) const
{
    return i >= 0 && i < zoneCount ? &zones[i] : nullptr;
}

void Camera::SetZoneActive(int i, bool on)
{
    if (i >= 0 && i < zoneCount) zones[i].active = on;
}

// An out-of-range index is ignored; a zone that is set becomes active at once.
void Camera::SetZone(int i, int x1, int y1, int x2, int y2)
{
    if (i < 0 || i >= zoneCount) return;
    CameraZone& zone = zones[i];
    zone.x1 = static_cast<float>(x1);
    zone.y1 = static_cast<float>(y1);
    zone.x2 = static_cast<float>(x2);
    zone.y2 = static_cast<float>(y2);
    zone.active = true;
}

void Camera::SetPolygonMode(bool on)
{
    polygonMode = on;
    if (!on) polygons->Clear();
}

void Camera::AddPolygon(CameraPolygon* polygon)
{
    // Every polygon is stored under the same name, "X", so polygons are only ever walked in order
    // and never looked up by name.
    if (polygon) polygons->PushBack("X", polygon, FreeDeleter);
}

int Camera::GetPolygonCount() const
{
    return polygons->GetCount();
}

// The trigger spans (x, y) to (x + w, y + h). A null name adds nothing.
void Camera::AddPusher(const char* name, int targetX, int targetY, int x, int y, int w, int h)
{
    if (!name) return;
    CameraPusher* pusher = static_cast<CameraPusher*>(calloc(1, sizeof(CameraPusher)));
    pusher->targetX = static_cast<float>(targetX);
    pusher->targetY = static_cast<float>(targetY);
    pusher->trigger.left = static_cast<float>(x);
    pusher->trigger.top = static_cast<float>(y);
    pusher->trigger.right = static_cast<float>(x + w);
    pusher->trigger.bottom = static_cast<float>(y + h);
    pushers->PushBack(name, pusher, FreeDeleter);
}

// Picks the first pusher, in insertion order, whose trigger overlaps the box. If none overlaps,
// any pusher already selected stays selected.
void Camera::SelectPusher(Hitbox box)
{
    for (void* data = pushers->Begin(); data; data = pushers->Next())
    {
        CameraPusher* pusher = static_cast<CameraPusher*>(data);
        if (HitboxesOverlap(pusher->trigger, box))
        {
            pushers->EndIteration();
            currentPusher = pusher;
            return;
        }
    }
}

// The current pusher is cleared too, since it points into the list that was just emptied.
void Camera::ClearPushers()
{
    pushers->Clear();
    currentPusher = nullptr;
}

int Camera::GetPusherCount() const
{
    return pushers->GetCount();
}

// Appends to the back while Update runs from the front, so packs run first in, first out; a null
// operation is ignored.
void Camera::AddCommandPack(CameraCommand operation, int argument)
{
    if (!operation) return;
    CommandPack* pack = static_cast<CommandPack*>(malloc(sizeof(CommandPack)));
    pack->operation = operation;
    pack->argument = argument;
    commandPacks->PushBack("X", pack, FreeDeleter);
}

int Camera::GetCommandPackCount() const
{
    return commandPacks->GetCount();
}

// In 3D mode this always answers false and prints a warning each time it is asked.
bool Camera::IsHitboxVisible(Hitbox box) const
{
    if (mode3D)
    {
        fprintf(stderr, "Warning:  Voxel Camera was queried for 2D frame visibility!\n");
        return false;
    }
    return HitboxesOverlap(view, box);
}

// Truncates the rectangle to int and, unlike IsHitboxVisible, does not check 3D mode.
bool Camera::IsRectVisible(float left, float top, float right, float bottom) const
{
    return HitboxOverlapsRect(view, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                              static_cast<int>(bottom));
}

namespace
{
// Free flight converts with this rounded factor; the orbit uses exact degrees.
const float kDegreesToRadians = 0.017453f;

float Radians(float degrees)
{
    return static_cast<float>(degrees * M_PI / 180.0);
}

// Maps any angle into [0, 360): -30 gives 330, and 370 gives 10.
float WrapDegrees(float angle)
{
    angle = fmodf(angle, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

float Clamp(float value, float lo, float hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

// A missing control manager counts as nothing being held.
bool ControlDown(ControlManager* controls, const char* name)
{
    return controls && controls->IsDown(name);
}
}

void Camera::GetPose3D(float* x, float* y, float* z, float* ax, float* ay, float* az) const
{
    GetPosition3D(x, y, z);
    GetAngles3D(ax, ay, az);
}

void Camera::GetPosition3D(float* x, float* y, float* z) const
{
    if (x) *x = positionX;
    if (y) *y = positionY;
    if (z) *z = positionZ;
}

void Camera::GetAngles3D(float* x, float* y, float* z) const
{
    if (x) *x = angleX;
    if (y) *y = angleY;
    if (z) *z = angleZ;
}

void Camera::SetFreeFlyMode()
{
    freeFly = true;
    orbit = false;
}

// Orbit mode also engages the orbit, which SetOrbitEngaged then keeps on while orbiting.
void Camera::SetOrbitMode()
{
    orbit = true;
    freeFly = false;
    orbitEngaged = true;
}

void Camera::SetOrbitEngaged(bool on)
{
    orbitEngaged = orbit ? true : on;
}

// -100 marks the last mouse position as unknown, so the next Update3D computes a zero delta
// instead of a jump.
void Camera::ResetMouse3D()
{
    lastMouseX = -100.0f;
    lastMouseY = -100.0f;
    lastMouseZ = -100.0f;
}

void Camera::SetPosition3D(float x, float y, float z)
{
    positionX = x;
    positionY = y;
    positionZ = z;
}

// Also records the position as the default.
void Camera::SetPosition3DDefault(float x, float y, float z)
{
    SetPosition3D(x, y, z);
    defaultPosition[0] = x;
    defaultPosition[1] = y;
    defaultPosition[2] = z;
}

void Camera::SetAngles3D(float x, float y, float z)
{
    if (x != -500.0f) angleX = x;
    if (y != -500.0f) angleY = y;
    if (z != -500.0f) angleZ = z;
}

void Camera::SetAngles3DDefault(float x, float y, float z)
{
    angleX = x;
    angleY = y;
    angleZ = z;
    defaultAngles[0] = x;
    defaultAngles[1] = y;
    defaultAngles[2] = z;
}

// Only angle x is limited; y and z can grow without bound.
void Camera::RotateBy3D(float dx, float dy, float dz)
{
    angleX = Clamp(angleX + dx, -85.0f, -15.0f);
    angleY += dy;
    angleZ += dz;
}

// Rotates about X, then Y, then Z. PushInverseRotation3D undoes this in reverse order with negated
// axes inside a pushed matrix, and PopRotation3D must follow it to restore the matrix.
void Camera::ApplyRotation3D()
{
    glRotatef(angleX, 1.0f, 0.0f, 0.0f);
    glRotatef(angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(angleZ, 0.0f, 0.0f, 1.0f);
}

void Camera::PushInverseRotation3D()
{
    glPushMatrix();
    glRotatef(angleZ, 0.0f, 0.0f, -1.0f);
    glRotatef(angleY, 0.0f, -1.0f, 0.0f);
    glRotatef(angleX, -1.0f, 0.0f, 0.0f);
}

void Camera::PopRotation3D()
{
    glPopMatrix();
}

// Places the camera on a circle around the player, converting world pixels to 3D units at 32 per
// unit with x and y negated. With orbitAngle 0, distance 11, zoom 1 and the player at x 320,
// positionX is 11 - 10 = 1 and angleZ is 270. With no player the camera orbits the origin.
void Camera::PlaceOrbit3D()
{
    float ax = 0.0f, ay = 0.0f, az = 0.0f;
    if (PlayerTarrow* player = GetPlayer())
    {
        const Hitbox* box = player->GetHitboxPtr();
        ax = box->x;
        ay = box->y;
        az = box->z;
    }
    float reach = orbitDistance * orbitZoom;
    positionX = cosf(Radians(orbitAngle)) * reach + ax / -32.0f;
    positionY = sinf(Radians(orbitAngle)) * reach + ay / -32.0f;
    positionZ = az / 32.0f - orbitHeight * orbitZoom;
    angleX = 60.0f;
    angleY = 0.0f;
    angleZ = WrapDegrees(270.0f - orbitAngle);
}

// In orbit mode the pose is recomputed from the player on every call before it is applied.
void Camera::ApplyOrbitView3D()
{
    if (!freeFly && orbit) PlaceOrbit3D();
    ApplyRotation3D();
    glTranslatef(positionX, positionY, positionZ);
}

// Works from the mouse change since the last call, which is zero on the first call after
// ResetMouse3D. In free flight the mouse turns the camera and the direction controls move it by
// moveSpeed. In orbit mode the mouse z change zooms, and the x change turns the orbit while
// "CameraToggle" is held.
void Camera::Update3D()
{
    ControlManager* controls = GetControlManager();
    float mx = 0.0f, my = 0.0f, mz = 0.0f;
    if (controls) controls->GetMousePositionF(&mx, &my, &mz);
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    if (lastMouseX != -100.0f)
    {
        dx = mx - lastMouseX;
        dy = my - lastMouseY;
        dz = mz - lastMouseZ;
    }
    lastMouseX = mx;
    lastMouseY = my;
    lastMouseZ = mz;
    scroll = 0.0f;

    if (freeFly)
    {
        angleZ -= dx * 0.5f;
        angleX -= dy * 0.5f;
        float s = moveSpeed;
        // The forward vector is built from angles x and z, with angle y only scaling the z part;
        // sideways movement stays flat on the x-y plane.
        float forwardX = sinf(angleZ * kDegreesToRadians) * sinf(angleX * kDegreesToRadians) * s;
        float forwardY = sinf(angleX * kDegreesToRadians) * cosf(angleZ * kDegreesToRadians) * s;
        float forwardZ = cosf(angleX * kDegreesToRadians) * cosf(angleY * kDegreesToRadians) * s;
        float sideX = sinf((angleZ + 90.0f) * kDegreesToRadians) * s;
        float sideY = cosf((angleZ + 90.0f) * kDegreesToRadians) * s;
        if (ControlDown(controls, "Up"))
        {
            positionX += forwardX;
            positionY += forwardY;
            positionZ += forwardZ;
        }
        if (ControlDown(controls, "Down"))
        {
            positionX -= forwardX;
            positionY -= forwardY;
            positionZ -= forwardZ;
        }
        if (ControlDown(controls, "Left"))
        {
            positionX += sideX;
            positionY += sideY;
        }
        if (ControlDown(controls, "Right"))
        {
            positionX -= sideX;
            positionY -= sideY;
        }
    }
    else if (orbit)
    {
        // For example, dz 2 at zoomSpeed 0.05 lowers the zoom by 0.1, and the result stays within
        // 0.5 to 1.2.
        orbitZoom = Clamp(orbitZoom - zoomSpeed * dz, 0.5f, 1.2f);
        if (ControlDown(controls, "CameraToggle")) orbitAngle = WrapDegrees(orbitAngle + 0.45f * dx);
    }
    // Queued 2D command packs are dropped on every 3D update, so none carry over from 2D mode.
    commandPacks->Clear();
}

// Does nothing; the argument is ignored.
void Camera::Idle3D(int)
{
}
