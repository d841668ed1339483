/*
 * Shared GUI test fixtures. ProbeObject appends every event and modal push or pop that reaches it
 * to a test's log, and consumes events as its flags say. GUITest and GUIDrawTest each put a fresh
 * ControlManager with its default controls and a fresh GUIManager into the engine record before a
 * test runs. GUIDrawTest also owns the solid textures it makes and deletes them only after the GUI
 * manager. FindLit reads a region of the back buffer and reports the bounds of its bright pixels
 * in y-down screen coordinates.
 */
#include "gui/GUITestSupport.h"

#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "graphics/Texture.h"
#include "gui/GUIManager.h"

#include <GL/gl.h>
#include <vector>

ProbeObject::ProbeObject(std::vector<std::string>* logTo, const std::string& name, float left, float top, float right,
                         float bottom)
    : log(logTo), tag(name)
{
    SetRect(left, top, right, bottom);
}

ProbeObject::~ProbeObject()
{
    // The log pointer is checked here, so a probe whose log was set to null is destroyed without
    // writing its "tag ~" entry.
    if (log) log->push_back(tag + " ~");
}

bool ProbeObject::OnEvent(int event, int x, int y)
{
    GUIManager* gui = GetGUIManager();
    // Records whether the manager reports the pointer inside the top modal at the moment of this
    // event; with no manager it stays false.
    sawInsideTopModal = gui && gui->IsInsideTopModal();
    log->push_back(tag + " " + std::to_string(event) + " " + std::to_string(x) + " " + std::to_string(y));
    // The event counts as consumed only when the test left handles set and the pointer is over the
    // probe, so a probe can watch events without stopping them.
    return handles && mouseOver;
}

void ProbeObject::OnModalPush()
{
    log->push_back(tag + " push");
}

void ProbeObject::OnModalPop()
{
    log->push_back(tag + " pop");
}

void GUITest::SetUp()
{
    EngineTest::SetUp();
    EngineRecord* e = GetEngineRecord();
    e->controlManager = new ControlManager();
    e->controlManager->AddDefaultControls();
    e->guiManager = new GUIManager();
}

void GUITest::PlaceMouse(int x, int y)
{
    // The mouse is placed in logical coordinates with a z of 0.
    GetControlManager()->SetMousePosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

ProbeObject* GUITest::AddProbe(const char* key, float x1, float y1, float x2, float y2)
{
    // The probe writes to the fixture's own log and is added under the same key that tags its
    // entries.
    ProbeObject* probe = new ProbeObject(&log, key, x1, y1, x2, y2);
    GetGUIManager()->AddObject(key, probe);
    return probe;
}

void GUIDrawTest::SetUp()
{
    DrawTest::SetUp();
    // When DrawTest skipped the test (no window) or failed fatally, no managers are created, and
    // TearDown then deletes only a null manager.
    if (IsSkipped() || HasFatalFailure()) return;
    EngineRecord* e = GetEngineRecord();
    e->controlManager = new ControlManager();
    e->controlManager->AddDefaultControls();
    e->guiManager = new GUIManager();
}

void GUIDrawTest::TearDown()
{
    // The objects go before the textures they borrow.
    EngineRecord* e = GetEngineRecord();
    // Deleting a null manager is a no-op, so a subclass that already deleted it and cleared the
    // pointer can still call this TearDown.
    delete e->guiManager;
    e->guiManager = nullptr;
    for (Texture* texture : textures) delete texture;
    textures.clear();
    DrawTest::TearDown();
}

Texture* GUIDrawTest::Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    // Four RGBA bytes per pixel, computed in size_t; a 2 by 3 texture needs 24 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    Texture* texture = new Texture();
    texture->InitWithPixels(pixels.data(), w, h);
    // Kept in the fixture's list so TearDown deletes it; tests must not delete it themselves.
    textures.push_back(texture);
    return texture;
}

void GUIDrawTest::DrawGUI()
{
    // An opaque black clear makes every background pixel sum to 0, so only drawn pixels can pass
    // FindLit's threshold.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GetGUIManager()->Render();
}

LitArea FindLit(int x0, int y0, int x1, int y1, int threshold)
{
    int w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> buffer(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // glReadPixels counts rows up from the bottom of the 600-row window, so the region's lowest
    // y-down row y1 - 1 becomes GL row 600 - y1; for [200, 400) the read starts at GL row 200.
    glReadPixels(x0, 600 - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    // Rows are read tightly packed and the pack alignment is then set back to GL's default of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The bounds start inverted (left past the right edge, right before the left) so the first lit
    // pixel sets all four; with no lit pixel they stay inverted and count is 0.
    LitArea area = {x1, y1, x0 - 1, y0 - 1, 0, 0};
    for (int row = 0; row < h; row++)
    {
        for (int column = 0; column < w; column++)
        {
            const unsigned char* p = &buffer[(static_cast<size_t>(row) * w + column) * 4];
            // Alpha is ignored; a pure white pixel sums to 765.
            int sum = p[0] + p[1] + p[2];
            if (sum <= threshold) continue;
            // GL rows run from the bottom up.
            int x = x0 + column, y = y1 - 1 - row;
            area.count++;
            if (x < area.left) area.left = x;
            if (x > area.right) area.right = x;
            if (y < area.top) area.top = y;
            if (y > area.bottom) area.bottom = y;
            if (sum > area.brightest) area.brightest = sum;
        }
    }
    return area;
}
