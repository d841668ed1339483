// The GUIManager's ties to the rest of the engine: the global hotkeys, the
// standard objects of start-up and the HUD shown on a map load.
#include "gui/GUIManager.h"

#include "core/ControlManager.h"
#include "core/DebugPrint.h"
#include "core/EngineServices.h"
#include "core/OptionsManager.h"
#include "debuglink/SocketManager.h"
#include "graphics/DisplayManager.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIConsole.h"
#include "gui/GUISDialogueScreen.h"
#include "gui/GUISFlightMeter.h"
#include "gui/GUISLevelSelect.h"
#include "gui/GUITextLine.h"
#include "gui/VirtualConsole.h"
#include "world/Camera.h"
#include "world/MapManager.h"

#include <cstdio>

namespace
{
const char* const kSystemFont = "Root/Fonts/All/All/SystemFont";

bool Pressed(ControlManager* controls, const char* name)
{
    // Without a control manager, no key counts as pressed or held.
    return controls && controls->IsPressed(name);
}

bool Down(ControlManager* controls, const char* name)
{
    return controls && controls->IsDown(name);
}

// The tick rate the speed hotkeys ask for: the "HasteRate" option while
// "SpeedUp" is held, 10 while "SlowDown" is, else 60.
float WantedTickRate(ControlManager* controls)
{
    OptionsManager* options = GetOptionsManager();
    // Without an options manager, the haste rate falls back to OptionsManager::kMissing. SpeedUp
    // wins when both keys are held.
    float haste = options ? options->GetFloat("HasteRate") : static_cast<float>(OptionsManager::kMissing);
    if (Down(controls, "SpeedUp")) return haste;
    if (Down(controls, "SlowDown")) return 10.0f;
    return 60.0f;
}

void MakeConsole(GUIManager* gui)
{
    GUIConsole* window = new GUIConsole();
    // The window joins the list before it is hidden and sized; the 480 by 160 box sits at the
    // screen origin.
    gui->AddObject("Console", window);
    window->Hide();
    window->SetRect(0.0f, 0.0f, 480.0f, 160.0f);
    VirtualConsole* console = window->GetConsole();
    console->Print("Welcome to VeskoConsole v1.0!\n");
    console->NewLine();
    console->Print("For use in hazardous console environments.");
}

GUITextLine* MakeTimerLine(GUIManager* gui, const char* key)
{
    GUITextLine* line = new GUITextLine();
    gui->AddObject(key, line);
    // Every timer line shares the system font, placeholder text and position; callers set the
    // scale, colour and visibility.
    line->SetFont(kSystemFont);
    line->SetText("BOX!");
    line->MoveTo(145.0f, 125.0f);
    return line;
}

void MakeLevelSelect(GUIManager* gui)
{
    GUISLevelSelect* select = new GUISLevelSelect();
    gui->AddObject("LevelSelect", select);
    select->Setup();
    select->Hide();
}

void MakeDialogueScreen(GUIManager* gui)
{
    GUISDialogueScreen* dialogue = new GUISDialogueScreen();
    // Unlike the other makers, this one loads resources and hides the screen before adding it to
    // the list.
    dialogue->LoadResources();
    dialogue->Hide();
    gui->AddObject("DialogueScreen", dialogue);
}

void MakeFlightMeter(GUIManager* gui)
{
    GUISFlightMeter* meter = new GUISFlightMeter();
    gui->AddObject("FlightMeter", meter);
    meter->LoadImages();
    meter->Hide();
    meter->MoveTo(0.0f, 152.0f);
}

void MakeTimer(GUIManager* gui)
{
    GUITextLine* timer = MakeTimerLine(gui, "Timer");
    timer->Show();
    timer->SetScale(0.15f);
    timer->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    timer->Hide();
}

void MakeTimerBoosts(GUIManager* gui)
{
    const char* keys[] = {"TimerBoost0", "TimerBoost1", "TimerBoost2"};
    for (const char* key : keys)
    {
        GUITextLine* boost = MakeTimerLine(gui, key);
        boost->Hide();
        boost->SetScale(0.15f);
        // Each of the three boost lines is green and left hidden.
        Color green = Color().SetRGB(0, 128, 0);
        boost->SetColor(green.r, green.g, green.b, 1.0f);
        boost->SetAlpha(1.0f);
        boost->Hide();
    }
}

typedef void (*StandardObjectMaker)(GUIManager* gui);

// In the order the objects join the list (the first is the head: offered
// events first, drawn last).
const StandardObjectMaker kStandardObjects[] = {
    MakeLevelSelect,
    MakeDialogueScreen,
    MakeFlightMeter,
    MakeConsole,
    MakeTimer,
    MakeTimerBoosts,
};
}

