/*
 * Holds the process-wide viewport and computes where the logical screen sits inside the window. By
 * default it letterboxes to the logical aspect ratio; with the ForceDirectAspectRatios option it
 * scales by whole multiples and centres. UpdateViewport writes the result into gViewport and the
 * screen record's output size. ScreenToLogical maps window positions back through that same
 * viewport. A ProcessReset entry zeroes it.
 */
#include "graphics/Viewport.h"

#include "core/OptionsManager.h"
#include "core/ProcessReset.h"
#include "graphics/ScreenRecord.h"

namespace
{
Viewport gViewport = {0, 0, 0, 0};
const ProcessReset kReset("graphics", "viewport", [] { gViewport = Viewport{0, 0, 0, 0}; });
}

Viewport& GetViewport()
{
    return gViewport;
}

void ComputeViewport(int windowW, int windowH, int logicalW, int logicalH, bool direct, Viewport* viewport,
                     int* outputW, int* outputH)
{
    *outputW = windowW;
    *outputH = windowH;
    // A zero logical width leaves the viewport untouched, and the output stays the window size.
    if (logicalW == 0) return;

    if (!direct)
    {
        if (windowW == 0) return;
        // For a 320x200 logical screen in a 1280x720 window, la is 0.625 and wa is 0.5625. That
        // gives x = (1280 - 1152) / 2 = 64, so the viewport is {64, 0, 1152, 720}.
        float la = static_cast<float>(logicalH) / static_cast<float>(logicalW);
        float wa = static_cast<float>(windowH) / static_cast<float>(windowW);
        *viewport = Viewport{0, 0, 0, 0};
        if (la == wa)
        {
            *viewport = Viewport{0, 0, windowW, windowH};
            return;
        }
        if (la > wa)
        {
            // Window wider than the logical screen: bars left and right.
            int x = static_cast<int>((windowW - windowH / la) / 2.0f);
            *viewport = Viewport{x, 0, windowW - 2 * x, windowH};
        }
        else
        {
            // For a 1280x1024 window, wa is 0.8: y = (1024 - 800) / 2 = 112, giving {0, 112, 1280,
            // 800}.
            int y = static_cast<int>((windowH - windowW * la) / 2.0f);
            *viewport = Viewport{0, y, windowW, windowH - 2 * y};
        }
    }
    else
    {
        // Whole multiples of the logical size, at least one.
        float w = static_cast<float>(logicalW);
        float h = static_cast<float>(logicalH);
        // The comparison is strict. For 320x200 in 1280x720 the size grows to 960x600 and stops,
        // because 1280 is not greater than 1280. The result is {160, 60, 960, 600}.
        while (windowW > w + logicalW && windowH > h + logicalH)
        {
            w += logicalW;
            h += logicalH;
        }
        *viewport = Viewport{static_cast<int>((windowW - w) / 2.0f), static_cast<int>((windowH - h) / 2.0f),
                             static_cast<int>(w), static_cast<int>(h)};
    }
    *outputW = viewport->width;
    *outputH = viewport->height;
}

void UpdateViewport()
{
    ScreenRecord* screen = GetScreenRecord();
    OptionsManager* options = GetOptionsManager();
    // Without an options manager the letterbox form is used.
    bool direct = options && options->GetBool("ForceDirectAspectRatios");
    ComputeViewport(screen->windowWidth, screen->windowHeight, screen->logicalWidth, screen->logicalHeight, direct, &gViewport,
                    &screen->outputWidth, &screen->outputHeight);
}

void MapScreenToLogical(const Viewport& viewport, int logicalW, int logicalH, float* x, float* y)
{
    // Before the first frame the viewport is empty; a position then passes
    // through unchanged instead of dividing by zero.
    float width = viewport.width ? static_cast<float>(viewport.width) : static_cast<float>(logicalW);
    float height = viewport.height ? static_cast<float>(viewport.height) : static_cast<float>(logicalH);
    *x = (*x - viewport.x) * logicalW / width;
    *y = (*y - viewport.y) * logicalH / height;
}

void ScreenToLogical(float* x, float* y)
{
    ScreenRecord* screen = GetScreenRecord();
    MapScreenToLogical(gViewport, screen->logicalWidth, screen->logicalHeight, x, y);
}
