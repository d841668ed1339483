// The dialogue box in the whole game: its frame of nine pieces cut from one
// picture, its rows of text, and pictures that are missing, of another kind
// or destroyed by a script.
#include "engine/EngineRecord.h"
#include "graphics/Font.h"
#include "gui/GUIImage.h"
#include "gui/GUIManager.h"
#include "gui/GUISDialogueScreen.h"
#include "gui/ScreenGameSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
const FixturePixel kRed = {255, 0, 0, 255};
const FixturePixel kGreen = {0, 255, 0, 255};
const FixturePixel kBlue = {0, 0, 255, 255};

bool Is(FixturePixel p, FixturePixel want)
{
    return abs(p.r - want.r) < 8 && abs(p.g - want.g) < 8 && abs(p.b - want.b) < 8;
}

class DialogueGameTest : public ScreenGameTest
{
protected:
    // The frame picture: its top row red, the rest of its left half (the
    // corner) green, of its right half (the edge) blue. A white picture
    // under the GUI shows where the box draws nothing. The dialogue font is
    // the system font's face.
    void WriteGame(const std::string& moreStartup = "")
    {
        ASSERT_TRUE(WritePicture("parts.png", 16, 8, [](int x, int y) {
            return y == 0 ? kRed : x < 8 ? kGreen : kBlue;
        }));
        ASSERT_TRUE(WritePicture("white.png", 240, 180, [](int, int) { return FixturePixel{255, 255, 255, 255}; }));
        Write("Data/Graphics/Readme.txt", "pictures\n");
        ASSERT_TRUE(MakeLumpFile("Data/Graphics/GUI.vlf --image GUI/All/MenuParts parts.png"));
        ASSERT_TRUE(CopyGameFile("Data/ZizurOvoro.ttf"));
        ASSERT_EQ(rename((Folder() + "/Data/ZizurOvoro.ttf").c_str(), (Folder() + "/Data/DialogueFont.ttf").c_str()),
                  0);
        Write("Data/Scripts/Startup.lua", "VLF_Open('Data/Graphics/GUI.vlf')\n"
                                          "DL_AddPath('Root/Images/GUI/All/')\n"
                                          "DL_ExtractBitmap('GUI/All/MenuParts', 'Root/Images/GUI/All/MenuParts')\n"
                                          "DL_LoadBitmap('white.png', 'Root/Images/GUI/All/White')\n" +
                                              moreStartup);
    }

    // Boots, puts the white picture under everything, hides the level
    // select (its first page is black) and shows the box.
    void BootAndShow()
    {
        ASSERT_TRUE(Boot());
        GUIManager* gui = GetGUIManager();
        gui->FindObject("LevelSelect")->Hide();
        GUIImage* white = new GUIImage();
        white->SetImage("Root/Images/GUI/All/White");
        gui->AddObject("White", white);
        box = GetDialogueScreen();
        ASSERT_NE(box, nullptr);
        gui->PushModal(box);
    }

    GUISDialogueScreen* box = nullptr;
};
}

TEST_F(DialogueGameTest, TheFrameFacesThePicturesTopOutwardOnEverySide)
{
    WriteGame();
    BootAndShow();
    ASSERT_NE(box->GetFrameImage(), nullptr);
    ASSERT_NE(box->GetFont(), nullptr);
    ASSERT_TRUE(Frame());

    // The box spans (0, 48) to (192, 96) of the logical screen.
    struct Probe
    {
        const char* where;
        int x, y;
        FixturePixel colour;
    };
    const Probe probes[] = {
        {"top-left corner, outer row", 4, 48, kRed},
        {"top-left corner, inside", 4, 52, kGreen},
        {"top-right corner, outer row", 188, 48, kRed},
        {"top-right corner, inside", 188, 52, kGreen},
        {"bottom-left corner, outer row", 4, 95, kRed},
        {"bottom-left corner, inside", 4, 91, kGreen},
        {"bottom-right corner, outer row", 188, 95, kRed},
        {"top edge, outer row", 96, 48, kRed},
        {"top edge, inside", 96, 52, kBlue},
        {"bottom edge, outer row", 96, 95, kRed},
        {"bottom edge, inside", 96, 91, kBlue},
        {"left side, outer column", 0, 72, kRed},
        {"left side, inside", 4, 72, kBlue},
        {"right side, outer column", 191, 72, kRed},
        {"right side, inside", 187, 72, kBlue},
        {"the black inside", 96, 72, {0, 0, 0, 255}},
        {"under the box", 96, 100, {255, 255, 255, 255}},
        {"right of the box", 200, 72, {255, 255, 255, 255}},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Is(LogicalPixel(p.x, p.y), p.colour)) << p.where;
}

TEST_F(DialogueGameTest, RowsStandUprightFiveLogicalPixelsApart)
{
    WriteGame();
    BootAndShow();
    box->AddLine("TTTTTTTT\n\nTTTTTTTT");
    for (int i = 0; i < 16; i++) box->TypeCharacter();
    ASSERT_TRUE(Frame());

    // Row i stands on the line y = 48 + 10 + 5i, from x = 14.
    EXPECT_GT(LitPixels(14, 53, 40, 59), 0) << "row 0";
    EXPECT_EQ(LitPixels(14, 59, 40, 63), 0) << "row 1 is empty";
    EXPECT_GT(LitPixels(14, 63, 40, 69), 0) << "row 2";
    EXPECT_EQ(LitPixels(8, 53, 13, 69), 0) << "nothing left of x 14";

    // Upright: a "T" is wider at its top than at its foot. Window rows of
    // row 0's band, from the top.
    int firstWidth = -1, lastWidth = -1;
    for (int y = 53 * 600 / 180; y < 59 * 600 / 180; y++)
    {
        int width = 0;
        for (int x = 14 * 800 / 240; x < 40 * 800 / 240; x++)
        {
            FixturePixel p = PixelAt(x, y);
            if (p.r + p.g + p.b > 300) width++;
        }
        if (width == 0) continue;
        if (firstWidth < 0) firstWidth = width;
        lastWidth = width;
    }
    EXPECT_GT(firstWidth, lastWidth);
}

TEST_F(DialogueGameTest, AFramePictureOfAnotherKindOrDestroyedIsNotDrawn)
{
    // A script variable where the picture should be counts as missing:
    // neither the frame nor its black inside is drawn.
    WriteGame("DL_Purge('Root/Images/GUI/All/MenuParts', false)\n"
              "VM_SetVar('Root/Images/GUI/All/MenuParts', 'N', 3)\n");
    BootAndShow();
    EXPECT_EQ(box->GetFrameImage(), nullptr);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(IsWhite(LogicalPixel(4, 48)));
    EXPECT_TRUE(IsWhite(LogicalPixel(96, 72)));
}

TEST_F(DialogueGameTest, AFramePictureAScriptDestroysIsForgotten)
{
    WriteGame();
    BootAndShow();
    ASSERT_NE(box->GetFrameImage(), nullptr);
    ASSERT_TRUE(RunLua("DL_Purge('Root/Images/GUI/All/MenuParts', false)"));
    EXPECT_EQ(box->GetFrameImage(), nullptr);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(IsWhite(LogicalPixel(96, 72)));
}