void GUIManager::UpdateHotkeys()
{
    DebugPushPrint(false, "[GUI] Update hotkeys\n");
    // While any animation runs, every hotkey, fullscreen and the console included, is ignored for
    // this tick.
    if (!HasNoAnimations())
    {
        DebugPopPrint("[GUI] Animation is blocking hotkeys\n");
        return;
    }
    ControlManager* controls = GetControlManager();
    DisplayManager* display = GetDisplayManager();

    if (Pressed(controls, "ToggleFullscreen") && display) display->ToggleFullscreen();

    if (Pressed(controls, "GoToLevelSelect")) goToLevelSelect = true;

    // Written only on a change, so a rate changed elsewhere returns to 60.
    float rate = WantedTickRate(controls);
    // For example, while SlowDown is held the rate is 10; on the first tick after release, 60 is
    // wanted, differs from 10 and is written.
    if (rate != GetTickRate()) SetTickRate(rate);

    if (Pressed(controls, "ToggleDoubleBuffering") && display) display->ToggleDoubleBuffering();

    if (Pressed(controls, "CloseGame"))
    {
        if (GetModalCount() > 0)
        {
            // With a modal open, the key closes the top one unless it refuses closing. Only with
            // no modal open, and in the game gear, does it open the pause menu.
            if (!GetTopModal()->GetModalNoClose()) PopModal();
        }
        else if (IsGameGearRunning())
        {
            GUIBaseObject* pause = FindObject("PauseMenu");
            // A missing PauseMenu gives NULL, which IsModal reports as false and PushModal
            // ignores.
            if (!IsModal(pause)) PushModal(pause);
        }
    }

    if (Pressed(controls, "MissionLog"))
    {
        GUIBaseObject* log = FindObject("MissionLog");
        // When the log is already on the stack, the key pops the top modal object.
        if (!IsModal(log)) PushModal(log);
        else PopModal();
    }

    if (Pressed(controls, "ToggleHitboxes"))
    {
        OptionsManager* options = GetOptionsManager();
        // The key flips the stored hitbox option each time it is pressed.
        if (options) options->SetBool("ShowHitboxes", !options->GetBool("ShowHitboxes"));
    }

    if (Pressed(controls, "ConnectToVeskoBeats"))
    {
        if (SocketManager* sockets = GetSocketManager()) sockets->ConnectToVeskoBeats();
    }

    if (Pressed(controls, "DisplayCameraTopLeft"))
    {
        if (Camera* camera = GetActiveCamera())
        {
            Hitbox view = camera->GetViewHitbox();
            fprintf(stderr, "Camera %f %f\n", static_cast<double>(view.left), static_cast<double>(view.top));
        }
    }

    if (Pressed(controls, "Console"))
    {
        GUIBaseObject* console = FindObject("Console");
        // A hidden console is pushed as modal and then shown, which opens its input. A visible one
        // is popped and then hidden, which closes input and gives back any lock it took.
        if (console && !console->IsVisible())
        {
            PushModal(console);
            console->Show();
        }
        else if (console)
        {
            PopModal();
            console->Hide();
        }
    }
    DebugPopPrint("[GUI] Hotkey check finished\n");
}

void GUIManager::CreateStandardScreens()
{
    // Each maker adds its objects at the tail, so they join the list in table order.
    for (StandardObjectMaker make : kStandardObjects) make(this);
}

void GUIManager::ShowFlightMeter()
{
    // The meter is only made visible; its position and other state stay as created.
    if (GUIBaseObject* meter = FindObject("FlightMeter")) meter->SetVisible(true);
}

void ShowLevelHud()
{
    // Does nothing when there is no GUI manager.
    if (GUIManager* gui = GetGUIManager()) gui->ShowFlightMeter();
}
