#pragma once

#include "gui/GUIBaseObject.h"

class Texture;

// The in-level heads-up display, a strip at the bottom of the screen: the
// player's flight meter as a bar (red while too low for a flap), a face for
// its health, empty hearts for the hit points lost and one icon per letter
// carried. Everything it shows is read from the player at each draw.
class GUISFlightMeter : public GUIBaseObject
{
public:
    enum Image
    {
        kMain,
        kEmptyHeart,
        kFullHeart,  // loaded, never drawn
        kHappy,
        kSad,
        kDown,
        kBar,
        kLetter,
        kImageCount
    };
    static const char* const kImagePaths[kImageCount];

    GUISFlightMeter();
    ~GUISFlightMeter() override;

    void DrawContents() override;

    // Once: the eight pictures from the DataLibrary; a missing one (or
    // something that is not a picture) stays NULL and is left out.
    void LoadImages();
    bool AreImagesLoaded() const { return imagesLoaded; }
    Texture* GetImage(int index) const { return index >= 0 && index < kImageCount ? images[index] : nullptr; }

    // The width of the bar for a meter of power (0 to 3) on a bar picture
    // width pixels wide: width x power / 3 + 2.
    static float BarWidth(float width, float power);

private:
    // A picture a script destroys is dropped, never drawn.
    static void ForgetImage(const void* object, void* context);
    void DrawBar(float power);

    bool imagesLoaded;
    Texture* images[kImageCount];
};

// The GUI object "FlightMeter" when it is a HUD, else NULL.
GUISFlightMeter* GetFlightMeter();
