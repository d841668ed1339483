#pragma once

class RootExecutor;

enum TransitionState
{
    TRANSITION_IDLE = 0,
    TRANSITION_GRAB = 1,
    TRANSITION_FADE_OUT = 2,
    TRANSITION_EXECUTE = 3,
    TRANSITION_FADE_IN = 4,
    TRANSITION_CLEAN_UP = 5,
};

// The one full-screen transition: the last picture shown is frozen, faded
// to black, an executor runs while the screen is black (usually loading a
// map and entering the game gear), and the live picture fades back in. While
// it fades out or executes it blocks the world. One state step per tick.
class TransitionManager
{
public:
    TransitionManager();
    ~TransitionManager();

    TransitionManager(const TransitionManager&) = delete;
    TransitionManager& operator=(const TransitionManager&) = delete;

    // Fading out or executing.
    bool IsBlocking() const;
    // A value not greater than 0 is stored as 0.1.
    void SetFadeSpeeds(float fadeOut, float fadeIn);
    // An owned executor held before is deleted, unless it is the one handed in.
    void SetExecutor(RootExecutor* executor, bool owned);
    // Starts (or restarts) a transition; NULL is ignored.
    void Begin(RootExecutor* executor, bool owned);
    void Update();
    // Draws in the logical projection the gear set up.
    void Render();

    // A copy of the letterboxed viewport of the buffer drawn into, kept as
    // the picture a transition starts from. (The front buffer cannot be
    // read back on every platform, and the back buffer of the frame in which
    // a transition starts no longer shows what the player last saw.)
    void CaptureFrame();
    // Every gear calls this just before its flip, while the buffer still
    // holds the frame. The copy costs a pass over the whole picture, so the
    // frame is kept only when a transition may begin before the next one is
    // shown: always when keepAlways is set (the menus, where any key may
    // start one), while a transition runs (a Begin restarts it), and in a
    // tick in which a starter said it may begin (ExpectBegin). A transition
    // that begins all the same starts from the frame it is first drawn in.
    void BeforeFlip(bool keepAlways);
    // Said in every update of a starter from some ticks before it may call
    // Begin (the goal post once touched, the tally screen), so that the
    // frames shown meanwhile are kept.
    void ExpectBegin() { beginExpected = true; }
    // Deletes the GL textures while their context still stands.
    void ReleasePictures();

    int GetState() const { return state; }
    float GetAlpha() const { return alpha; }
    float GetFadeOutSpeed() const { return fadeOutSpeed; }
    float GetFadeInSpeed() const { return fadeInSpeed; }
    RootExecutor* GetExecutor() const { return executor; }
    bool OwnsExecutor() const { return owned; }
    // The frozen picture (0 when none) and the latest captured frame.
    unsigned GetTexture() const { return texture; }
    unsigned GetCapturedFrame() const { return lastFrame; }
    // Whether the captured frame is the one shown last.
    bool IsCapturedFrameCurrent() const { return lastFrameCurrent && lastFrame != 0; }

private:
    void DeleteTexture(unsigned* name);

    bool owned;
    RootExecutor* executor;
    int state;
    float alpha;
    float fadeOutSpeed;
    float fadeInSpeed;
    unsigned texture;
    unsigned lastFrame;
    // The kept copy is of the frame shown last.
    bool lastFrameCurrent;
    bool beginExpected;
};

TransitionManager* GetTransitionManager();
