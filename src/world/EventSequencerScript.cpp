/*
 * Exposes SEQ_PushEvent to Lua, which builds one event from a kind name and queues it on the
 * entity manager's sequencer. The kind string is resolved case-insensitively against kKinds
 * together with the argument count. The matched entry's form picks the branch in CreateEvent,
 * which reads any extra arguments from stack slots 3 and 4. The new event is left as the active
 * object so later script calls can configure it.
 */
#include "world/EventSequencerScript.h"

#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/BeginCredits.h"
#include "world/BeginEnding.h"
#include "world/DialogueAction.h"
#include "world/EntityManager.h"
#include "world/EventSequencer.h"
#include "world/ManualExecute.h"
#include "world/NPCsHappyEvent.h"
#include "world/PlayerControlEvent.h"
#include "world/PlayerControlMod.h"
#include "world/PlayerEmulateAnimation.h"
#include "world/RootEvent.h"
#include "world/WaitTicksEvent.h"

#include <lua.hpp>

namespace
{
// These values are the forms stored in kKinds and switched on in CreateEvent, so the two must stay
// in step.
enum EventKind
{
    kBlocker,
    kTimer,
    kManualExecute,
    kControlLock,
    kControlUnlock,
    kDialogueAction,
    kEmulateControl,
    kEmulateAnimation,
    kBeginCredits,
    kBeginEnding,
    kMakeNPCsHappy,
};

// Each kind with the whole argument count it takes (the event's name and the
// kind included), tried in this order.
const ScriptProperty kKinds[] = {
    {"Blocker", 2, kBlocker},
    {"Timer", 3, kTimer},
    {"ManualExecute", 2, kManualExecute},
    {"ControlLock", 3, kControlLock},
    {"ControlUnlock", 3, kControlUnlock},
    {"DialogueAction", 2, kDialogueAction},
    {"EmulateControl", 4, kEmulateControl},
    {"EmulateAnimation", 4, kEmulateAnimation},
    {"BeginCredits", 2, kBeginCredits},
    {"BeginEnding", 2, kBeginEnding},
    {"MakeNPCsHappy", 2, kMakeNPCsHappy},
};

// Every path returns a new event that the caller then owns. Kinds without extra arguments read
// nothing from the stack. The default branch serves kMakeNPCsHappy, the only listed kind without
// its own case.
RootEvent* CreateEvent(int kind, lua_State* state)
{
    switch (kind)
    {
    case kBlocker:
    {
        RootEvent* event = new RootEvent();
        event->SetBlocker(true);
        return event;
    }
    case kTimer:
    {
        WaitTicksEvent* event = new WaitTicksEvent();
        // For a Timer, slot 3 holds the tick count, as in SEQ_PushEvent(name, "Timer", ticks).
        event->SetCount(IntArgument(state, 3));
        return event;
    }
    case kManualExecute:
        return new ManualExecute();
    case kControlLock:
    {
        PlayerControlMod* event = new PlayerControlMod();
        event->SetAdd(lua_tostring(state, 3));
        return event;
    }
    case kControlUnlock:
    {
        PlayerControlMod* event = new PlayerControlMod();
        event->SetRemove(lua_tostring(state, 3));
        return event;
    }
    case kDialogueAction:
        return new DialogueAction();
    case kEmulateControl:
    {
        PlayerControlEvent* event = new PlayerControlEvent();
        // Slot 3 is the count and slot 4 the control name.
        event->SetCount(IntArgument(state, 3));
        event->SetControl(lua_tostring(state, 4));
        return event;
    }
    case kEmulateAnimation:
    {
        PlayerEmulateAnimation* event = new PlayerEmulateAnimation();
        event->SetCount(IntArgument(state, 3));
        // Slot 3 is the count and slot 4 the animation number.
        event->SetAnimation(IntArgument(state, 4));
        return event;
    }
    case kBeginCredits:
        return new BeginCredits();
    case kBeginEnding:
        return new BeginEnding();
    default:
        return new NPCsHappyEvent();
    }
}

int SEQ_PushEvent(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    if (!library) return ScriptFailArgList("SEQ_PushEvent");
    // Saved first, also when the call then fails.
    library->PushActiveEntity();
    EntityManager* entities = GetEntityManager();
    int count = lua_gettop(state);
    // Without a name the event could never be queued: nothing is made.
    if (count < 2 || !entities || !lua_isstring(state, 1)) return ScriptFailArgList("SEQ_PushEvent");
    const ScriptProperty* kind =
        ResolveScriptProperty("SEQ_PushEvent", kKinds, lua_tostring(state, 2), count, PropertyCase::Insensitive);
    // When no entry resolves, nothing is created or queued, even though the active entity was
    // already pushed.
    if (!kind) return 0;
    RootEvent* event = CreateEvent(kind->form, state);
    // Active for DA_SetType and ME_AddLine until the script pops it.
    library->SetActiveObjectPointer(event);
    // The sequencer takes ownership. The name comes from slot 1, which was checked to be a string
    // or a number.
    entities->GetSequencer()->PushEvent(lua_tostring(state, 1), event);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"SEQ_PushEvent", SEQ_PushEvent},
};
}

// Makes SEQ_PushEvent callable from the given Lua state.
void RegisterSequencerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
