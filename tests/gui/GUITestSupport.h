#pragma once

#include "graphics/DrawFixture.h"
#include "gui/GUIBaseObject.h"
#include "support/EngineFixture.h"
#include "world/RootExecutor.h"

#include <string>
#include <vector>

class Texture;

// A GUI object that writes what reaches it into a log ("tag event x y",
// "tag push", "tag pop", "tag ~") and answers events as a test says.
class ProbeObject : public GUIBaseObject
{
public:
    ProbeObject(std::vector<std::string>* log, const std::string& tag, float x1, float y1, float x2, float y2);
    ~ProbeObject() override;

    bool OnEvent(int event, int x, int y) override;
    void OnModalPush() override;
    void OnModalPop() override;

    std::vector<std::string>* log;
    std::string tag;
    bool handles = true;
    // insideTopModal as OnEvent found it.
    bool sawInsideTopModal = false;
};

// An executor that writes "tag" into a log when it runs and "~tag" when
// it is deleted.
class RecordingExecutor : public RootExecutor
{
public:
    RecordingExecutor(std::vector<std::string>* log, const std::string& tag) : log(log), tag(tag) {}
    ~RecordingExecutor() override
    {
        if (log) log->push_back("~" + tag);
    }
    void Exec() override { log->push_back(tag); }

    std::vector<std::string>* log;
    std::string tag;
};

// The engine record with options, controls and a GUIManager; the mouse is
// placed in logical coordinates.
class GUITest : public EngineTest
{
protected:
    void SetUp() override;
    void PlaceMouse(int x, int y);
    ProbeObject* AddProbe(const char* key, float x1, float y1, float x2, float y2);

    std::vector<std::string> log;
};

// The same over a real window whose 800 by 600 y-down projection is the GUI's
// screen, for back-buffer reads.
class GUIDrawTest : public DrawTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A w by h texture of one colour; deleted by the fixture.
    Texture* Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255);
    // Clears the screen and draws the GUI.
    void DrawGUI();

    std::vector<Texture*> textures;
};

// The bounds of the pixels brighter than threshold in [x0, x1) by [y0, y1)
// of the back buffer, in the 800 by 600 y-down screen; count 0 when none.
struct LitArea
{
    int left, top, right, bottom, count;
    int brightest;  // the largest r + g + b
};
LitArea FindLit(int x0, int y0, int x1, int y1, int threshold = 60);
