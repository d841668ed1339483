#pragma once

#include <allegro5/allegro.h>

class NamedList;

// One control: a primary and a secondary binding per kind of device (-1
// unbound) and the states that each tick's update sets.
struct ControlRecord
{
    int key[2];
    int mouse[2];
    int joy[2];
    bool pressed;
    bool released;
    bool down;
    int heldTicks;
    bool releaseLatch;
};

// A record with every binding -1, every state clear and heldTicks -1.
ControlRecord* NewControlRecord();
ControlRecord* NewKeyControlRecord(int primaryKey, int secondaryKey);
ControlRecord* NewMouseControlRecord(int primaryButton, int secondaryButton);
ControlRecord* NewJoystickControlRecord(int primaryCode, int secondaryCode);

// Number of Allegro key codes the manager knows (0 to 226).
const int kControlKeyCount = 227;

// Whether a joystick code reads down, given what the joystick offers: its
// button count, stick count, the axis count of each stick and its state.
// Buttons, sticks or axes that it does not offer read up.
bool JoystickCodeDown(int code, int numButtons, int numSticks, const int* axesPerStick,
                      const ALLEGRO_JOYSTICK_STATE* state);

// Turns keyboard, mouse and joystick input into named controls. Every other
// subsystem reads input only by control name.
class ControlManager
{
public:
    ControlManager();
    ~ControlManager();

    ControlManager(const ControlManager&) = delete;
    ControlManager& operator=(const ControlManager&) = delete;

    void AddDefaultControls();
    void AddControl(const char* name, ControlRecord* record);
    ControlRecord* GetControl(const char* name);
    bool IsPressed(const char* name);
    bool IsReleased(const char* name);
    bool IsDown(const char* name);
    bool IsUp(const char* name);
    NamedList* GetControls() const { return controls; }
    NamedList* CloneControls() const;

    void RegisterInput(int key, int mouseButton, int joystickButton);
    // x and y already in logical coordinates (the event handler maps window
    // pixels through the viewport); all three truncated.
    void SetMousePosition(float x, float y, float z);
    void GetMousePosition(int* x, int* y, int* z) const;
    void GetMousePositionF(float* x, float* y, float* z) const;
    bool HadInput() const { return hadInput; }
    unsigned char PopTypedChar();
    void ClearTypedChars();
    // The typed-character queue keeps the newest so many. Only an open
    // text entry reads it, and none may be open for a whole game: every
    // key press would otherwise stay in memory for good.
    static const int kTypedCharLimit = 256;

    // The states handed over by the event handler, valid until Update.
    void SetKeyboardState(const ALLEGRO_KEYBOARD_STATE* state) { keyboardState = state; }
    void SetMouseState(const ALLEGRO_MOUSE_STATE* state) { mouseState = state; }
    void ForgetInputStates();

    void Update();
    void ResetInputFlags();

    void Rebind(const char* control, const char* primary, const char* secondary);
    void BeginProfile(const char* name);
    void EndProfile();
    void SetActiveProfile(const char* name);
    bool IsRecording() const { return recording; }
    NamedList* GetProfiles() const { return profiles; }

    void GetLastInputs(int* key, int* mouseButton, int* joystickButton) const;
    void ResetControlStates();
    const char* GetBindingName(const char* control, bool secondary);
    void SetBindingCodes(const char* control, bool secondary, int key, int mouseButton, int joystickCode);

    // The key code a binding name stands for, -1 when none: the Allegro key
    // constant's name without its prefix ("SPACE", "PAD_0", "LEFT"), any
    // case, with ' ' and '_' alike, so that the same text binds the same key
    // whichever keyboard driver names the keys.
    static int KeyCodeFromName(const char* name);
    // Parses one binding text into slot 0 or 1 of a record.
    void ParseBinding(ControlRecord* record, int slot, const char* text);

private:
    bool EvaluateJoystick(int code) const;

    bool recording;
    NamedList* recordingProfile;
    NamedList* profiles;
    bool hadInput;
    int lastKey, lastMouseButton, lastJoystickButton;
    NamedList* controls;
    ControlRecord* dummyControl;
    int mouseX, mouseY, mouseZ;
    char* keyNames[kControlKeyCount];
    int mouseButtonCount;
    char** mouseButtonNames;
    int joystickButtonCount;
    char** joystickButtonNames;
    NamedList* typedChars;
    unsigned char charMap[kControlKeyCount][2];
    const ALLEGRO_KEYBOARD_STATE* keyboardState;
    const ALLEGRO_MOUSE_STATE* mouseState;
};

ControlManager* GetControlManager();
