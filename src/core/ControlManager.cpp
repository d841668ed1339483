/*
 * Maps named game controls to up to two bindings each across keyboard, mouse and joystick, and
 * turns raw device state into per-tick pressed, released, down and held counts. Update walks every
 * control, reads the keyboard and mouse states held by the manager, polls joysticks directly, then
 * drops the keyboard and mouse states so each tick needs fresh ones. Bindings come from codes or
 * from text such as KEY_, JOYBTN and JOYSTK names; Rebind either applies them or, while a profile
 * is being recorded, stores them in groups of three for SetActiveProfile to replay. RegisterInput
 * also keeps the last raw inputs and a bounded queue of typed characters.
 */
#include "core/ControlManager.h"

#include "core/DebugPrint.h"
#include "core/ListDeleters.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
// Allegro's key constants by code, without their prefix; codes without a
// constant of their own are NULL.
const char* const kKeyConstantNames[kControlKeyCount] = {
    nullptr, "A", "B", "C", "D", "E",
    "F", "G", "H", "I", "J", "K",
    "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "0", "1", "2",
    "3", "4", "5", "6", "7", "8",
    "9", "PAD_0", "PAD_1", "PAD_2", "PAD_3", "PAD_4",
    "PAD_5", "PAD_6", "PAD_7", "PAD_8", "PAD_9", "F1",
    "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12", "ESCAPE",
    "TILDE", "MINUS", "EQUALS", "BACKSPACE", "TAB", "OPENBRACE",
    "CLOSEBRACE", "ENTER", "SEMICOLON", "QUOTE", "BACKSLASH", "BACKSLASH2",
    "COMMA", "FULLSTOP", "SLASH", "SPACE", "INSERT", "DELETE",
    "HOME", "END", "PGUP", "PGDN", "LEFT", "RIGHT",
    "UP", "DOWN", "PAD_SLASH", "PAD_ASTERISK", "PAD_MINUS", "PAD_PLUS",
    "PAD_DELETE", "PAD_ENTER", "PRINTSCREEN", "PAUSE", "ABNT_C1", "YEN",
    "KANA", "CONVERT", "NOCONVERT", "AT", "CIRCUMFLEX", "COLON2",
    "KANJI", "PAD_EQUALS", "BACKQUOTE", "SEMICOLON2", "COMMAND", "BACK",
    "VOLUME_UP", "VOLUME_DOWN", "SEARCH", "DPAD_CENTER", "BUTTON_X", "BUTTON_Y",
    "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT", "SELECT", "START",
    "BUTTON_L1", "BUTTON_R1", "BUTTON_L2", "BUTTON_R2", "BUTTON_A", "BUTTON_B",
    "THUMBL", "THUMBR", nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, "LSHIFT",
    "RSHIFT", "LCTRL", "RCTRL", "ALT", "ALTGR", "LWIN",
    "RWIN", "MENU", "SCROLLLOCK", "NUMLOCK", "CAPSLOCK",};

// Key names compare without regard to case and with spaces equal to underscores, so "pad 0"
// matches "PAD_0".
char KeyNameChar(char c)
{
    if (c == ' ') return '_';
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c;
}

bool SameKeyName(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
    {
        if (KeyNameChar(*a) != KeyNameChar(*b)) return false;
    }
    // Both strings must end together; a name that is a prefix of the other does not match.
    return *a == *b;
}

