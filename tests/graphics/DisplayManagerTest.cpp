/*
 * Opens the window through DisplayTest and checks the GL state it starts with, the placing of the
 * logical screen in a window wider than 4:3, and that the projection and attribute brackets leave
 * the GL stacks balanced. WideWindowTest changes only the window width in the options before the
 * window opens.
 */
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "graphics/DisplayManager.h"
#include "graphics/Projection.h"
#include "graphics/TextureSettings.h"
#include "graphics/Viewport.h"
#include "support/EngineFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

class DisplayManagerTest : public DisplayTest
{
};

TEST_F(DisplayManagerTest, OpensTheWindowWithTheBaseGLState)
{
    EngineRecord* e = GetEngineRecord();
    EXPECT_EQ(e->windowWidth, 800);
    EXPECT_EQ(e->windowHeight, 600);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    GLint depthFunc = 0, alphaFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(alphaFunc, GL_GREATER);
    // The maximum texture size is read from the driver when the window opens.
    EXPECT_GT(gMaxTextureSize, 1024);
    EXPECT_TRUE(GetDisplayManager()->IsBackBufferTarget());
    // The toggle switches the draw target away from the back buffer.
    GetDisplayManager()->ToggleDoubleBuffering();
    EXPECT_FALSE(GetDisplayManager()->IsBackBufferTarget());
    int index = -1;
    GetDisplayManager()->GetCurrentMode(&index);
    EXPECT_GE(index, 0);
    // An index out of range yields a mode named "ERROR" rather than failing.
    EXPECT_STREQ(GetDisplayManager()->GetMode(-1).name, "ERROR");
}

class WideWindowTest : public DisplayTest
{
protected:
    // Runs before the window is created, which is why the window then opens 1000 wide.
    void ConfigureOptions() override { GetOptionsManager()->winSizeX = 1000; }
};

// At height 600 the 240x180 screen scales by 600/180, making it 800 wide; (1000-800)/2 leaves a
// bar of 100 on each side, so x=50 is bar, x=500 is picture and x=101 is already picture.
TEST_F(WideWindowTest, LogicalScreenIsLetterboxedIntoTheWindow)
{
    // The 240x180 screen is drawn in the middle with bars at the sides.
    EngineRecord* e = GetEngineRecord();
    ASSERT_EQ(e->windowWidth, 1000);
    UpdateViewport();
    // The depth test is off and the whole window is cleared, so the bars read black and the quad
    // is not rejected by depth.
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, 1000, 600);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    PushLogicalProjection();
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(240, 0);
    glVertex2f(240, 180);
    glVertex2f(0, 180);
    glEnd();
    PopProjection();
    unsigned char bar[4], picture[4], edge[4];
    ReadBackPixel(50, 300, bar);
    ReadBackPixel(500, 300, picture);
    ReadBackPixel(101, 300, edge);
    EXPECT_EQ(bar[0], 0);
    EXPECT_EQ(picture[0], 255);
    EXPECT_EQ(edge[0], 255);
}

// Each Push is paired with its Pop in reverse order; an unbalanced bracket would show as a changed
// stack depth or as a GL stack error.
TEST_F(DisplayManagerTest, ProjectionBracketsRestoreTheStacks)
{
    GLint modelBefore = 0, projBefore = 0, attribBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelBefore);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projBefore);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribBefore);
    PushLogicalProjection();
    PushModelView();
    PushAllAttributes();
    PopAllAttributes();
    PopModelView();
    PopProjection();
    PushOrthoProjection(800, 600);
    PopProjection();
    GLint modelAfter = 0, projAfter = 0, attribAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelAfter);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projAfter);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribAfter);
    EXPECT_EQ(modelAfter, modelBefore);
    EXPECT_EQ(projAfter, projBefore);
    EXPECT_EQ(attribAfter, attribBefore);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
