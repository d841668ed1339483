#pragma once

class Camera;
class NamedList;

// List deleter for cameras.
void DeleteCamera(void* data);

// Owns every camera under a name and designates the active one, which every
// renderer and visibility test uses and the game gear updates once per tick.
// It always holds a camera: "Default" at the logical screen size to begin
// with, and a new "Default" whenever the last one is removed.
class CameraManager
{
public:
    CameraManager();
    ~CameraManager();

    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    void AddCamera(const char* name, int x, int y, int w, int h);
    void AddExistingCamera(const char* name, Camera* camera);
    // A missing name keeps the active camera.
    void SetActiveCamera(const char* name);
    // A camera removed by its own control script is taken off the list at
    // once and deleted when its update has returned.
    void RemoveCamera(const char* name);
    void ClearCameras();
    // A "Default" camera of 480 by 360 when none is left; the first listed
    // camera when none is active.
    Camera* EnsureCamera();
    void Update();

    Camera* GetActiveCamera() const { return active; }
    Camera* GetCameraAt(int index) const;
    Camera* GetCamera(const char* name) const;
    int GetCameraCount() const;
    bool LookupFailed() const { return lookupFailed; }

private:
    // Off the list; deleted now, or after the update it is part of.
    void Discard(Camera* camera);

    NamedList* cameras;
    Camera* active;
    bool lookupFailed;

    Camera* updating;
    Camera* removedWhileUpdating;
};

CameraManager* GetCameraManager();
