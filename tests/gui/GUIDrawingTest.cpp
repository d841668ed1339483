// What the GUI puts on the screen, read back from the back buffer: the
// overlap order, hidden parents, alpha, the button's looks, a knob over its
// track, the screen fade, and nothing where a purge destroyed the picture or
// the font.
#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "graphics/Font.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "gui/GUIButton.h"
#include "gui/GUIImage.h"
#include "gui/GUIManager.h"
#include "gui/GUIScrollBarH.h"
#include "gui/GUIScrollBarV.h"
#include "gui/GUITextLine.h"
#include "gui/GUITestSupport.h"
#include "scripting/DataLibrary.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
class GUIDrawingTest : public GUIDrawTest
{
protected:
    // Builds an image showing the texture at (x, y) and files it under the key. With a parent, the
    // position is relative to that parent, as the Green image at (215, 125) shows. Without one,
    // the image goes at the tail of the manager's own list. The image is returned so a test can
    // change it further.
    GUIImage* AddImage(GUIBaseObject* parent, const char* key, float x, float y, Texture* texture)
    {
        GUIImage* image = new GUIImage();
        image->SetImagePtr(texture);
        image->MoveTo(x, y);
        if (parent) parent->AddSubObject(key, image);
        else GetGUIManager()->AddObject(key, image);
        return image;
    }
};
}

TEST_F(GUIDrawingTest, TheHeadIsDrawnOnTopChildrenFollowTheirParentAndAlphaBlends)
{
    // Red is added first and becomes the head of the list. (40, 40) lies in both Red (10 to 50)
    // and Blue (30 to 70), and it reads red, so the head ends up on top.
    AddImage(nullptr, "Red", 10, 10, Solid(40, 40, 255, 0, 0));
    AddImage(nullptr, "Blue", 30, 30, Solid(40, 40, 0, 0, 255));
    GUIBaseObject* panel = new GUIBaseObject();
    // The panel draws nothing itself: (205, 105) is inside its rect but outside Green, and stays
    // black.
    panel->SetRect(200, 100, 300, 200);
    GetGUIManager()->AddObject("Panel", panel);
    AddImage(panel, "Green", 10, 20, Solid(20, 20, 0, 255, 0));
    // White at alpha 0.5 over the black background gives 255 x 0.5 = 127.5, which is read back as
    // 128.
    GUIImage* grey = AddImage(nullptr, "Half", 400, 400, Solid(20, 20, 255, 255, 255));
    grey->SetAlpha(0.5f);

    DrawGUI();
    EXPECT_TRUE(PixelIs(40, 40, 255, 0, 0));   // both: the head on top
    EXPECT_TRUE(PixelIs(60, 60, 0, 0, 255));
    EXPECT_TRUE(PixelIs(215, 125, 0, 255, 0));  // (10, 20) inside (200, 100)
    EXPECT_TRUE(PixelIs(205, 105, 0, 0, 0));
    EXPECT_TRUE(PixelIs(410, 410, 128, 128, 128));

    // A hidden parent hides its children; the others still draw.
    panel->Hide();
    DrawGUI();
    EXPECT_TRUE(PixelIs(215, 125, 0, 0, 0));
    EXPECT_TRUE(PixelIs(40, 40, 255, 0, 0));

    // An object marked as drawn already is skipped once.
    grey->MarkDrawn();
    DrawGUI();
    // The draw right after MarkDrawn leaves the spot black, and the next draw shows the image
    // again, so the mark is spent by one draw.
    EXPECT_TRUE(PixelIs(410, 410, 0, 0, 0));
    DrawGUI();
    EXPECT_TRUE(PixelIs(410, 410, 128, 128, 128));
}

