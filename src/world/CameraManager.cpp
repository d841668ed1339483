/*
 * Keeps named cameras in a list that deletes them with DeleteCamera, and tracks one of them as
 * active. Removing or clearing cameras goes through Discard and then EnsureCamera, so at least one
 * camera is left and, once EnsureCamera returns, one is active. Update runs only the active
 * camera. A camera removed during its own Update is detached from the list and deleted only after
 * that Update returns.
 */
#include "world/CameraManager.h"

#include "core/NamedList.h"
#include "graphics/ScreenRecord.h"
#include "world/Camera.h"

void DeleteCamera(void* data)
{
    if (data) delete static_cast<Camera*>(data);
}

// The first camera fills the logical screen, while EnsureCamera's fallback camera is a fixed 480
// by 360.
CameraManager::CameraManager()
    : cameras(new NamedList(true)), active(nullptr), lookupFailed(false), updating(nullptr),
      removedWhileUpdating(nullptr)
{
    ScreenRecord* screen = GetScreenRecord();
    active = new Camera(0, 0, screen->logicalWidth, screen->logicalHeight);
    cameras->PushBack("Default", active, DeleteCamera);
}

CameraManager::~CameraManager()
{
    delete cameras;
}

void CameraManager::AddCamera(const char* name, int x, int y, int w, int h)
{
    if (!name) return;
    cameras->PushBack(name, new Camera(x, y, w, h), DeleteCamera);
}

void CameraManager::AddExistingCamera(const char* name, Camera* camera)
{
    if (!name || !camera) return;
    cameras->PushBack(name, camera, DeleteCamera);
}

// If no camera has that name, the previous camera stays active and lookupFailed records the miss.
void CameraManager::SetActiveCamera(const char* name)
{
    if (!name) return;
    Camera* camera = GetCamera(name);
    lookupFailed = camera == nullptr;
    if (camera) active = camera;
}

// The camera being updated is only detached, so its Update can finish running; any other camera is
// removed and deleted at once.
void CameraManager::Discard(Camera* camera)
{
    if (camera == active) active = nullptr;
    if (camera == updating)
    {
        cameras->SetCursorToData(camera);
        cameras->DetachAtCursor();
        removedWhileUpdating = camera;
        return;
    }
    cameras->RemoveData(camera);
}

void CameraManager::RemoveCamera(const char* name)
{
    Camera* camera = GetCamera(name);
    if (!camera) return;
    Discard(camera);
    EnsureCamera();
}

void CameraManager::ClearCameras()
{
    while (cameras->GetCount() > 0) Discard(static_cast<Camera*>(cameras->GetFirst()));
    active = nullptr;
    EnsureCamera();
}

Camera* CameraManager::EnsureCamera()
{
    if (cameras->GetCount() == 0) cameras->PushBack("Default", new Camera(0, 0, 480, 360), DeleteCamera);
    if (!active) active = static_cast<Camera*>(cameras->GetFirst());
    return active;
}

// Clears updating before deleting, so Discard calls after this point delete cameras at once.
void CameraManager::Update()
{
    if (!active) return;
    updating = active;
    updating->Update();
    updating = nullptr;
    if (removedWhileUpdating)
    {
        delete removedWhileUpdating;
        removedWhileUpdating = nullptr;
    }
}

Camera* CameraManager::GetCameraAt(int index) const
{
    return static_cast<Camera*>(cameras->GetAt(index));
}

Camera* CameraManager::GetCamera(const char* name) const
{
    return static_cast<Camera*>(cameras->Find(name));
}

int CameraManager::GetCameraCount() const
{
    return cameras->GetCount();
}

Camera* GetActiveCamera()
{
    CameraManager* cameras = GetCameraManager();
    return cameras ? cameras->GetActiveCamera() : nullptr;
}
