#pragma once

class Texture;

// The loading screen. It has no thread of its own: it is redrawn from inside
// texture uploads (through the TextureUploadHook), at most once per 1/60 s,
// and flips the display itself. Map loading suppresses it.
class LoadInterrupt
{
public:
    typedef double (*Clock)();

    LoadInterrupt();
    ~LoadInterrupt();

    LoadInterrupt(const LoadInterrupt&) = delete;
    LoadInterrupt& operator=(const LoadInterrupt&) = delete;

    // Loads the icon frames and the background, then installs the hook.
    void Boot();
    // Starts a loading run that expects this many uploads (at least 1).
    void Begin(int expected);
    // Counts one upload and redraws when 1/60 s has passed since the last.
    void Update();
    void PrintSummary() const;
    void HideBackground() { hideBackground = true; }

    bool IsActive() const { return active; }
    int GetUploadCount() const { return uploads; }
    int GetRedrawCount() const { return redraws; }
    int GetExpected() const { return expected; }
    // The icon frame and the bar's fill (0 to 1) of the latest redraw.
    int GetIconFrame() const;
    float GetProgress() const;
    // Where the time comes from (Allegro's clock unless a test sets one).
    void SetClock(Clock clock);

    // While set, uploads neither count nor redraw; map loading sets it.
    bool suppressed;

private:
    void Draw();

    bool active;
    int uploads;
    int redraws;
    int expected;
    int redrawsPerIcon;
    bool hideBackground;
    Texture* icons[8];
    Texture* background;
    double lastRedraw;
    Clock clock;
};

LoadInterrupt* GetLoadInterrupt();

// The TextureUploadHook: updates the engine's loading screen, if any.
void LoadInterruptHook();