TEST_F(GUIDrawingTest, TheButtonShowsTheLookOfItsState)
{
    // The four images are, in order, red, green, blue and yellow. Each has the size of the 40 by
    // 20 rect, so any look fills the button exactly.
    GUIButton* button = new GUIButton();
    button->SetRect(100, 100, 140, 120);
    button->SetImages(Solid(40, 20, 255, 0, 0), Solid(40, 20, 0, 255, 0), Solid(40, 20, 0, 0, 255),
                      Solid(40, 20, 255, 255, 0));
    GetGUIManager()->AddObject("Button", button);
    GUIManager* gui = GetGUIManager();
    struct Row
    {
        const char* what;
        int event;
        int mouseX, mouseY;
        bool disable;
        unsigned char r, g, b;
    };
    // Idle has the mouse at (10, 10), outside the 100..140 by 100..120 rect. The other rows put it
    // at the centre (120, 110), and the row's event then decides hover or pressed.
    const Row rows[] = {
        {"idle", GUI_EVENT_TICK, 10, 10, false, 255, 0, 0},
        {"hover", GUI_EVENT_TICK, 120, 110, false, 0, 255, 0},
        {"pressed", GUI_EVENT_MOUSE_DOWN, 120, 110, false, 0, 0, 255},
        {"disabled", GUI_EVENT_MOUSE_UP, 120, 110, true, 255, 255, 0},
    };
    for (const Row& row : rows)
    {
        // The mouse is placed before Update, so the dispatch sees the pointer where the row puts
        // it.
        GetControlManager()->SetMousePosition(static_cast<float>(row.mouseX), static_cast<float>(row.mouseY), 0);
        gui->Update(row.event);
        // Disabling comes after the dispatch. The disabled row therefore shows yellow whatever the
        // mouse-up did.
        button->SetDisabled(row.disable);
        DrawGUI();
        EXPECT_TRUE(PixelIs(120, 110, row.r, row.g, row.b)) << row.what;
        // (141, 110) lies one pixel past the right edge at 140. It stays black in every state, so
        // no look draws outside the button.
        EXPECT_TRUE(PixelIs(141, 110, 0, 0, 0)) << row.what;
    }
}

