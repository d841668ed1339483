#pragma once

#include "core/Geometry.h"
#include "core/Hitbox.h"
#include "world/RootEntity.h"

class Camera;
class NamedList;

// A rectangle of world pixels the view must stay in while zones are on.
struct CameraZone
{
    bool active;
    float x1, y1, x2, y2;
};

// A convex polygon the view must stay in while polygon mode is on: a heap
// array of floats, the point count, then that many x, y pairs.
typedef ConvexPolygon CameraPolygon;

// Pushes the view towards a target while the trigger box is selected; -1 in
// a target leaves that axis alone. Only left, top, right and bottom of the
// trigger are set.
struct CameraPusher
{
    float targetX;
    float targetY;
    Hitbox trigger;
};

// A queued camera operation; it is removed once the operation returns true.
typedef bool (Camera::*CameraCommand)(int argument);
struct CommandPack
{
    CameraCommand operation;
    int argument;
};

// Decides which part of the world is on screen. Once per game tick the active
// camera follows the player, at most seven pixels per axis, through the zone
// and polygon gates, and clamps its view into its boundaries; a control
// script can take its place, and the pipeline lock lets an actor place the
// view itself for a tick. It also carries a 3D mode that nothing enters.
class Camera : public RootEntity
{
public:
    Camera(int x, int y, int w, int h);
    ~Camera() override;

    // Outlines the active zones; the camera is never listed, so nothing calls it.
    void Render() override;

    Hitbox GetViewHitbox() const { return view; }
    void GetBoundaries(float* minX, float* minY, float* maxX, float* maxY) const;
    float GetViewScale() const { return viewScale; }
    // Translates the model-view matrix by the negated top-left corner.
    void ApplyView();
    void UndoView();

    // Neither of these passes the gates or clamps.
    void SetPosition(int x, int y);
    // Sized to the logical screen; prints "Camera dim is ..." with the left
    // and right edges.
    void SetPositionLogical(float x, float y);
    // The centre is not recomputed.
    void SetSize(int w, int h);
    void SetBoundaries(int minX, int minY, int maxX, int maxY);
    void SetBoundariesSet(bool on) { boundariesSet = on; }
    bool AreBoundariesSet() const { return boundariesSet; }

    // Active again and out of 3D mode.
    void ResetModes();
    // Drops polygons, pushers, command packs, zones and script control.
    void Reset();

    void SetPipelineLock(bool on) { pipelineLock = on; }
    bool GetPipelineLock() const { return pipelineLock; }
    // A NULL path ends script control; any other starts it from run 0.
    void SetControlScript(const char* path);
    bool IsScriptControlled() const { return scriptControl; }
    const char* GetControlScript() const { return controlScript; }
    int GetRunCount() const { return runCount; }
    bool IsActive() const { return active; }
    // A value of 0 or less means 7.
    void SetMaximumSteps(int steps);
    int GetMaximumSteps() const { return maximumSteps; }

    void Update() override;
    void CenterOnPlayer();
    void CenterOn(int x, int y);
    void CenterOnBox(int x1, int y1, int x2, int y2);
    void CenterOnBox(int x1, int y1, int x2, int y2, bool keepZoom, bool usePlayerX, bool usePlayerY);
    void MoveBy(int dx, int dy);
    void ClampToBoundaries();
    bool ZoneGate(Hitbox box) const;
    bool PolygonGate(Hitbox box) const;

    void SetZonesOn(bool on) { zonesOn = on; }
    bool AreZonesOn() const { return zonesOn; }
    // A count of 0 or less leaves no zones.
    void SetZoneCount(int n);
    void ResizeZones(int n);
    int GetZoneCount() const { return zoneCount; }
    const CameraZone* GetZone(int i) const;
    void SetZoneActive(int i, bool on);
    void SetZone(int i, int x1, int y1, int x2, int y2);

    // Switching the mode off deletes every polygon.
    void SetPolygonMode(bool on);
    bool IsPolygonMode() const { return polygonMode; }
    // Takes the array over (it is freed with free); NULL is ignored.
    void AddPolygon(CameraPolygon* polygon);
    int GetPolygonCount() const;

    void AddPusher(const char* name, int targetX, int targetY, int x, int y, int w, int h);
    void SelectPusher(Hitbox box);
    void ClearPushers();
    int GetPusherCount() const;
    const CameraPusher* GetCurrentPusher() const { return currentPusher; }

    void AddCommandPack(CameraCommand operation, int argument);
    int GetCommandPackCount() const;

    bool IsHitboxVisible(Hitbox box) const;
    bool IsRectVisible(float left, float top, float right, float bottom) const;

    // 3D mode.
    bool Is3DMode() const { return mode3D; }
    void Set3DMode(bool on) { mode3D = on; }
    bool IsOrbitEngaged() const { return orbitEngaged; }
    bool IsNotOrbit() const { return !orbit; }
    bool IsOrbit() const { return orbit; }
    bool IsFreeFly() const { return freeFly; }
    float GetScroll() const { return scroll; }
    float GetOrbitZoom() const { return orbitZoom; }
    float GetOrbitAngle() const { return orbitAngle; }
    void GetPose3D(float* x, float* y, float* z, float* ax, float* ay, float* az) const;
    void GetPosition3D(float* x, float* y, float* z) const;
    void GetAngles3D(float* x, float* y, float* z) const;
    void SetFreeFlyMode();
    void SetOrbitMode();
    // Always true while orbiting.
    void SetOrbitEngaged(bool on);
    void ResetMouse3D();
    void SetPosition3D(float x, float y, float z);
    void SetPosition3DDefault(float x, float y, float z);
    // -500 leaves that angle as it is.
    void SetAngles3D(float x, float y, float z);
    void SetAngles3DDefault(float x, float y, float z);
    // Angle x is then kept within [-85, -15].
    void RotateBy3D(float dx, float dy, float dz);
    void ApplyRotation3D();
    void PushInverseRotation3D();
    void PopRotation3D();
    // Orbiting: places the camera around the player first.
    void ApplyOrbitView3D();
    void PlaceOrbit3D();
    void Update3D();
    void Idle3D(int unused);

private:
    bool boundariesSet;
    bool polygonMode;
    NamedList* polygons;
    CameraPusher* currentPusher;
    NamedList* pushers;
    bool active;
    float viewScale;
    Hitbox view;
    float minX, minY, maxX, maxY;
    int maximumSteps;
    bool zonesOn;
    int zoneCount;
    CameraZone* zones;
    bool pipelineLock;
    bool scriptControl;
    char* controlScript;
    int runCount;

    bool mode3D;
    bool orbitEngaged;
    float lastMouseX, lastMouseY, lastMouseZ;
    bool freeFly;
    float positionX, positionY, positionZ;
    float angleX, angleY, angleZ;
    float moveSpeed;
    bool orbit;
    float orbitAngle;
    float orbitDistance;
    float orbitHeight;
    float orbitZoom;
    float zoomSpeed;
    float scroll;
    float defaultPosition[3];
    float defaultAngles[3];

    NamedList* commandPacks;
};

// The CameraManager's active camera; NULL while there is no CameraManager.
Camera* GetActiveCamera();
