// GUI images: the frame animation, the delayed swap, the sizes they take,
// and what a path must hold to be taken as an image; the owner-drawn image.
#include "engine/EngineRecord.h"
#include "graphics/Texture.h"
#include "gui/GUIImage.h"
#include "gui/GUIManager.h"
#include "gui/GUISmartImage.h"
#include "gui/GUITestSupport.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptVariable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The three textures, 10 by 20, 11 by 21 and 12 by 22, belong to the fixture. Their sizes are set
// after the base SetUp.
class GUIImageTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        for (int i = 0; i < 3; i++) frames[i].SetSize(10 + i, 20 + i);
    }
    Texture frames[3];
};
}

TEST_F(GUIImageTest, FramesStepWithEveryEvent)
{
    GUIImage image;
    image.SetFrameCount(3);
    image.SetTicksPerFrame(2);
    for (int i = 0; i < 3; i++) image.SetFrame(i, &frames[i]);
    // Neither the index past the count of 3 nor the null frame changes anything: below, frame 0
    // still shows frames[0].
    image.SetFrame(3, &frames[0]);
    image.SetFrame(0, nullptr);
    // Events alternate between mouse down and tick, and each counts. With two events a frame, the
    // images run 0, 1, 1, 2, 2, 0 and wrap after frame 2.
    const int expected[] = {0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0};
    int n = 0;
    for (int frame : expected)
    {
        // The image never reports an event as handled.
        EXPECT_FALSE(image.OnEvent(n % 2 ? GUI_EVENT_TICK : GUI_EVENT_MOUSE_DOWN, 0, 0));
        EXPECT_EQ(image.GetImage(), &frames[frame]) << "event " << ++n;
    }
    // Restarting the count starts from frame 0; a frame never set is none.
    image.SetFrameCount(2);
    image.OnEvent(GUI_EVENT_TICK, 0, 0);
    EXPECT_EQ(image.GetImage(), nullptr);
}

TEST_F(GUIImageTest, APendingImageReplacesTheImageAtTheFirstDrawAfterItsDelay)
{
    GUIImage image;
    image.Hide();  // drawing goes no further than the swap
    image.SetImagePtr(&frames[0]);
    EXPECT_EQ(image.GetWidth(), 10.0f);
    // The delay is 2. After one tick the draw still shows frames[0]; after the second, the swap
    // takes place and the size follows the new 11 by 21 image.
    image.SetPendingImage(&frames[1], 2);
    image.OnEvent(GUI_EVENT_TICK, 0, 0);
    image.DrawContents();
    EXPECT_EQ(image.GetImage(), &frames[0]);
    image.OnEvent(GUI_EVENT_TICK, 0, 0);
    image.DrawContents();
    EXPECT_EQ(image.GetImage(), &frames[1]);
    EXPECT_EQ(image.GetWidth(), 11.0f);
    EXPECT_EQ(image.GetHeight(), 21.0f);

    // A fixed size stays; a frame size keeps the image size it had.
    image.SetFixedSize(5, 6);
    image.SetPendingImage(&frames[2], 0);
    image.DrawContents();
    EXPECT_EQ(image.GetImage(), &frames[2]);
    EXPECT_EQ(image.GetImageWidth(), 12);
    EXPECT_EQ(image.GetWidth(), 5.0f);
    // After a frame size is set, a new image pointer leaves the image width at the 12 it had.
    image.SetFrameSize(4, 4);
    image.SetImagePtr(&frames[0]);
    EXPECT_EQ(image.GetImageWidth(), 12);

    // With the 4 by 4 frame size, fractions 0.5 and 2.0 give the corner (2, 0).
    image.SetSubRectFraction(0.5f, 2.0f);
    int x = -1, y = -1;
    image.GetSubRect(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);
}

TEST_F(GUIImageTest, OnlyATextureAtThePathIsTakenAndNullClearsKeepingTheSize)
{
    EngineRecord* e = GetEngineRecord();
    e->dataLibrary = new DataLibrary();
    DataLibrary* library = e->dataLibrary;
    library->AddPath("Root/Images/T/All/");
    Texture* texture = new Texture();
    texture->SetSize(30, 40);
    library->AddEntry("Root/Images/T/All/Pic", texture, DeleteTexture);
    library->AddEntry("Root/Images/T/All/Var", NewScriptVariable(), DeleteScriptVariable);

    GUIImage image;
    // A script variable at the path is not a texture, so nothing is taken.
    image.SetImage("Root/Images/T/All/Var");
    EXPECT_EQ(image.GetImage(), nullptr);
    image.SetImage("Root/Images/T/All/Pic");
    EXPECT_EQ(image.GetImage(), texture);
    EXPECT_EQ(image.GetWidth(), 30.0f);
    // A null path leaves the image as it was. The string "NULL" clears it, and the height stays
    // 40.
    image.SetImage(nullptr);
    EXPECT_EQ(image.GetImage(), texture);
    image.SetImage("NULL");
    EXPECT_EQ(image.GetImage(), nullptr);
    EXPECT_EQ(image.GetHeight(), 40.0f);
}

TEST_F(GUIImageTest, ASmartImageDrawsThroughItsOwnersFunctionAlone)
{
    // Static, so that the lambda below, which captures nothing, can still set it.
    static GUISmartImage* drawn;
    drawn = nullptr;
    GUISmartImage* smart = new GUISmartImage();
    GetGUIManager()->AddObject("Smart", smart);
    // With no callback set, drawing calls nothing.
    smart->DrawContents();
    EXPECT_EQ(drawn, nullptr);
    smart->SetRenderCallback([](GUISmartImage* object) { drawn = object; });
    smart->DrawContents();
    EXPECT_EQ(drawn, smart);
    EXPECT_FALSE(smart->OnEvent(GUI_EVENT_MOUSE_DOWN, 0, 0));
}
