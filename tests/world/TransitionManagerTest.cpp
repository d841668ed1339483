// The transition manager tick by tick, its executor's ownership, restarts,
// and the TM_ script functions.
#include "engine/EngineRecord.h"
#include "graphics/DrawFixture.h"
#include "gui/GUITestSupport.h"
#include "scripting/DataLibrary.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"
#include "world/RootExecutor.h"
#include "world/TransitionManager.h"
#include "world/TransitionManagerScript.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Over a window: the grab happens in the first frame after Begin.
class TransitionManagerTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GetEngineRecord()->transitionManager = new TransitionManager();
        tm = GetTransitionManager();
    }

    // A frame as a gear draws it: the transition, then the copy kept
    // before the flip.
    void Frame()
    {
        tm->Render();
        tm->CaptureFrame();
    }

    // One tick, then one frame; the state after the tick.
    int Step()
    {
        tm->Update();
        int state = tm->GetState();
        Frame();
        return state;
    }

    TransitionManager* tm = nullptr;
    Log log;
};
}

TEST_F(TransitionManagerTest, OneStateStepPerTick)
{
    // (fade-out, fade-in) as handed to SetFadeSpeeds; ticks of fading out
    // until black (the last of them enters the execute state) and of fading
    // in until clear. 1/30 summed in floats reaches 1.0 at its 30th step,
    // 0.1 taken from 1.0 goes below 0 at its 10th.
    struct Row
    {
        float fadeOut, fadeIn;
        int outTicks, inTicks;
    };
    const Row rows[] = {
        {1.0f / 30.0f, 0.0f, 30, 10},
        {1.0f, -1.0f, 1, 10},
        {0.5f, 0.25f, 2, 4},
    };
    Frame();
    for (const Row& row : rows)
    {
        log.clear();
        RecordingExecutor executor(&log, "exec");
        tm->SetFadeSpeeds(row.fadeOut, row.fadeIn);
        tm->Begin(&executor, false);
        EXPECT_EQ(tm->GetState(), TRANSITION_GRAB);
        // Ticks change nothing until a frame has grabbed the picture.
        tm->Update();
        tm->Update();
        EXPECT_EQ(tm->GetState(), TRANSITION_GRAB);
        EXPECT_FALSE(tm->IsBlocking());
        Frame();
        EXPECT_EQ(tm->GetState(), TRANSITION_FADE_OUT);
        EXPECT_NE(tm->GetTexture(), 0u);

        int ticks = 0;
        while (tm->GetState() == TRANSITION_FADE_OUT && ticks < 100)
        {
            EXPECT_TRUE(tm->IsBlocking());
            Step();
            ticks++;
        }
        EXPECT_EQ(ticks, row.outTicks) << row.fadeOut;
        EXPECT_EQ(tm->GetAlpha(), 1.0f);
        EXPECT_TRUE(tm->IsBlocking());
        EXPECT_TRUE(log.empty());

        EXPECT_EQ(Step(), TRANSITION_FADE_IN);
        EXPECT_EQ(log, Log({"exec"}));
        EXPECT_EQ(tm->GetExecutor(), nullptr);
        EXPECT_FALSE(tm->IsBlocking());

        unsigned picture = tm->GetTexture();
        ticks = 0;
        while (tm->GetState() == TRANSITION_FADE_IN && ticks < 100)
        {
            Step();
            ticks++;
        }
        EXPECT_EQ(ticks, row.inTicks) << row.fadeIn;
        EXPECT_EQ(tm->GetState(), TRANSITION_CLEAN_UP);
        EXPECT_EQ(tm->GetAlpha(), 0.0f);
        EXPECT_EQ(Step(), TRANSITION_IDLE);
        EXPECT_EQ(tm->GetTexture(), 0u);
        EXPECT_EQ(glIsTexture(picture), GL_FALSE);
        EXPECT_EQ(log, Log({"exec"}));
        executor.log = nullptr;
    }
}

TEST_F(TransitionManagerTest, AnOwnedExecutorIsDeletedRightAfterItRuns)
{
    tm->SetFadeSpeeds(1.0f, 1.0f);
    tm->Begin(new RecordingExecutor(&log, "owned"), true);
    Frame();
    Step();
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, Log({"owned", "~owned"}));
}

TEST_F(TransitionManagerTest, ATransitionThatTheExecutorStartsIsNotUndone)
{
    // An owned executor that, once the screen is black, starts the next
    // transition with a borrowed one, as a chain of screens would.
    class Chaining : public RecordingExecutor
    {
    public:
        Chaining(Log* log, RootExecutor* next) : RecordingExecutor(log, "chain"), next(next) {}
        void Exec() override
        {
            RecordingExecutor::Exec();
            GetTransitionManager()->Begin(next, false);
        }
        RootExecutor* next;
    };
    RecordingExecutor second(&log, "second");
    tm->SetFadeSpeeds(1.0f, 1.0f);
    tm->Begin(new Chaining(&log, &second), true);
    Frame();
    EXPECT_EQ(Step(), TRANSITION_EXECUTE);

    // The execute tick runs the chain and deletes it; the transition it
    // began stands, from its grab, with the second executor.
    EXPECT_EQ(Step(), TRANSITION_GRAB);
    EXPECT_EQ(log, Log({"chain", "~chain"}));
    EXPECT_EQ(tm->GetExecutor(), &second);
    EXPECT_EQ(tm->GetAlpha(), 0.0f);

    // The frame grabbed it; one tick to black, the next runs the second.
    EXPECT_EQ(Step(), TRANSITION_EXECUTE);
    EXPECT_EQ(Step(), TRANSITION_FADE_IN);
    EXPECT_EQ(log, Log({"chain", "~chain", "second"}));
    EXPECT_EQ(tm->GetExecutor(), nullptr);
    second.log = nullptr;
}