TEST_F(GUIDrawingTest, TheKnobShowsOverItsTrack)
{
    EngineRecord* e = GetEngineRecord();
    // A fresh DataLibrary on the engine record, from which the bars look up their images by path.
    e->dataLibrary = new DataLibrary();
    e->dataLibrary->AddPath("Root/Images/Bar/All/");
    // Each image is made by Solid and then handed to the library under the bar folder, to be freed
    // there by DeleteTexture.
    auto store = [&](const char* name, int w, int h, unsigned char r, unsigned char g) {
        Texture* texture = Solid(w, h, r, g, 0);
        textures.pop_back();  // the library owns it
        e->dataLibrary->AddEntry((std::string("Root/Images/Bar/All/") + name).c_str(), texture, DeleteTexture);
    };
    store("Track", 100, 10, 255, 0);
    store("Knob", 10, 10, 0, 255);
    store("TrackV", 10, 100, 255, 0);

    // Track 100 by 10, knob 10 by 10: at 0.5 the knob spans (100 - 10) / 2 =
    // 45 to 54 along the bar, drawn through the stencil (the track after the
    // knob) or without it.
    GUIScrollBarH* masked = new GUIScrollBarH();
    // Each orientation is drawn both ways. masked keeps the default, plain turns the stencil off,
    // vertical keeps the default and verticalMasked turns it on.
    GUIScrollBarH* plain = new GUIScrollBarH();
    plain->SetUseStencil(false);
    GUIScrollBarV* vertical = new GUIScrollBarV();
    GUIScrollBarV* verticalMasked = new GUIScrollBarV();
    verticalMasked->SetUseStencil(true);
    masked->MoveTo(100, 100);
    plain->MoveTo(100, 150);
    vertical->MoveTo(300, 100);
    verticalMasked->MoveTo(350, 100);
    // Full paths here and a prefix with names below: both ways of naming the images must give the
    // same pixels.
    masked->SetImages("Root/Images/Bar/All/Track", "Root/Images/Bar/All/Knob", "Root/Images/Bar/All/Knob");
    plain->SetImagesByPrefix("Root/Images/Bar/All/", "Track", "Knob", "Knob");
    for (GUIScrollBarV* bar : {vertical, verticalMasked})
        bar->SetImagesByPrefix("Root/Images/Bar/All/", "TrackV", "Knob", "Knob");
    // The bar takes its length from the track image, 100 along the bar either way.
    EXPECT_EQ(masked->GetWidth(), 100.0f);
    EXPECT_EQ(vertical->GetHeight(), 100.0f);
    int n = 0;
    for (GUIScrollBarH* bar : {masked, plain, static_cast<GUIScrollBarH*>(vertical),
                               static_cast<GUIScrollBarH*>(verticalMasked)})
    {
        // The value is set before the bars are added. The keys are "0" to "3", from n.
        bar->SetValueSilently(0.5f);
        GetGUIManager()->AddObject(std::to_string(n++).c_str(), bar);
    }

    DrawGUI();
    for (int y : {105, 155})
    {
        // The bar starts at x 100, so the knob covers 145 to 154. 150 is inside it, while 144 and
        // 155 are one pixel past each end and show the track.
        EXPECT_TRUE(PixelIs(150, y, 0, 255, 0)) << y;
        EXPECT_TRUE(PixelIs(144, y, 255, 0, 0)) << y;
        EXPECT_TRUE(PixelIs(155, y, 255, 0, 0)) << y;
    }
    for (int x : {305, 355})
    {
        // The same span runs down the vertical bars from y 100: 150 falls on the knob, 144 on the
        // track.
        EXPECT_TRUE(PixelIs(x, 150, 0, 255, 0)) << x;
        EXPECT_TRUE(PixelIs(x, 144, 255, 0, 0)) << x;
    }
    // After all four bars, including the stencilled ones, the stencil test is off again and no GL
    // error is pending.
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_TEST, &stencil);
    EXPECT_EQ(stencil, GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GUIDrawingTest, TheScreenFadeCoversTheLogicalScreenAtItsAlpha)
{
    GUIManager* gui = GetGUIManager();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With no fade started, RenderFade leaves the cleared screen black.
    gui->RenderFade();
    EXPECT_TRUE(PixelIs(10, 10, 0, 0, 0));

    // Counter 1 of 4 after one dispatch: alpha 0.25 of full red.
    gui->StartFade(0, 4, 1, Color{1.0f, 0.0f, 0.0f, 0.0f});
    gui->Update(GUI_EVENT_TICK);
    // It sets up its own blending and puts the state back.
    glDisable(GL_BLEND);
    gui->RenderFade();
    EXPECT_TRUE(PixelIs(10, 10, 64, 0, 0));
    // The cover reaches (239, 179) but not x 241. The logical screen thus spans 240 pixels across
    // this back buffer.
    EXPECT_TRUE(PixelIs(239, 179, 64, 0, 0));
    EXPECT_TRUE(PixelIs(241, 10, 0, 0, 0));
    GLint blend = 0;
    glGetIntegerv(GL_BLEND, &blend);
    EXPECT_EQ(blend, GL_FALSE);
}

