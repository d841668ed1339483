/*
 * Runs the full-screen transition as a state machine. Begin sets GRAB; the next Render turns the
 * kept frame into the frozen texture and moves on to FADE_OUT. Each Update then raises alpha to 1,
 * runs the executor once in EXECUTE, lowers alpha to 0 in FADE_IN, and in CLEAN_UP drops the
 * texture and returns to IDLE. BeforeFlip and CaptureFrame keep a copy of the frame last shown in
 * lastFrame, and GRAB hands that texture name over to texture, emptying lastFrame.
 */
#include "world/TransitionManager.h"

#include "core/DebugPrint.h"
#include "graphics/Projection.h"
#include "graphics/ScreenRecord.h"
#include "graphics/Viewport.h"
#include "world/RootExecutor.h"

#include <GL/gl.h>
#include <allegro5/allegro.h>

TransitionManager::TransitionManager()
    : owned(false), executor(nullptr), state(TRANSITION_IDLE), alpha(0.0f), fadeOutSpeed(0.1f), fadeInSpeed(0.1f),
      texture(0), lastFrame(0), lastFrameCurrent(false), beginExpected(false)
{
}

TransitionManager::~TransitionManager()
{
    // Deletes an owned executor that Begin stored but Update never ran.
    SetExecutor(nullptr, false);
    // Without a current context the names are gone with it already.
    if (al_is_system_installed() && al_get_current_display()) ReleasePictures();
}

void TransitionManager::DeleteTexture(unsigned* name)
{
    // Resetting the name to 0 lets later calls and the destructor pass over a texture that is
    // already gone.
    if (*name != 0) glDeleteTextures(1, name);
    *name = 0;
}

void TransitionManager::ReleasePictures()
{
    DeleteTexture(&texture);
    DeleteTexture(&lastFrame);
}

bool TransitionManager::IsBlocking() const
{
    // GRAB, FADE_IN and CLEAN_UP do not block.
    return state == TRANSITION_FADE_OUT || state == TRANSITION_EXECUTE;
}

void TransitionManager::SetFadeSpeeds(float fadeOut, float fadeIn)
{
    // Written so that a value that is not a number is replaced as well.
    fadeOutSpeed = fadeOut > 0.0f ? fadeOut : 0.1f;
    fadeInSpeed = fadeIn > 0.0f ? fadeIn : 0.1f;
}

void TransitionManager::SetExecutor(RootExecutor* next, bool nextOwned)
{
    // Comparing with next keeps an executor handed in again from being deleted and then stored.
    if (executor && owned && executor != next) delete executor;
    executor = next;
    owned = nextOwned;
}

void TransitionManager::Begin(RootExecutor* next, bool nextOwned)
{
    if (!next) return;
    SetExecutor(next, nextOwned);
    // A restart drops the picture of the transition it replaces.
    DeleteTexture(&texture);
    // GRAB waits for the next Render. Resetting alpha makes a restart begin from a clear screen,
    // even in the middle of a fade-in.
    state = TRANSITION_GRAB;
    alpha = 0.0f;
}

void TransitionManager::Update()
{
    DebugPushPrint(false, "[Transition Manager] Update Begin %i\n", state);
    switch (state)
    {
    case TRANSITION_FADE_OUT:
        // At the default speed of 0.1, alpha reaches 1 after about ten Updates and is clamped so
        // it never goes above 1.
        alpha += fadeOutSpeed;
        if (alpha >= 1.0f)
        {
            alpha = 1.0f;
            state = TRANSITION_EXECUTE;
        }
        break;
    case TRANSITION_EXECUTE:
    {
        // Taken off the manager before it runs, so that an executor which
        // starts another transition neither deletes itself while running
        // nor has its new transition undone here.
        RootExecutor* running = executor;
        bool runningOwned = owned;
        executor = nullptr;
        owned = false;
        // The state is set before Exec, so a Begin made inside Exec overrides it with GRAB.
        state = TRANSITION_FADE_IN;
        if (running) running->Exec();
        // An executor that handed itself to a new Begin is held again and must survive.
        if (runningOwned && running != executor) delete running;
        break;
    }
    case TRANSITION_FADE_IN:
        alpha -= fadeInSpeed;
        if (alpha <= 0.0f)
        {
            alpha = 0.0f;
            state = TRANSITION_CLEAN_UP;
        }
        break;
    case TRANSITION_CLEAN_UP:
        state = TRANSITION_IDLE;
        DeleteTexture(&texture);
        break;
    // IDLE and GRAB have no update step, because GRAB is advanced by Render. This branch pops the
    // debug scope with its own message and returns.
    default:
        DebugPopPrint("[Transition Manager] Update Completed, not necessary.\n");
        return;
    }
    DebugPopPrint("[Transition Manager] Update Completes\n");
}