TEST_F(TransitionManagerTest, BeginRestartsAndNullChangesNothing)
{
    tm->Begin(nullptr, true);
    EXPECT_EQ(tm->GetState(), TRANSITION_IDLE);

    RecordingExecutor* first = new RecordingExecutor(&log, "first");
    tm->SetFadeSpeeds(0.25f, 0.25f);
    Frame();
    tm->Begin(first, true);
    Frame();
    Step();
    unsigned picture = tm->GetTexture();
    ASSERT_NE(picture, 0u);
    tm->Begin(nullptr, false);
    EXPECT_EQ(tm->GetState(), TRANSITION_FADE_OUT);
    EXPECT_EQ(tm->GetExecutor(), first);

    // Handing in the executor it holds keeps it; another one replaces it,
    // deleting the owned one unrun and freeing the old picture.
    tm->SetExecutor(first, true);
    EXPECT_TRUE(log.empty());
    RecordingExecutor second(&log, "second");
    tm->Begin(&second, false);
    EXPECT_EQ(log, Log({"~first"}));
    EXPECT_EQ(tm->GetState(), TRANSITION_GRAB);
    EXPECT_EQ(tm->GetAlpha(), 0.0f);
    EXPECT_EQ(tm->GetTexture(), 0u);
    EXPECT_EQ(glIsTexture(picture), GL_FALSE);
    tm->SetExecutor(nullptr, false);
    second.log = nullptr;
}

TEST_F(TransitionManagerTest, TheGrabTakesTheFrameCapturedBeforeTheLastFlip)
{
    // The picture on screen is red; this frame has already drawn green.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    tm->CaptureFrame();
    unsigned captured = tm->GetCapturedFrame();
    ASSERT_NE(captured, 0u);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RecordingExecutor executor(&log, "exec");
    tm->Begin(&executor, false);
    tm->Render();
    EXPECT_EQ(tm->GetTexture(), captured);
    EXPECT_EQ(tm->GetCapturedFrame(), 0u);
    // The logical 240 by 180 screen lies in the top-left of this window's
    // projection, covered by the frozen picture.
    EXPECT_TRUE(PixelIs(100, 100, 255, 0, 0));
    EXPECT_TRUE(PixelIs(300, 300, 0, 255, 0));

    // Half way to black.
    tm->SetFadeSpeeds(0.5f, 0.5f);
    tm->Update();
    tm->Render();
    EXPECT_TRUE(PixelIs(100, 100, 128, 0, 0));
    tm->SetExecutor(nullptr, false);
}

namespace
{
class TransitionScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        GetEngineRecord()->transitionManager = new TransitionManager();
        RegisterTransitionManagerScriptFunctions(L());
    }
};
}

TEST_F(TransitionScriptTest, FadeSpeedsAreSetWhateverIsActive)
{
    struct Row
    {
        const char* code;
        float fadeOut, fadeIn;
        const char* message;
    };
    const Row rows[] = {
        {"TM_ExecutorSetProperty('FadeSpeeds', 0.5, 0.25)", 0.5f, 0.25f, ""},
        {"TM_ExecutorSetProperty('FadeSpeeds', 0, -1)", 0.1f, 0.1f, ""},
        {"TM_ExecutorSetProperty('fadespeeds', 1, 1)", 0.1f, 0.1f,
         "TM_ExecutorSetProperty: Error, cannot resolve fadespeeds with 3 args\n"},
        {"TM_ExecutorSetProperty('FadeSpeeds', 1)", 0.1f, 0.1f,
         "TM_ExecutorSetProperty: Error, cannot resolve FadeSpeeds with 2 args\n"},
    };
    for (const Row& row : rows)
    {
        StderrCapture err;
        EXPECT_TRUE(Run(row.code));
        EXPECT_EQ(err.Text(), row.message) << row.code;
        EXPECT_FLOAT_EQ(GetTransitionManager()->GetFadeOutSpeed(), row.fadeOut) << row.code;
        EXPECT_FLOAT_EQ(GetTransitionManager()->GetFadeInSpeed(), row.fadeIn) << row.code;
    }
}

TEST_F(TransitionScriptTest, SetupRefusesAndLeavesNothingActive)
{
    DataLibrary* library = GetDataLibrary();
    int marker = 0;
    library->SetActiveObjectPointer(&marker);
    StderrCapture err;
    ASSERT_TRUE(Run("r = select('#', TM_SetupTransition('Fade', 1))"));
    EXPECT_EQ(err.Text(), "TM_SetupTransition: Error, cannot resolve Fade with 2 args\n");
    EXPECT_EQ(Text("r"), "0");
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    EXPECT_EQ(library->PopActiveEntity(), nullptr);
    EXPECT_EQ(library->GetActiveObject(), &marker);
}

TEST_F(TransitionScriptTest, ExecTransitionStartsWithAnActiveExecutorOnly)
{
    DataLibrary* library = GetDataLibrary();
    ASSERT_TRUE(Run("TM_ExecTransition()"));
    EXPECT_EQ(GetTransitionManager()->GetState(), TRANSITION_IDLE);

    int marker = 0;
    library->SetActiveObjectPointer(&marker);
    TransExec_AnyToMap* executor = new TransExec_AnyToMap();
    library->PushActiveEntityAndSet(executor);
    ASSERT_TRUE(Run("TM_ExecTransition(1, 2)"));
    EXPECT_EQ(GetTransitionManager()->GetState(), TRANSITION_GRAB);
    EXPECT_EQ(GetTransitionManager()->GetExecutor(), executor);
    EXPECT_TRUE(GetTransitionManager()->OwnsExecutor());
    EXPECT_EQ(library->GetActiveObject(), &marker);
}