TEST_F(GUIDrawingTest, APurgeLeavesNoGUIObjectDrawingAFreedPictureOrFont)
{
    EngineRecord* e = GetEngineRecord();
    e->dataLibrary = new DataLibrary();
    DataLibrary* library = e->dataLibrary;
    library->AddPath("Root/Images/P/All/");
    // Returns the texture so the test can put red and blue straight into a frame list and an
    // animation sheet.
    auto store = [&](const char* name, unsigned char r, unsigned char g, unsigned char b) {
        Texture* texture = Solid(40, 20, r, g, b);
        textures.pop_back();  // the library owns it
        library->AddEntry((std::string("Root/Images/P/All/") + name).c_str(), texture, DeleteTexture);
        return texture;
    };
    Texture* red = store("Red", 255, 0, 0);
    store("Green", 0, 255, 0);
    Texture* blue = store("Blue", 0, 0, 255);
    library->AddPath("Root/Animations/P/All/");
    // A one-frame sheet whose frame is the library's blue texture. The purge must reach this frame
    // too.
    VeskoAnimation* sheet = new VeskoAnimation();
    sheet->SetFrameCount(1);
    sheet->SetFrame(0, blue);
    library->AddEntry("Root/Animations/P/All/Sheet", sheet, DeleteVeskoAnimation);
    // FreeType is started before the font loads.
    BootFreeType();
    Font* font = new Font();
    font->LoadTrueType(PELLU_SOURCE_DIR "/game/Data/ZizurOvoro.ttf", 0, 0);
    // The text checks need the font, so the test stops here if it failed to load.
    ASSERT_TRUE(font->IsLoaded());
    library->AddPath("Root/Fonts/All/All/");
    library->AddEntry("Root/Fonts/All/All/F", font, DeleteFont);

    // An image, one stepping through frames, a button of pictures and one of
    // a sheet, a scroll bar and a line of text, each in a column of its own.
    GUIManager* gui = GetGUIManager();
    GUIImage* image = new GUIImage();
    image->SetImage("Root/Images/P/All/Red");
    image->MoveTo(10, 10);
    gui->AddObject("Image", image);
    // This image gets the red pointer through SetFrame, not by path. Its column also has to go
    // dark after the purge.
    GUIImage* frames = new GUIImage();
    frames->SetFrameCount(1);
    frames->SetFrame(0, red);
    frames->MoveTo(60, 10);
    gui->AddObject("Frames", frames);
    GUIButton* button = new GUIButton();
    button->SetRect(110, 10, 150, 30);
    // All four looks use the same green, so the button shows green in whatever state the tick
    // leaves it.
    button->SetImagePaths("Root/Images/P/All/Green", "Root/Images/P/All/Green", "Root/Images/P/All/Green",
                          "Root/Images/P/All/Green");
    gui->AddObject("Button", button);
    GUIButton* sheetButton = new GUIButton();
    sheetButton->SetRect(160, 10, 200, 30);
    sheetButton->SetSheet("Root/Animations/P/All/Sheet");
    gui->AddObject("Sheet", sheetButton);
    GUIScrollBarH* bar = new GUIScrollBarH();
    bar->SetUseStencil(false);
    // The knob is as wide as the track. Wherever the value puts it, it covers the track, so (230,
    // 20) reads green.
    bar->SetImages("Root/Images/P/All/Red", "Root/Images/P/All/Green", "Root/Images/P/All/Green");
    bar->MoveTo(210, 10);
    gui->AddObject("Bar", bar);
    GUITextLine* line = new GUITextLine();
    line->SetFont("Root/Fonts/All/All/F");
    line->SetRect(300, 100, 600, 110);
    line->SetText("BOX");
    gui->AddObject("Line", line);
    gui->Update(GUI_EVENT_TICK);

    DrawGUI();
    EXPECT_TRUE(PixelIs(20, 20, 255, 0, 0));
    EXPECT_TRUE(PixelIs(70, 20, 255, 0, 0));
    EXPECT_TRUE(PixelIs(120, 20, 0, 255, 0));
    EXPECT_TRUE(PixelIs(170, 20, 0, 0, 255));
    EXPECT_TRUE(PixelIs(230, 20, 0, 255, 0));
    // Some lit pixels in the band around the line show that the text was drawn.
    EXPECT_GT(FindLit(300, 0, 800, 110).count, 0);

    // The whole Images section goes (a Catalogue that does not exist names
    // it), and the font with its own.
    library->Purge("Root/Images/Nowhere", false);
    library->Purge("Root/Fonts/All/All/F", false);
    // The purge clears each holder: the image's picture, the sheet's frame, the line's font and
    // its display list, which becomes 0.
    EXPECT_EQ(image->GetImage(), nullptr);
    EXPECT_EQ(sheet->GetFrame(0), nullptr);
    EXPECT_EQ(line->GetFont(), nullptr);
    EXPECT_EQ(line->GetDisplayList(), 0u);
    gui->Update(GUI_EVENT_TICK);
    DrawGUI();
    // Nothing lit anywhere on the 800 by 600 area. This includes the frames image and both
    // buttons, whose pictures were not read back one by one.
    EXPECT_EQ(FindLit(0, 0, 800, 600).count, 0);
}