bool AllDigits(const char* text, int n)
{
    for (int i = 0; i < n; i++)
    {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

void FillCharMap(unsigned char map[kControlKeyCount][2])
{
    // Keys not set below map to 0, which RegisterInput treats as typing nothing.
    memset(map, 0, sizeof(unsigned char) * kControlKeyCount * 2);
    for (int i = 0; i < 26; i++)
    {
        map[ALLEGRO_KEY_A + i][0] = static_cast<unsigned char>('a' + i);
        map[ALLEGRO_KEY_A + i][1] = static_cast<unsigned char>('A' + i);
    }
    const char* shiftedDigits = ")!@#$%^&*(";
    // The shifted symbols follow the digit keys in order, starting from 0.
    for (int i = 0; i < 10; i++)
    {
        map[ALLEGRO_KEY_0 + i][0] = static_cast<unsigned char>('0' + i);
        map[ALLEGRO_KEY_0 + i][1] = static_cast<unsigned char>(shiftedDigits[i]);
    }
    struct Pair
    {
        int key;
        unsigned char plain, shifted;
    } pairs[] = {
        {ALLEGRO_KEY_ESCAPE, 253, 253},    {ALLEGRO_KEY_TILDE, '`', '~'},       {ALLEGRO_KEY_MINUS, '-', '_'},
        {ALLEGRO_KEY_EQUALS, '=', '+'},    {ALLEGRO_KEY_BACKSPACE, 255, 255},   {ALLEGRO_KEY_OPENBRACE, '[', '{'},
        {ALLEGRO_KEY_CLOSEBRACE, ']', '}'}, {ALLEGRO_KEY_ENTER, 254, 254},      {ALLEGRO_KEY_SEMICOLON, ';', ':'},
        {ALLEGRO_KEY_QUOTE, '\'', '"'},    {ALLEGRO_KEY_BACKSLASH, '\\', '|'}, {ALLEGRO_KEY_COMMA, ',', '<'},
        {ALLEGRO_KEY_FULLSTOP, '.', '>'},  {ALLEGRO_KEY_SLASH, '/', '?'},      {ALLEGRO_KEY_SPACE, ' ', ' '},
    };
    // Escape, backspace and enter get the same value whether shifted or not.
    for (const Pair& p : pairs)
    {
        map[p.key][0] = p.plain;
        map[p.key][1] = p.shifted;
    }
}

void ClearStates(ControlRecord* record)
{
    record->pressed = false;
    record->released = false;
    record->down = false;
    record->releaseLatch = false;
    // -1 marks a control that is not being held; Update sets it to 0 on the press tick.
    record->heldTicks = -1;
}
}

ControlRecord* NewControlRecord()
{
    ControlRecord* r = static_cast<ControlRecord*>(malloc(sizeof(ControlRecord)));
    // -1 in a slot means the slot has no binding of that kind.
    for (int i = 0; i < 2; i++) r->key[i] = r->mouse[i] = r->joy[i] = -1;
    ClearStates(r);
    return r;
}

ControlRecord* NewKeyControlRecord(int primaryKey, int secondaryKey)
{
    ControlRecord* r = NewControlRecord();
    r->key[0] = primaryKey;
    r->key[1] = secondaryKey;
    return r;
}

ControlRecord* NewMouseControlRecord(int primaryButton, int secondaryButton)
{
    ControlRecord* r = NewControlRecord();
    r->mouse[0] = primaryButton;
    r->mouse[1] = secondaryButton;
    return r;
}

ControlRecord* NewJoystickControlRecord(int primaryCode, int secondaryCode)
{
    ControlRecord* r = NewControlRecord();
    r->joy[0] = primaryCode;
    r->joy[1] = secondaryCode;
    return r;
}

// A code packs joystick * 200 plus a value below 200: under 100 is a button number, from 100 on it
// is 100 + 10 * stick + 2 * axis, plus 1 for the positive direction. Example: 325 is joystick 1,
// 125 - 100 = 25, stick 2, axis 2, positive, so it is down when that axis reads above 0.3.
bool JoystickCodeDown(int code, int numButtons, int numSticks, const int* axesPerStick,
                      const ALLEGRO_JOYSTICK_STATE* state)
{
    if (code < 0 || !state) return false;
    int r = code % 200;
    if (r < 100)
    {
        if (r >= numButtons || r >= _AL_MAX_JOYSTICK_BUTTONS) return false;
        return state->button[r] != 0;
    }
    int d = r - 100;
    int stick = d / 10;
    int axis = (d % 10) / 2;
    if (stick >= numSticks || stick >= _AL_MAX_JOYSTICK_STICKS) return false;
    if (!axesPerStick || axis >= axesPerStick[stick] || axis >= _AL_MAX_JOYSTICK_AXES) return false;
    float value = state->stick[stick].axis[axis];
    // Values within 0.3 of centre count as up in both directions.
    return d % 2 == 1 ? value > 0.3f : value < -0.3f;
}

ControlManager::ControlManager()
    : recording(false), recordingProfile(nullptr), profiles(new NamedList(true)), hadInput(false), lastKey(0),
      lastMouseButton(0), lastJoystickButton(0), controls(new NamedList(true)), dummyControl(NewControlRecord()),
      mouseX(0), mouseY(0), mouseZ(0), mouseButtonCount(0), mouseButtonNames(nullptr), joystickButtonCount(0),
      joystickButtonNames(nullptr), typedChars(new NamedList(true)), keyboardState(nullptr), mouseState(nullptr)
{
    // Allegro's own names where its keyboard driver gives them (they differ
    // between drivers), else the key constants' names.
    bool keyboard = al_is_system_installed() && al_is_keyboard_installed();
    for (int i = 0; i < kControlKeyCount; i++)
    {
        // Codes with neither a driver name nor a constant get an empty string, so every keyNames
        // entry can be returned and freed.
        const char* name = keyboard ? al_keycode_to_name(i) : kKeyConstantNames[i];
        keyNames[i] = CopyString(name ? name : "");
    }
    if (al_is_system_installed() && al_is_mouse_installed())
    {
        mouseButtonCount = static_cast<int>(al_get_mouse_num_buttons());
        // At least one entry is allocated even when the count is zero or negative.
        mouseButtonNames = static_cast<char**>(calloc(mouseButtonCount > 0 ? mouseButtonCount : 1, sizeof(char*)));
        for (int i = 0; i < mouseButtonCount; i++)
        {
            char name[32];
            snprintf(name, sizeof name, "Mouse %i", i);
            mouseButtonNames[i] = CopyString(name);
        }
    }
    if (al_is_system_installed() && al_is_joystick_installed() && al_get_num_joysticks() > 0)
    {
        ALLEGRO_JOYSTICK* joystick = al_get_joystick(0);
        if (joystick)
        {
            // Button names come from the first joystick only.
            joystickButtonCount = al_get_joystick_num_buttons(joystick);
            joystickButtonNames =
                static_cast<char**>(calloc(joystickButtonCount > 0 ? joystickButtonCount : 1, sizeof(char*)));
            for (int i = 0; i < joystickButtonCount; i++)
                joystickButtonNames[i] = CopyString(al_get_joystick_button_name(joystick, i));
        }
    }
    FillCharMap(charMap);
}

ControlManager::~ControlManager()
{
    delete profiles;
    delete controls;
    delete typedChars;
    free(dummyControl);
    for (int i = 0; i < kControlKeyCount; i++) free(keyNames[i]);
    for (int i = 0; i < mouseButtonCount; i++) free(mouseButtonNames[i]);
    free(mouseButtonNames);
    for (int i = 0; i < joystickButtonCount; i++) free(joystickButtonNames[i]);
    free(joystickButtonNames);
}

void ControlManager::AddDefaultControls()
{
    struct Default
    {
        const char* name;
        int key;
    } defaults[] = {
        {"Up", ALLEGRO_KEY_UP},
        {"Down", ALLEGRO_KEY_DOWN},
        {"Left", ALLEGRO_KEY_LEFT},
        {"Right", ALLEGRO_KEY_RIGHT},
        {"Jump", ALLEGRO_KEY_Z},
        {"Accept", ALLEGRO_KEY_Z},
        {"Shoot", ALLEGRO_KEY_X},
        {"Dash", ALLEGRO_KEY_C},
        {"Pause", ALLEGRO_KEY_ENTER},
        {"ShoulderL", ALLEGRO_KEY_Q},
        {"ShoulderR", ALLEGRO_KEY_E},
        {"CloseGame", ALLEGRO_KEY_ESCAPE},
        {"ToggleDoubleBuffering", ALLEGRO_KEY_F9},
        {"ToggleFullscreen", ALLEGRO_KEY_F11},
    };
    // Jump and Accept share the Z key, so both controls go down together.
    for (const Default& d : defaults) AddControl(d.name, NewKeyControlRecord(d.key, -1));
}

void ControlManager::AddControl(const char* name, ControlRecord* record)
{
    if (!name || !record) return;
    // The list frees the record with FreeDeleter, so records passed in must come from malloc, as
    // the New*ControlRecord helpers do.
    controls->PushBack(name, record, FreeDeleter);
}

ControlRecord* ControlManager::GetControl(const char* name)
{
    ControlRecord* record = static_cast<ControlRecord*>(controls->Find(name));
    if (record) return record;
    // Names that are no control read idle, whatever a caller did to the dummy.
    for (int i = 0; i < 2; i++) dummyControl->key[i] = dummyControl->mouse[i] = dummyControl->joy[i] = -1;
    dummyControl->pressed = dummyControl->released = dummyControl->down = dummyControl->releaseLatch = false;
    // Unlike ClearStates, the dummy's held count reads 0 rather than -1.
    dummyControl->heldTicks = 0;
    return dummyControl;
}

bool ControlManager::IsPressed(const char* name)
{
    return GetControl(name)->pressed;
}

bool ControlManager::IsReleased(const char* name)
{
    return GetControl(name)->released;
}

bool ControlManager::IsDown(const char* name)
{
    return GetControl(name)->down;
}

bool ControlManager::IsUp(const char* name)
{
    return !GetControl(name)->down;
}

// Records are copied by value into fresh malloc blocks, so the clone keeps working after this
// manager changes or is destroyed.
NamedList* ControlManager::CloneControls() const
{
    NamedList* copy = new NamedList(true);
    for (int i = 0; i < controls->GetCount(); i++)
    {
        ControlRecord* record = static_cast<ControlRecord*>(malloc(sizeof(ControlRecord)));
        *record = *static_cast<ControlRecord*>(controls->GetAt(i));
        copy->PushBack(controls->GetNameAt(i), record, FreeDeleter);
    }
    return copy;
}

void ControlManager::RegisterInput(int key, int mouseButton, int joystickButton)
{
    lastKey = key;
    lastMouseButton = mouseButton;
    lastJoystickButton = joystickButton;
    hadInput = true;
    // The last inputs are recorded even for keys outside the table; only the typed-character queue
    // needs a valid key.
    if (key < 1 || key >= kControlKeyCount) return;
    // Without a keyboard state, shift counts as up and the unshifted character is used.
    bool shift = keyboardState &&
                 (al_key_down(keyboardState, ALLEGRO_KEY_LSHIFT) || al_key_down(keyboardState, ALLEGRO_KEY_RSHIFT));
    unsigned char c = charMap[key][shift ? 1 : 0];
    if (!c) return;
    // When the queue is full the oldest character is dropped, so the newest kTypedCharLimit are
    // kept.
    if (typedChars->GetCount() >= kTypedCharLimit) typedChars->PopFront();
    AppendByteValue(typedChars, "X", c);
}

void ControlManager::SetMousePosition(float x, float y, float z)
{
    mouseX = static_cast<int>(x);
    mouseY = static_cast<int>(y);
    mouseZ = static_cast<int>(z);
}

void ControlManager::GetMousePosition(int* x, int* y, int* z) const
{
    if (x) *x = mouseX;
    if (y) *y = mouseY;
    if (z) *z = mouseZ;
}

void ControlManager::GetMousePositionF(float* x, float* y, float* z) const
{
    if (x) *x = static_cast<float>(mouseX);
    if (y) *y = static_cast<float>(mouseY);
    if (z) *z = static_cast<float>(mouseZ);
}

unsigned char ControlManager::PopTypedChar()
{
    unsigned char* c = static_cast<unsigned char*>(typedChars->GetFirst());
    // Returns 0 on an empty queue, the same value the character map uses for keys that type
    // nothing.
    if (!c) return 0;
    unsigned char value = *c;
    typedChars->PopFront();
    return value;
}

void ControlManager::ClearTypedChars()
{
    typedChars->Clear();
}

void ControlManager::ForgetInputStates()
{
    keyboardState = nullptr;
    mouseState = nullptr;
}

bool ControlManager::EvaluateJoystick(int code) const
{
    if (code < 0 || !al_is_system_installed() || !al_is_joystick_installed()) return false;
    // Example: code 213 asks joystick 1, and codes from a joystick number the system does not have
    // read as up.
    int number = code / 200;
    if (number >= al_get_num_joysticks()) return false;
    ALLEGRO_JOYSTICK* joystick = al_get_joystick(number);
    if (!joystick) return false;
    ALLEGRO_JOYSTICK_STATE state;
    al_get_joystick_state(joystick, &state);
    int sticks = al_get_joystick_num_sticks(joystick);
    int axes[_AL_MAX_JOYSTICK_STICKS] = {0};
    for (int s = 0; s < sticks && s < _AL_MAX_JOYSTICK_STICKS; s++) axes[s] = al_get_joystick_num_axes(joystick, s);
    return JoystickCodeDown(code, al_get_joystick_num_buttons(joystick), sticks, axes, &state);
}

void ControlManager::Update()
{
    DebugPushPrintOption("Debug_ControlManager", "[ControlManager Begin Update]\n");
    DebugPrint("Begin iteration of %i controls\n", controls->GetCount());
    for (int i = 0; i < controls->GetCount(); i++)
    {
        ControlRecord* c = static_cast<ControlRecord*>(controls->GetAt(i));
        c->pressed = false;
        c->released = false;
        bool evaluated = false;
        bool down = false;
        // Any one bound slot being down makes the control down; slots with -1 are skipped.
        for (int slot = 0; slot < 2; slot++)
        {
            if (keyboardState && c->key[slot] != -1)
            {
                evaluated = true;
                // Key 0 and codes past ALLEGRO_KEY_MAX count as evaluated but never down.
                if (c->key[slot] > 0 && c->key[slot] < ALLEGRO_KEY_MAX && al_key_down(keyboardState, c->key[slot]))
                    down = true;
            }
            if (mouseState && c->mouse[slot] != -1)
            {
                evaluated = true;
                // Mouse buttons are numbered from 1 to 32 here.
                if (c->mouse[slot] > 0 && c->mouse[slot] <= 32 && al_mouse_button_down(mouseState, c->mouse[slot]))
                    down = true;
            }
            if (c->joy[slot] != -1)
            {
                evaluated = true;
                if (EvaluateJoystick(c->joy[slot])) down = true;
            }
        }
        // A control whose slots were all skipped, such as a key-only control on a tick without a
        // keyboard state, keeps its previous down state and held count.
        if (evaluated)
        {
            if (down)
            {
                c->releaseLatch = false;
                // pressed is true only on the first tick down, and released only on the first tick
                // up, since both are cleared at the top of each pass.
                if (!c->down)
                {
                    c->pressed = true;
                    c->heldTicks = 0;
                }
                else
                {
                    c->heldTicks++;
                }
            }
            else if (c->down)
            {
                c->released = true;
                c->heldTicks = -1;
                c->releaseLatch = true;
            }
            c->down = down;
        }
        DebugPrint("State of %s is %i\n", controls->GetNameAt(i), c->down ? 1 : 0);
    }
    // The states are dropped after every pass, so the keyboard and mouse states must be supplied
    // again before the next Update or those slots are skipped.
    ForgetInputStates();
    DebugPopPrint("[ControlManager Complete Update]\n");
}

void ControlManager::ResetInputFlags()
{
    hadInput = false;
    // -1 rather than 0 marks that no input arrived since the reset.
    lastKey = lastMouseButton = lastJoystickButton = -1;
}

int ControlManager::KeyCodeFromName(const char* name)
{
    if (!name) return -1;
    for (int i = 0; i < kControlKeyCount; i++)
    {
        // Only constant names are searched, not driver names, so binding texts stay the same
        // across keyboard drivers.
        if (kKeyConstantNames[i] && SameKeyName(kKeyConstantNames[i], name)) return i;
    }
    return -1;
}

void ControlManager::ParseBinding(ControlRecord* record, int slot, const char* text)
{
    // Every slot kind is cleared first, so a text that fails to parse leaves the slot unbound.
    record->key[slot] = record->mouse[slot] = record->joy[slot] = -1;
    if (!text || strcmp(text, "NULL") == 0) return;
    size_t length = strlen(text);
    if (strncmp(text, "KEY_", 4) == 0)
    {
        char* name = CopyString(text + 4);
        char* arrow = strstr(name, "_ARROW");
        // "KEY_UP_ARROW" gives "UP_ARROW", longer than 6, and is cut to "UP"; a name that is only
        // "_ARROW" is left as it is.
        if (strlen(name) > 6 && arrow) *arrow = '\0';
        record->key[slot] = KeyCodeFromName(name);
        free(name);
        return;
    }
    // A text starting with MOS leaves the slot unbound.
    if (strncmp(text, "MOS", 3) == 0) return;
    if (strncmp(text, "JOYBTN", 6) == 0 && length >= 7)
    {
        // Seven characters mean one digit ("JOYBTN5" is button 5); longer texts read two digits
        // ("JOYBTN12" is 12), and characters past the eighth are ignored. Button codes here always
        // refer to joystick 0.
        int digits = length == 7 ? 1 : 2;
        if (AllDigits(text + 6, digits))
        {
            record->joy[slot] = digits == 1 ? text[6] - '0' : (text[6] - '0') * 10 + (text[7] - '0');
            return;
        }
    }
    else if (strncmp(text, "JOYSTK", 6) == 0 && length >= 12)
    {
        // Two bits of the code hold the axis, so axes 0 to 4 only.
        if (AllDigits(text + 7, 1) && AllDigits(text + 9, 1) && text[9] < '5')
        {
            // The stick digit sits at index 7, the axis at 9 and the direction letter at 11.
            // Example: "JOYSTK1_2_P" gives 100 + 10 + 4 + 1 = 115.
            int code = 100 + 10 * (text[7] - '0') + 2 * (text[9] - '0');
            if (text[11] == 'P') code += 1;
            else if (text[11] != 'N') DebugForcePrint("Warning, type %s should be P or N, assuming N for now.\n", text);
            record->joy[slot] = code;
            DebugForcePrint("Successfully bound %s to %i\n", text, code);
            return;
        }
    }
    // JOY texts that failed the JOYBTN or JOYSTK checks end up here with a warning.
    if (strncmp(text, "JOY", 3) == 0)
    {
        DebugForcePrint("Warning, type %s is not a valid Joystick type.\n", text);
        return;
    }
    DebugForcePrint("Warning, could not resolve control type %s\n", text);
}

void ControlManager::Rebind(const char* control, const char* primary, const char* secondary)
{
    if (!control) return;
    if (recording && recordingProfile)
    {
        // A missing text is kept as "NULL" (which binds nothing), so that
        // the replay still reads the profile in groups of three.
        const char* texts[3] = {control, primary ? primary : "NULL", secondary ? secondary : "NULL"};
        for (const char* t : texts) recordingProfile->PushBack("X", CopyString(t), FreeDeleter);
        return;
    }
    ControlRecord* record = static_cast<ControlRecord*>(controls->Find(control));
    if (!record) return;
    ParseBinding(record, 0, primary);
    ParseBinding(record, 1, secondary);
    // States are cleared so a control that was held under its old binding does not report a
    // release or keep counting.
    ClearStates(record);
}

void ControlManager::BeginProfile(const char* name)
{
    // Starting a profile ends any recording in progress; a null name just ends it.
    EndProfile();
    if (!name) return;
    recordingProfile = new NamedList(true);
    // The profiles list owns the new list and deletes it with DeleteNamedList, so recordingProfile
    // stays only a borrowed pointer.
    profiles->PushBack(name, recordingProfile, DeleteNamedList);
    recording = true;
}

void ControlManager::EndProfile()
{
    recording = false;
    // The profile stays stored; only recording of new bindings stops.
    recordingProfile = nullptr;
}

void ControlManager::SetActiveProfile(const char* name)
{
    NamedList* profile = static_cast<NamedList*>(profiles->Find(name));
    if (!profile) return;
    // Only the texts there at the start are replayed: replaying the profile
    // being recorded adds to it, and must still end.
    int count = profile->GetCount();
    // A trailing group of fewer than three texts is ignored. While a recording is active, each
    // replayed Rebind is stored in the recording profile instead of being applied.
    for (int i = 0; i + 2 < count; i += 3)
    {
        char* texts[3];
        // Each group is copied before Rebind runs, so Rebind works on strings of its own even
        // while it adds to a profile list.
        for (int j = 0; j < 3; j++) texts[j] = CopyString(static_cast<const char*>(profile->GetAt(i + j)));
        Rebind(texts[0], texts[1], texts[2]);
        for (char* t : texts) free(t);
    }
}

void ControlManager::GetLastInputs(int* key, int* mouseButton, int* joystickButton) const
{
    if (key) *key = lastKey;
    if (mouseButton) *mouseButton = lastMouseButton;
    if (joystickButton) *joystickButton = lastJoystickButton;
}

void ControlManager::ResetControlStates()
{
    for (int i = 0; i < controls->GetCount(); i++)
    {
        ControlRecord* c = static_cast<ControlRecord*>(controls->GetAt(i));
        // heldTicks and releaseLatch are left as they are.
        c->pressed = c->released = c->down = false;
    }
}

const char* ControlManager::GetBindingName(const char* control, bool secondary)
{
    ControlRecord* record = static_cast<ControlRecord*>(controls->Find(control));
    if (!record) return nullptr;
    int slot = secondary ? 1 : 0;
    // The key slot is checked first, then the mouse, then the joystick, so a slot with several
    // kinds bound shows only the first one found.
    if (record->key[slot] >= 0 && record->key[slot] < kControlKeyCount) return keyNames[record->key[slot]];
    if (record->mouse[slot] >= 0 && record->mouse[slot] < mouseButtonCount) return mouseButtonNames[record->mouse[slot]];
    int joy = record->joy[slot];
    // Only joystick 0 button codes have names; axis codes and codes from other joysticks return
    // null unless they are below the button count.
    if (joy >= 0 && joy < 200 && joy < joystickButtonCount) return joystickButtonNames[joy];
    return nullptr;
}

void ControlManager::SetBindingCodes(const char* control, bool secondary, int key, int mouseButton, int joystickCode)
{
    ControlRecord* record = static_cast<ControlRecord*>(controls->Find(control));
    if (!record) return;
    int slot = secondary ? 1 : 0;
    // Kinds not wanted must be passed as -1, since all three are written.
    record->key[slot] = key;
    record->mouse[slot] = mouseButton;
    record->joy[slot] = joystickCode;
    ClearStates(record);
}