namespace
{
// t runs from 1 at y = 0 down to 0 at y = h, which turns the bottom-up rows of a copied frame the
// right way up when y grows downward.
void Quad(float w, float h, bool textured)
{
    glBegin(GL_QUADS);
    if (textured) glTexCoord2f(0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    if (textured) glTexCoord2f(1.0f, 1.0f);
    glVertex3f(w, 0.0f, 0.0f);
    if (textured) glTexCoord2f(1.0f, 0.0f);
    glVertex3f(w, h, 0.0f);
    if (textured) glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.0f, h, 0.0f);
    glEnd();
}
}

void TransitionManager::Render()
{
    DebugPushPrint(false, "[Transition Manager] Render Begin %i\n", state);
    if (state == TRANSITION_IDLE)
    {
        DebugPopPrint("[Transition Manager] Render Completed, not necessary.\n");
        return;
    }
    ScreenRecord* screen = GetScreenRecord();
    // The quads cover the logical screen, whatever the output size.
    float w = static_cast<float>(screen->logicalWidth), h = static_cast<float>(screen->logicalHeight);
    PushModelView();
    if (state == TRANSITION_GRAB)
    {
        // The picture the player last saw: the frame captured before the
        // previous flip. When that one was not kept, the frame drawn so far
        // is the nearest there is.
        if (!lastFrameCurrent || lastFrame == 0) CaptureFrame();
        // texture takes over the captured name. Zeroing lastFrame makes the next capture create a
        // new texture instead of overwriting the frozen one.
        DeleteTexture(&texture);
        texture = lastFrame;
        lastFrame = 0;
        lastFrameCurrent = false;
        DebugPrint("Grabbed screen.\n");
        state = TRANSITION_FADE_OUT;
    }
    // The frozen picture shows only while fading out. From EXECUTE on, the live scene lies under
    // the black quad.
    if (state == TRANSITION_FADE_OUT && texture != 0)
    {
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBindTexture(GL_TEXTURE_2D, texture);
        Quad(w, h, true);
    }
    // The black quad is drawn in every state except IDLE; at alpha 1 it hides the scene
    // completely.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    Quad(w, h, false);
    PopModelView();
    DebugPopPrint("[Transition Manager] Render Completed.\n");
}

void TransitionManager::CaptureFrame()
{
    ScreenRecord* screen = GetScreenRecord();
    const Viewport& v = GetViewport();
    int w = screen->outputWidth, h = screen->outputHeight;
    // With no output size nothing is copied and lastFrameCurrent keeps its value.
    if (w <= 0 || h <= 0) return;
    // The read buffer and texture binding are saved here and restored after the copy, so the
    // caller's GL state is unchanged.
    GLint readBuffer = GL_BACK, drawBuffer = GL_BACK, bound = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (lastFrame == 0) glGenTextures(1, &lastFrame);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glBindTexture(GL_TEXTURE_2D, lastFrame);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A single level with nearest filtering makes the texture complete without mipmaps and keeps
    // it unblurred.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Copies the letterboxed viewport, output width by height, as RGB without alpha.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, v.x, v.y, w, h, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glReadBuffer(static_cast<GLenum>(readBuffer));
    lastFrameCurrent = true;
}

void TransitionManager::BeforeFlip(bool keepAlways)
{
    if (keepAlways || beginExpected || state != TRANSITION_IDLE) CaptureFrame();
    else lastFrameCurrent = false;
    // The expectation lasts one flip, so ExpectBegin has to be said every tick.
    beginExpected = false;
}
