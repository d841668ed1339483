// The MapManager's screen effects (overlay, shake), the texts a map script
// leaves for the level flow, and the forwarding to the background module.
#include "world/MapManager.h"

#include "core/TextHelpers.h"
#include "world/EntityManager.h"
#include "world/LineartLevel.h"
#include "world/MapBGModule.h"

#include <cmath>
#include <cstdlib>

void MapManager::SetNextLevel(const char* name)
{
    ResetString(&nextLevel, name);
}

void MapManager::SetMusic(const char* name)
{
    ResetString(&music, name);
}

void MapManager::SetOverlayColor(float r, float g, float b, float a)
{
    overlayColor = Color{r, g, b, a};
    overlayOn = a > 0.0f;
}

void MapManager::Shake(float magnitude, int ticks)
{
    // A zero magnitude passes: the shake then runs its ticks with no offset. A new shake replaces
    // a running one and restarts its count.
    if (magnitude < 0.0f || ticks <= 0) return;
    shaking = true;
    shakeMagnitude = magnitude;
    shakeTicksLeft = ticks;
    shakeTotal = ticks;
}

void MapManager::GetShakeOffset(float* x, float* y) const
{
    float ox = 0.0f, oy = 0.0f;
    if (shaking)
    {
        if (shakeMode == 1)
        {
            // The fraction left falls from 1 toward 1/shakeTotal, and 62.83185 is 20 pi, so the
            // sway returns to zero at each twentieth of the shake.
            float part = static_cast<float>(shakeTicksLeft) / static_cast<float>(shakeTotal);
            ox = std::sin(part * 62.83185f) * shakeMagnitude;
        }
        else
        {
            // Whole hundredths of a radian from 0 to 6.27: a fresh direction at each call, always
            // at the full magnitude.
            float angle = static_cast<float>(rand() % 628) / 100.0f;
            ox = std::cos(angle) * shakeMagnitude;
            oy = std::sin(angle) * shakeMagnitude;
        }
    }
    if (x) *x = ox;
    if (y) *y = oy;
}

void MapManager::StepShake()
{
    if (!shaking) return;
    shakeTicksLeft--;
    // Counted before the test, so a shake of N ticks lasts N steps; with 1 tick it ends at the
    // first step.
    if (shakeTicksLeft <= 0)
    {
        shakeMagnitude = 0.0f;
        shaking = false;
    }
}

void MapManager::UpdateBackground()
{
    if (backgroundModule) backgroundModule->Update();
}

void MapManager::AddBGPack(const char* name, BGPack* pack)
{
    if (backgroundModule) backgroundModule->AddPack(name, pack);
}

void MapManager::ClearBackground()
{
    if (backgroundModule) backgroundModule->Clear();
}

void MapManager::RenderBackground()
{
    if (backgroundModule) backgroundModule->Render();
}
