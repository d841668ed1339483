// What the GUI puts on the screen, read back from the back buffer: the
// overlap order, hidden parents, alpha, the button's looks, a knob over its
// track and the screen fade.
#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "graphics/Texture.h"
#include "gui/GUIButton.h"
#include "gui/GUIImage.h"
#include "gui/GUIManager.h"
#include "gui/GUIScrollBarH.h"
#include "gui/GUIScrollBarV.h"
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
    AddImage(nullptr, "Red", 10, 10, Solid(40, 40, 255, 0, 0));
    AddImage(nullptr, "Blue", 30, 30, Solid(40, 40, 0, 0, 255));
    GUIBaseObject* panel = new GUIBaseObject();
    panel->SetRect(200, 100, 300, 200);
    GetGUIManager()->AddObject("Panel", panel);
    AddImage(panel, "Green", 10, 20, Solid(20, 20, 0, 255, 0));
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
    EXPECT_TRUE(PixelIs(410, 410, 0, 0, 0));
    DrawGUI();
    EXPECT_TRUE(PixelIs(410, 410, 128, 128, 128));
}

TEST_F(GUIDrawingTest, TheButtonShowsTheLookOfItsState)
{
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
    const Row rows[] = {
        {"idle", GUI_EVENT_TICK, 10, 10, false, 255, 0, 0},
        {"hover", GUI_EVENT_TICK, 120, 110, false, 0, 255, 0},
        {"pressed", GUI_EVENT_MOUSE_DOWN, 120, 110, false, 0, 0, 255},
        {"disabled", GUI_EVENT_MOUSE_UP, 120, 110, true, 255, 255, 0},
    };
    for (const Row& row : rows)
    {
        GetControlManager()->SetMousePosition(static_cast<float>(row.mouseX), static_cast<float>(row.mouseY), 0);
        gui->Update(row.event);
        button->SetDisabled(row.disable);
        DrawGUI();
        EXPECT_TRUE(PixelIs(120, 110, row.r, row.g, row.b)) << row.what;
        EXPECT_TRUE(PixelIs(141, 110, 0, 0, 0)) << row.what;
    }
}

TEST_F(GUIDrawingTest, TheKnobShowsOverItsTrack)
{
    EngineRecord* e = GetEngineRecord();
    e->dataLibrary = new DataLibrary();
    e->dataLibrary->AddPath("Root/Images/Bar/All/");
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
    GUIScrollBarH* plain = new GUIScrollBarH();
    plain->SetUseStencil(false);
    GUIScrollBarV* vertical = new GUIScrollBarV();
    GUIScrollBarV* verticalMasked = new GUIScrollBarV();
    verticalMasked->SetUseStencil(true);
    masked->MoveTo(100, 100);
    plain->MoveTo(100, 150);
    vertical->MoveTo(300, 100);
    verticalMasked->MoveTo(350, 100);
    masked->SetImages("Root/Images/Bar/All/Track", "Root/Images/Bar/All/Knob", "Root/Images/Bar/All/Knob");
    plain->SetImagesByPrefix("Root/Images/Bar/All/", "Track", "Knob", "Knob");
    for (GUIScrollBarV* bar : {vertical, verticalMasked})
        bar->SetImagesByPrefix("Root/Images/Bar/All/", "TrackV", "Knob", "Knob");
    EXPECT_EQ(masked->GetWidth(), 100.0f);
    EXPECT_EQ(vertical->GetHeight(), 100.0f);
    int n = 0;
    for (GUIScrollBarH* bar : {masked, plain, static_cast<GUIScrollBarH*>(vertical),
                               static_cast<GUIScrollBarH*>(verticalMasked)})
    {
        bar->SetValueSilently(0.5f);
        GetGUIManager()->AddObject(std::to_string(n++).c_str(), bar);
    }

    DrawGUI();
    for (int y : {105, 155})
    {
        EXPECT_TRUE(PixelIs(150, y, 0, 255, 0)) << y;
        EXPECT_TRUE(PixelIs(144, y, 255, 0, 0)) << y;
        EXPECT_TRUE(PixelIs(155, y, 255, 0, 0)) << y;
    }
    for (int x : {305, 355})
    {
        EXPECT_TRUE(PixelIs(x, 150, 0, 255, 0)) << x;
        EXPECT_TRUE(PixelIs(x, 144, 255, 0, 0)) << x;
    }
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
    gui->RenderFade();
    EXPECT_TRUE(PixelIs(10, 10, 0, 0, 0));

    // Counter 1 of 4 after one dispatch: alpha 0.25 of full red.
    gui->StartFade(0, 4, 1, Color{1.0f, 0.0f, 0.0f, 0.0f});
    gui->Update(GUI_EVENT_TICK);
    // It sets up its own blending and puts the state back.
    glDisable(GL_BLEND);
    gui->RenderFade();
    EXPECT_TRUE(PixelIs(10, 10, 64, 0, 0));
    EXPECT_TRUE(PixelIs(239, 179, 64, 0, 0));
    EXPECT_TRUE(PixelIs(241, 10, 0, 0, 0));
    GLint blend = 0;
    glGetIntegerv(GL_BLEND, &blend);
    EXPECT_EQ(blend, GL_FALSE);
}
