// Every script-function family built so far, called wrongly: the exact
// messages on the error stream, the neutral results, and which messages the
// silence flag mutes (the shared ones) and which it does not (own texts).
#include "actors/DamageZone.h"
#include "actors/PlayerTarrow.h"
#include "actors/MovingPlatform.h"
#include "actors/Platform.h"
#include "actors/ZoneTrigger.h"
#include "core/ControlManager.h"
#include "core/OptionsManager.h"
#include "core/RootObject.h"
#include "engine/EngineRecord.h"
#include "engine/Startup.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataList.h"
#include "scripting/DataListScript.h"
#include "scripting/LuaManager.h"
#include "scripting/ScriptHelpers.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/TransitionManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One row of the tables below: a chunk that sets r, the exact error text, r as text, and whether
// the text is shared. Check compares whole texts, so a missing newline or an extra space fails the
// row.
struct Case
{
    const char* code;      // sets the global r
    const char* message;   // exact text on the error stream
    const char* result;    // r as text ("<nil>" for no result)
    bool shared;           // a shared message, muted by the silence flag
};

// An engine object that adds nothing to RootObject, so it is no data list and belongs to no script
// family; the tests make it active as a wrong target.
class PlainObject : public RootObject
{
};

class ScriptFamiliesTest : public ScriptTest
{
protected:
    // Creates the control, camera, entity, map and transition managers in the engine record before
    // registering every binding and the DataList_ functions, so the calls here fail on their
    // arguments. EarlyScriptTest below creates none of these and sees other texts for the same
    // functions.
    void SetUp() override
    {
        ScriptTest::SetUp();
        EngineRecord* e = GetEngineRecord();
        e->controlManager = new ControlManager();
        // The default controls provide the Jump control that the CM_Rebind rows name.
        e->controlManager->AddDefaultControls();
        e->cameraManager = new CameraManager();
        e->entityManager = new EntityManager();
        e->mapManager = new MapManager();
        e->transitionManager = new TransitionManager();
        RegisterScriptBindings(L());
        RegisterDataListScriptFunctions(L());
    }
    void TearDown() override
    {
        // Cleared so no later test starts with muted output.
        ScriptSilenceFlag = false;
        ScriptTest::TearDown();
    }

    // Runs a row loud, then silenced. r is reset to nil first, so a row that never assigns r reads
    // <nil>. The flag is set only around the row's own Run, so neither the reset nor the reads are
    // muted. Loud, the text must equal message; silenced, a shared message must vanish while an
    // own text stays. Both runs must complete with the same r, so the flag changes output only.
    void Check(const Case& c)
    {
        for (bool silent : {false, true})
        {
            ASSERT_TRUE(Run("r = nil"));
            ScriptSilenceFlag = silent;
            StderrCapture err;
            bool ran = Run(c.code);
            ScriptSilenceFlag = false;
            std::string text = err.Text();
            EXPECT_TRUE(ran) << c.code;
            std::string expected = silent && c.shared ? "" : c.message;
            EXPECT_EQ(text, expected) << c.code << (silent ? " (silenced)" : "");
            EXPECT_EQ(Text("r"), c.result) << c.code;
        }
    }
};
}

// Every family is called with an argument count it does not accept. In every row of this file, a
// message of the form Name: Failed with one space after the colon is shared and muted. Texts with
// two spaces, and the Error and Warning texts, are the family's own and print in both runs.
TEST_F(ScriptFamiliesTest, WrongArgumentLists)
{
    // Functions that return values still push a neutral one on failure, such as 0, NULL, false or
    // -700; the entity distance pushes 10000 and says so on a second line. DataList_Define fails
    // under the SetData name, and the lower-case dimensions is not resolved. Rows for functions
    // that push an active entity end with DL_PopActiveEntity, keeping the library's stack level
    // between rows. The Debug_ rows, EM_GetLastID(1, 2, 3) and TM_ExecTransition print nothing.
    const Case cases[] = {
        {"r = LM_GetRandomNumber(1)", "LM_GetRandomNumber: Failed, invalid argument list\n", "0", true},
        {"r = LM_GetScriptArgument()", "LM_GetScriptArgument: Failed, invalid argument list\n", "NULL", true},
        {"r = LM_GetScriptArgument(0, 1, 2)", "LM_GetScriptArgument: Failed, invalid argument list\n", "NULL", true},
        {"r = LM_BootTarballMode()", "LM_BootTarballMode: Failed, invalid argument list\n", "<nil>", true},
        {"r = LM_ExecuteScript()", "LM_ExecuteScript: Failed, invalid argument list\n", "<nil>", true},
        {"r = LM_NewMacro('m')", "LM_NewMacro: Failed, invalid argument list\n", "<nil>", true},
        {"r = LM_AppendMacro('m')", "LM_AppendMacro: Failed, invalid argument list\n", "<nil>", true},
        {"r = LM_Call()", "LM_Call: Failed, invalid argument list\n", "<nil>", true},

        {"r = DL_AddPath()", "DL_AddPath:  Failed, invalid argument list\n", "<nil>", false},
        {"r = DL_SetActiveObject('a', 'b')", "DL_SetActiveObject:  Failed, invalid argument list\n", "<nil>", false},
        {"r = DL_Purge('ALL')", "DL_Purge:  Failed, invalid argument list\n", "<nil>", false},
        {"r = DL_PushIndexedObject()", "DL_PushIndexedObject:  Failed, invalid argument list\n", "<nil>", false},
        {"r = VM_Exists()", "VM_Exists:  Failed, invalid argument list\n", "false", false},
        {"r = VM_SetVar('Root/V/A/B/C', 'N')", "VM_SetVar:  Failed, invalid argument list\n", "<nil>", false},
        {"r = VM_RemVar()", "VM_RemVar:  Failed, invalid argument list\n", "<nil>", false},
        {"r = VM_GetVar('Root/V/A/B/C')", "VM_GetVar:  Failed, invalid argument list\n", "0", false},
        {"r = VM_SetSaveFlag('Root/V/A/B/C')", "VM_SetSaveFlag:  Failed, invalid argument list\n", "<nil>", false},

        {"r = DataList_Define('a', 'N')", "DataList_SetData:  Failed, invalid argument list\n", "<nil>", false},
        {"r = DataList_SetData('a', 'N')", "DataList_SetData:  Failed, invalid argument list\n", "<nil>", false},
        {"r = DataList_GetData('a')", "DataList_GetData:  Failed, invalid argument list\n", "0", false},

        {"r = Profile_Begin()", "Profile_Begin: Failed, invalid argument list\n", "<nil>", true},
        {"r = Profile_SetActive('a', 'b')", "Profile_SetActive: Failed, invalid argument list\n", "<nil>", true},
        {"r = CM_Rebind('Jump', 'KEY_Z')", "CM_Rebind: Failed, invalid argument list\n", "<nil>", true},

        {"r = Debug_PushPrint(true, 'a', 'b')", "", "<nil>", false},
        {"r = Debug_PushPrintS('TRUE')", "", "<nil>", false},
        {"r = Debug_PopPrint()", "", "<nil>", false},
        {"r = Debug_Print()", "", "<nil>", false},
        {"r = Debug_ForcePrint('a', 'b')", "", "<nil>", false},

        {"r = OM_DefineOption('a', 'B')", "OM_DefineOption: Failed, invalid argument list\n", "<nil>", true},
        {"r = OM_GetOption()", "OM_GetOption:  Failed, invalid argument list\n", "-700", false},
        {"r = OM_SetOption('WinSizeX')", "OM_SetOption:  Failed, invalid argument list\n", "<nil>", false},

        // select('#', ...) counts the results: some failures return one nil.
        {"r = select('#', RE_SetEnabledState(true, false))", "RE_SetEnabledState:  Failed, invalid argument list\n",
         "0", false},
        {"r = select('#', RE_SetDestruct())", "RE_SetDestruct: Failed, invalid argument list\n", "0", true},
        {"r = select('#', RE_IsSideBlocked())", "RE_IsSideBlocked: Failed, invalid argument list\n", "1", true},
        {"r = select('#', RE_IsCollidingWith('a', 'b'))", "RE_IsCollidingWith: Failed, invalid argument list\n", "1",
         true},
        {"r = select('#', RE_ApplyPush(1, 2))", "RE_ApplyPush: Failed, invalid argument list\n", "1", true},
        {"r = select('#', RE_SetDepth())", "RE_SetDepth: Failed, invalid argument list\n", "1", true},

        {"r = Camera_SetProperty()", "Camera_SetProperty:  Failed, invalid argument list\n", "<nil>", false},
        {"r = Camera_SetProperty('Boundaries', 0, 0, 100)",
         "Camera_SetProperty:  Failed to resolve Boundaries with 4 args\n", "<nil>", false},
        {"r = Camera_CallFunc()", "Camera_CallFunc:  Failed, invalid argument list\n", "<nil>", false},
        {"r = Camera_CallFunc('CenterOnPlayer')", "Camera_CallFunc:  Failed, Camera's pipeline is locked\n", "<nil>",
         false},
        {"r = Camera_ForceLockTo()", "Camera_ForceLockTo: Failed, invalid argument list\n", "<nil>", true},
        {"r = CM_AddCamera('a', 1, 2, 3)", "CM_AddCamera:  Failed, invalid argument list\n", "<nil>", false},
        {"r = CM_RemoveCamera()", "CM_RemoveCamera:  Failed, invalid argument list\n", "<nil>", false},
        {"r = CM_SetActiveCamera('a', 'b')", "CM_SetActiveCamera:  Failed, invalid argument list\n", "<nil>", false},

        {"r = select('#', EM_Exists())", "EM_Exists: Failed, invalid argument list\n", "1", true},
        {"r = EM_PushEntity() DL_PopActiveEntity()", "EM_PushEntity: Failed, invalid argument list\n", "<nil>",
         true},
        {"r = EM_GetLastID(1, 2, 3)", "", "0", false},
        {"r = EM_GetDistanceBetweenEntities('Player')",
         "EM_GetDistanceBetweenEntities:  Failed, invalid argument list\n - Pushing dummy value of 10000.0f\n",
         "10000", false},
        {"r = EM_GetAngleBetweenEntities('a', 'b', 'c')",
         "EM_GetAngleBetweenEntities:  Failed, invalid argument list\n - Pushing dummy value of 0.0f\n", "0", false},
        {"r = select('#', EM_AreEntitiesColliding(1, 2, 3))", "EM_AreEntitiesColliding: Failed, invalid argument list\n",
         "1", true},

        {"r = MapM_SetPlayerStart(1, 2)", "MapM_SetPlayerStart: Failed, invalid argument list\n", "<nil>", true},
        {"r = MapM_SetOverlayColor(1, 1, 1)", "MapM_SetOverlayColor: Failed, invalid argument list\n", "<nil>", true},
        {"r = MapM_Shake(2)", "MapM_Shake: Failed, invalid argument list\n", "<nil>", true},
        {"r = select('#', MapM_GetWorldClip(1, 2, 3))", "MapM_GetWorldClip: Failed, invalid argument list\n", "0",
         true},
        {"r = MapM_SetNextLevel()", "MapM_SetNextLevel: Failed, invalid argument list\n", "<nil>", true},
        {"r = MapM_SetMusic('a', 'b')", "MapM_SetMusic: Failed, invalid argument list\n", "<nil>", true},
        {"r = MapM_SetStaticBGData(1, 1, 1)", "MapM_SetStaticBGData: Failed, invalid argument list\n", "<nil>", true},
        {"r = MapBGM_CreatePack('a', 'b') DL_PopActiveEntity()", "MapBGM_CreatePack: Failed, invalid argument list\n",
         "<nil>", true},
        {"r = MapBGM_SetPackProperty()", "MapBGM_SetPackProperty: Failed, invalid argument list\n", "<nil>", true},
        {"r = TM_SetupTransition() DL_PopActiveEntity()", "TM_SetupTransition: Failed, invalid argument list\n",
         "<nil>", true},
        {"r = TM_SetupTransition('Fade') DL_PopActiveEntity()",
         "TM_SetupTransition: Error, cannot resolve Fade with 1 args\n", "<nil>", false},
        {"r = TM_ExecutorSetProperty()", "TM_ExecutorSetProperty: Failed, invalid argument list\n", "<nil>", true},
        {"r = TM_ExecutorSetProperty('FadeSpeeds', 1, 2, 3)",
         "TM_ExecutorSetProperty: Error, cannot resolve FadeSpeeds with 4 args\n", "<nil>", false},
        {"r = TM_ExecTransition('anything')", "", "<nil>", false},

        {"r = NPC_Spawn('a', 1, 2) DL_PopActiveEntity()", "NPC_Spawn: Failed, invalid argument list\n", "<nil>",
         true},
        {"r = NPC_SetProperty()", "NPC_SetProperty: Failed, invalid argument list\n", "<nil>", true},
        {"r = GoalPost_Spawn('a', 1, 2)", "GoalPost_Spawn: Failed, invalid argument list\n", "<nil>", true},
        {"r = select('#', TallyScreenAI_Spawn(1, 2, 3))", "", "0", false},
        {"r = GUISFM_SetVisible()", "GUISFM_SetVisible: Failed, invalid argument list\n", "<nil>", true},
        {"r = select('#', GUISFM_SetVisible(true))", "", "0", false},
        {"r = SEQ_PushEvent('a') DL_PopActiveEntity()", "SEQ_PushEvent: Failed, invalid argument list\n",
         "<nil>", true},
        {"r = SEQ_PushEvent('a', 'Timer') DL_PopActiveEntity()",
         "SEQ_PushEvent: Failed, cannot resolve Timer with 2 args.\n", "<nil>", true},
        {"r = DA_SetType()", "DA_SetType: Failed, invalid argument list\n", "<nil>", true},
        {"r = ME_AddLine()", "ME_AddLine: Failed, invalid argument list\n", "<nil>", true},

        {"r = Player_GetProperty()", "Player_GetProperty: Failed, invalid argument list\n", "<nil>", true},
        {"r = Player_GetProperty('Dimensions', 1)",
         "Player_GetProperty: Failed, cannot resolve Dimensions with 2 args.\n", "<nil>", true},
        {"r = Player_GetProperty('dimensions')", "Player_GetProperty: Failed, cannot resolve dimensions with 1 args.\n",
         "<nil>", true},
        {"r = Player_SetProperty()", "Player_SetProperty: Failed, invalid argument list\n", "<nil>", true},
        {"r = Player_SetProperty('Animation', 1)",
         "Player_SetProperty: Failed, cannot resolve Animation with 2 args.\n", "<nil>", true},
        {"r = Player_SetProperty('Center')", "Player_SetProperty: Failed, cannot resolve Center with 1 args.\n",
         "<nil>", true},
        {"r = Player_SetPosition(1, 2)", "Player_SetPosition:  Failed, invalid argument lmIst\n", "<nil>", false},
        {"r = Player_UnlockLevel()", "Player_UnlockLevel: Failed, invalid argument list\n", "<nil>", true},
        {"r = Player_UnlockLevel(1, 2)", "Player_UnlockLevel: Failed, invalid argument list\n", "<nil>", true},
        {"r = Player_SetCameraVars(2, 20, 20, 0, 0)", "Player_SetCameraVars: Failed, invalid argument list\n",
         "<nil>", true},
        {"r = Player_AddControlLock()", "Player_AddControlLock: Failed, invalid argument list\n", "<nil>", true},
        {"r = Player_RemControlLock()", "Player_RemControlLock: Failed, invalid argument list\n", "<nil>", true},
        {"r = select('#', Player_GetPosition(1, 2, 3))", "", "2", false},
        {"r = select('#', Player_Enable('x'))", "", "0", false},
        {"r = select('#', Player_PushSelf('x')) DL_PopActiveEntity()", "", "0", false},
    };
    // The select rows count results. RE_SetDestruct, RE_SetEnabledState and MapM_GetWorldClip
    // return nothing, while RE_IsSideBlocked, RE_IsCollidingWith, RE_ApplyPush, RE_SetDepth,
    // EM_Exists and EM_AreEntitiesColliding return one nil. Player_GetPosition with three
    // arguments still returns its two values without a message. Player_Enable, Player_PushSelf,
    // TallyScreenAI_Spawn and GUISFM_SetVisible(true) return nothing, silently.
    for (const Case& c : cases) Check(c);
}

TEST_F(ScriptFamiliesTest, WrongTargetsNamesAndLetters)
{
    DataLibrary* library = GetDataLibrary();
    // Creates the variable Root/Vars/A/B/Var, so its library entry can serve as a wrong active
    // object and VM_GetVar can read it with a bad letter.
    ASSERT_TRUE(Run("VM_SetVar('Root/Vars/A/B/Var', 'N', 3)"));
    // No active object is set yet. The DataList_ functions report that in their own texts, with
    // Define again under the SetData name, and GetActiveObjectType warns and returns -1. The RE_,
    // NPC_, DA_, ME_ and MapBGM_ functions give the shared wrong-type message. Yet
    // RE_SetEnabledState, RE_SetDestruct, RE_ApplyPush and RE_SetDepth print nothing, and
    // EM_Exists('This') is false.
    const Case noActive[] = {
        {"r = DataList_SetData('a', 'N', 1)", "DataList_SetData:  Failed, no active object\n", "<nil>", false},
        {"r = DataList_Define('a', 'N', 1)", "DataList_SetData:  Failed, no active object\n", "<nil>", false},
        {"r = DataList_GetData('a', 'N')", "DataList_GetData:  Failed, no active object\n", "0", false},
        {"r = DL_GetActiveObjectType()",
         "DataLibrary::GetActiveObjectType warning, active object is currently NULL.\n", "-1", false},
        {"r = DL_ActiveIsValid()", "", "false", false},
        {"r = DL_IndexDLObject()", "", "0", false},
        {"r = select('#', RE_GetData('a', 'N'))", "RE_GetData: Failed, rActiveObject was wrong type, or NULL.\n", "0",
         true},
        {"r = RE_SetData('a', 'N', 1)", "RE_SetData: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>", true},
        {"r = RE_DefineData('a', 'N', 1)", "RE_DefineData: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>",
         true},
        {"r = select('#', RE_IsSideBlocked('Left'))",
         "RE_IsSideBlocked: Failed, rActiveObject was wrong type, or NULL.\n", "1", true},
        {"r = select('#', RE_IsCollidingWith('Player'))",
         "RE_IsCollidingWith: Failed, rActiveObject was wrong type, or NULL.\n", "1", true},
        {"RE_SetEnabledState(true) RE_SetDestruct(true) RE_ApplyPush(1, 2, 3) r = select('#', RE_SetDepth(1))", "",
         "0", false},
        {"r = EM_Exists('This')", "", "false", false},
        {"r = NPC_SetProperty('Dialogue', 'a')", "NPC_SetProperty: Failed, rActiveObject was wrong type, or NULL.\n",
         "<nil>", true},
        {"r = DA_SetType('Show')", "DA_SetType: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>", true},
        {"r = ME_AddLine('x = 1')", "ME_AddLine: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>", true},
        {"r = MapBGM_SetPackProperty('Depth', 1)",
         "MapBGM_SetPackProperty: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>", true},
    };
    for (const Case& c : noActive) Check(c);

    // Active objects of the wrong kind: a script variable, a plain engine
    // object. Neither is used as a data list.
    PlainObject plain;
    // Both a script variable and a PlainObject count as an active object for EM_Exists('This'),
    // which reads true. Yet DataList_ treats each as no active object, and the typed families
    // refuse each as the wrong type. The cast makes both items void*, so the braced list has one
    // element type.
    for (void* wrong : {library->GetEntry("Root/Vars/A/B/Var"), static_cast<void*>(&plain)})
    {
        library->SetActiveObjectPointer(wrong);
        Check({"r = DataList_SetData('a', 'N', 1)", "DataList_SetData:  Failed, no active object\n", "<nil>", false});
        Check({"r = DataList_GetData('a', 'N')", "DataList_GetData:  Failed, no active object\n", "0", false});
        Check({"r = RE_GetData('a', 'N')", "RE_GetData: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>",
               true});
        Check({"r = EM_Exists('This')", "", "true", false});
        Check({"r = NPC_SetProperty('Dialogue', 'a')",
               "NPC_SetProperty: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>", true});
        Check({"r = DA_SetType('Hide')", "DA_SetType: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>",
               true});
        Check({"r = ME_AddLine('x = 1')", "ME_AddLine: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>",
               true});
        Check({"r = MapBGM_SetPackProperty('Activate')",
               "MapBGM_SetPackProperty: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>", true});
    }
    // The PlainObject reports type 0 with no warning, where no active object gave -1 and a
    // warning.
    library->SetActiveObjectPointer(&plain);
    Check({"r = DL_GetActiveObjectType()", "", "0", false});

    DataList list;
    library->SetActiveObjectPointer(&list);
    // With a real DataList active, lower-case kind letters are refused by name and an undefined
    // entry reads 0 silently. VM_GetVar fails on the letter n but reads a missing variable as 0
    // without a message. Unknown option names give -700 or nothing, each with a message.
    // Debug_ForcePrint writes its text unchanged, so %s, %d and %n are printed, not expanded.
    // LM_Call of an unknown macro prints only its arg 0 line.
    const Case names[] = {
        {"r = DataList_GetData('a', 's')", "DataList_GetData:  Failed, cannot resolve type s\n", "0", false},
        {"r = DataList_SetData('a', 'n', 1)", "DataList_SetData:  Failed, cannot resolve type n\n", "<nil>", false},
        {"r = DataList_GetData('undefined', 'N')", "", "0", false},
        {"r = VM_GetVar('Root/Vars/A/B/Var', 'n')", "VM_GetVar:  Failed, can't resolve n\n", "0", false},
        {"r = VM_GetVar('Root/Vars/A/B/Never', 'N')", "", "0", false},
        {"r = OM_GetOption('NoSuchOption')", "OM_GetOption:  Failed, option NoSuchOption not found\n", "-700", false},
        {"r = OM_SetOption('NoSuchOption', 1)", "OM_SetOption:  Failed, option NoSuchOption not found\n", "<nil>",
         false},
        {"r = CM_Rebind('Jump', 'BOGUS', 'NULL')", "Warning, could not resolve control type BOGUS\n", "<nil>", false},
        {"r = CM_Rebind('Jump', 'JOYTHING', nil)", "Warning, type JOYTHING is not a valid Joystick type.\n", "<nil>",
         false},
        {"r = Debug_ForcePrint('%s %d %n\\n')", "%s %d %n\n", "<nil>", false},
        {"r = LM_Call('NoSuchMacro')", "Lua arg 0 = NoSuchMacro\n", "<nil>", false},
    };
    for (const Case& c : names) Check(c);
}

TEST_F(ScriptFamiliesTest, ActorFamiliesCheckInTheirOrderAndLookAtTheObjectsRealClass)
{
    // wrong and list build the two shared texts for a function name, so the rows compare whole
    // lines.
    const char* const wrongType = ": Failed, rActiveObject was wrong type, or NULL.\n";
    auto wrong = [wrongType](const char* name) { return std::string(name) + wrongType; };
    auto list = [](const char* name) { return std::string(name) + ": Failed, invalid argument list\n"; };
    // Held as strings, so the c_str pointers stored in the rows stay valid for the whole test.
    const std::string messages[] = {
        list("Platform_Create"), list("MovingPlatform_Create"), list("MovingPlatform_AddNode"),
        wrong("Platform_GetProperty"), list("ZoneTrigger_Create"), wrong("ZoneTrigger_GetProperty"),
        list("Create_SpawnPoint"), list("Create_WarpZone"), list("Create_WaterZone"),
        list("Skitterling_SetBatFlag"), list("Spider_SetDiamondFlag"), wrong("Platform_SetProperty"),
    };
    // Create and node functions check the count whatever the active object is. Platform_Create
    // fails with 0 or 2 arguments, MovingPlatform_AddNode with 1 or 3, and ZoneTrigger_Create with
    // 5 or 7, each with the shared list message.
    const Case counts[] = {
        {"r = Platform_Create() DL_PopActiveEntity()", messages[0].c_str(), "<nil>", true},
        {"r = Platform_Create('a', 'b') DL_PopActiveEntity()", messages[0].c_str(), "<nil>", true},
        {"r = MovingPlatform_Create() DL_PopActiveEntity()", messages[1].c_str(), "<nil>", true},
        {"r = MovingPlatform_AddNode(1)", messages[2].c_str(), "<nil>", true},
        {"r = MovingPlatform_AddNode(1, 2, 3)", messages[2].c_str(), "<nil>", true},
        {"r = ZoneTrigger_Create('a', 1, 2, 3, 4) DL_PopActiveEntity()", messages[4].c_str(), "<nil>", true},
        {"r = ZoneTrigger_Create('a', 1, 2, 3, 4, 's', 7) DL_PopActiveEntity()", messages[4].c_str(), "<nil>", true},
        {"r = Create_SpawnPoint('a', 1, 2)", messages[6].c_str(), "<nil>", true},
        {"r = Create_WarpZone('a', 1, 2, 3, 4)", messages[7].c_str(), "<nil>", true},
        {"r = Create_WaterZone('a', 1, 2, 3)", messages[8].c_str(), "<nil>", true},
        {"r = Skitterling_SetBatFlag()", messages[9].c_str(), "<nil>", true},
        {"r = Spider_SetDiamondFlag()", messages[10].c_str(), "<nil>", true},
        // The property functions look at the object before the count.
        {"r = Platform_SetProperty()", messages[11].c_str(), "<nil>", true},
        {"r = Platform_GetProperty()", messages[3].c_str(), "<nil>", true},
        {"r = ZoneTrigger_GetProperty()", messages[5].c_str(), "<nil>", true},
    };
    for (const Case& c : counts) Check(c);

    // Every level entity has the type code 0: only its class tells.
    DataLibrary* library = GetDataLibrary();
    EntityManager* entities = GetEntityManager();
    Platform* platform = new Platform();
    MovingPlatform* moving = new MovingPlatform();
    // A DamageZone is used as the zone; the zone functions accept it, as the IsFirstTrigger rows
    // below show.
    ZoneTrigger* zone = new DamageZone();
    // Away from the player, who would stand on them otherwise.
    platform->SetDimensions(100, 100, 10, 10);
    moving->SetDimensions(100, 100, 10, 10);
    // DeleteRootObject is given as each entity's deleter, and the test deletes none of the three
    // objects itself.
    entities->AddEntity("P", platform, DeleteRootObject);
    entities->AddEntity("M", moving, DeleteRootObject);
    entities->AddEntity("Z", zone, DeleteRootObject);
    EXPECT_EQ(platform->GetTypeId(), 0);
    EXPECT_EQ(zone->GetTypeId(), 0);
    const std::string platformWrong = wrong("Platform_SetProperty"), atopWrong = wrong("Platform_GetProperty"),
                      nodeWrong = wrong("MovingPlatform_AddNode"), firstWrong = wrong("ZoneTrigger_GetProperty");
    struct Target
    {
        void* object;
        bool platform, moving, zone;
    };
    // What each target must be taken for: a MovingPlatform counts as a Platform too, while null,
    // the player, the DamageZone and the data library are no platform. Only the DamageZone is a
    // zone.
    const Target targets[] = {
        {nullptr, false, false, false},         {GetPlayer(), false, false, false},
        {platform, true, false, false},         {moving, true, true, false},
        {zone, false, false, true},             {library, false, false, false},
    };
    for (const Target& t : targets)
    {
        library->SetActiveObjectPointer(t.object);
        // On the right class, Clipped is set silently, IsPlayerAtop reads false because the
        // platforms sit away from the player, and IsFirstTrigger reads true. On any other target
        // each call gives the shared wrong-type message and nil.
        Check({"r = Platform_SetProperty('Clipped', true)", t.platform ? "" : platformWrong.c_str(), "<nil>",
               !t.platform});
        Check({"r = Platform_GetProperty('IsPlayerAtop')", t.platform ? "" : atopWrong.c_str(),
               t.platform ? "false" : "<nil>", !t.platform});
        // The count of two is right here, so only the class decides: the call succeeds on the
        // moving platform alone, and a plain Platform is refused.
        Check({"r = MovingPlatform_AddNode(1, 2)", t.moving ? "" : nodeWrong.c_str(), "<nil>", !t.moving});
        Check({"r = ZoneTrigger_GetProperty('IsFirstTrigger')", t.zone ? "" : firstWrong.c_str(),
               t.zone ? "true" : "<nil>", !t.zone});
        // Without arguments: the count fails only on an object of the kind.
        const std::string platformCount = list("Platform_SetProperty"), atopCount = list("Platform_GetProperty"),
                          firstCount = list("ZoneTrigger_GetProperty");
        Check({"r = Platform_SetProperty()", (t.platform ? platformCount : platformWrong).c_str(), "<nil>", true});
        Check({"r = Platform_GetProperty()", (t.platform ? atopCount : atopWrong).c_str(), "<nil>", true});
        Check({"r = ZoneTrigger_GetProperty()", (t.zone ? firstCount : firstWrong).c_str(), "<nil>", true});
    }
    // Two nodes: only the moving platform takes AddNode(1, 2), and Check ran that row twice, loud
    // and silenced.
    EXPECT_EQ(moving->GetNodeCount(), 2);

    // Properties: the name, as text, with the exact count; the failure is
    // the family's own text, never muted.
    library->SetActiveObjectPointer(platform);
    // Clipped alone is 1 argument and fails, the lower-case clipped fails with 2, and
    // AnimationInfo fails with 3. A number name is shown as 5 and a table name as NULL.
    // Platform_GetProperty(5) returns nothing and prints nothing.
    const Case properties[] = {
        {"r = Platform_SetProperty('Clipped')",
         "Platform_SetProperty:  Failed, could not resolve Clipped with 1 arguments\n", "<nil>", false},
        {"r = Platform_SetProperty('clipped', true)",
         "Platform_SetProperty:  Failed, could not resolve clipped with 2 arguments\n", "<nil>", false},
        {"r = Platform_SetProperty('AnimationInfo', 1, 2)",
         "Platform_SetProperty:  Failed, could not resolve AnimationInfo with 3 arguments\n", "<nil>", false},
        {"r = Platform_SetProperty(5, true)", "Platform_SetProperty:  Failed, could not resolve 5 with 2 arguments\n",
         "<nil>", false},
        {"r = Platform_SetProperty({}, true)",
         "Platform_SetProperty:  Failed, could not resolve NULL with 2 arguments\n", "<nil>", false},
        {"r = select('#', Platform_GetProperty(5))", "", "0", false},
    };
    for (const Case& c : properties) Check(c);
    library->SetActiveObjectPointer(zone);
    // On the zone, a numeric name or an extra argument makes ZoneTrigger_GetProperty return
    // nothing, silently.
    Check({"r = select('#', ZoneTrigger_GetProperty(1))", "", "0", false});
    Check({"r = select('#', ZoneTrigger_GetProperty('IsFirstTrigger', 1))", "", "0", false});
    // Left null, so the library keeps no pointer to the objects handed to the entity manager.
    library->SetActiveObjectPointer(nullptr);
}

TEST_F(ScriptFamiliesTest, SilenceFlagMutesLuaErrorsButNotOwnTexts)
{
    // LM_SetSilenceFlag sets the same ScriptSilenceFlag that Check toggles, as the checks at the
    // end confirm.
    ASSERT_TRUE(Run("LM_SetSilenceFlag(true)"));
    StderrCapture err;
    EXPECT_FALSE(Run("error('hidden')"));
    // The shared message of LM_GetRandomNumber() is muted like the Lua error above, but
    // DL_AddPath's own text still prints, and the chunk completes.
    EXPECT_TRUE(Run("MapLikeShared = LM_GetRandomNumber() DL_AddPath()"));
    EXPECT_EQ(err.Text(), "DL_AddPath:  Failed, invalid argument list\n");
    EXPECT_TRUE(ScriptSilenceFlag);
    ASSERT_TRUE(Run("LM_SetSilenceFlag(false)"));
    EXPECT_FALSE(ScriptSilenceFlag);
}

// Functions whose manager does not exist yet (called from the early
// start-up scripts) fail as with a wrong argument list.
class EarlyScriptTest : public ScriptTest
{
protected:
    // Returning false tells the base fixture to leave the data library out; the DL_, VM_ and
    // DataList_ rows below then fail with their argument-list texts.
    bool WantDataLibrary() const override { return false; }
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The options manager is deleted and cleared, so OM_ calls find none. Unlike
        // ScriptFamiliesTest, this SetUp adds no control, camera, entity, map or transition
        // manager.
        delete GetEngineRecord()->optionsManager;
        GetEngineRecord()->optionsManager = nullptr;
        RegisterScriptBindings(L());
        RegisterDataListScriptFunctions(L());
    }
};

TEST_F(EarlyScriptTest, FunctionsOfMissingManagersFailCleanly)
{
    // Each function without its manager gives its argument-list message even with valid arguments,
    // and still returns its neutral value: OM_GetOption('WinSizeX') gives -700. CM_Rebind with a
    // full list fails the same way. RE_, DA_ and ME_ give the wrong-type message instead. The rows
    // that print nothing include the Debug_ calls, EM_GetLastID, TM_ExecTransition,
    // Player_GetPosition and the Player_ and spawn calls.
    const Case cases[] = {
        {"r = DL_AddPath('Root/A/B/C')", "DL_AddPath:  Failed, invalid argument list\n", "<nil>", false},
        {"r = DL_PushActiveEntity()", "DL_PushActiveEntity:  Failed, invalid argument list\n", "<nil>", false},
        {"r = DL_ActiveIsValid()", "DL_ActiveIsValid:  Failed, invalid argument list\n", "false", false},
        {"r = DL_GetActiveObjectType()", "DL_GetActiveObjectType:  Failed, invalid argument list\n", "-1", false},
        {"r = DL_IndexDLObject()", "DL_IndexDLObject:  Failed, invalid argument list\n", "0", false},
        {"r = VM_Exists('Root/A/B/C/D')", "VM_Exists:  Failed, invalid argument list\n", "false", false},
        {"r = VM_GetVar('Root/A/B/C/D', 'N')", "VM_GetVar:  Failed, invalid argument list\n", "0", false},
        {"r = VM_SetVar('Root/A/B/C/D', 'N', 1)", "VM_SetVar:  Failed, invalid argument list\n", "<nil>", false},
        {"r = DataList_GetData('a', 'N')", "DataList_GetData:  Failed, invalid argument list\n", "0", false},
        {"r = CM_Rebind('Jump', 'KEY_Z', 'NULL')", "CM_Rebind: Failed, invalid argument list\n", "<nil>", true},
        {"r = Profile_End()", "Profile_End: Failed, invalid argument list\n", "<nil>", true},
        {"r = OM_DefineOption('a', 'B', true)", "OM_DefineOption: Failed, invalid argument list\n", "<nil>", true},
        {"r = OM_GetOption('WinSizeX')", "OM_GetOption:  Failed, invalid argument list\n", "-700", false},
        {"r = OM_SetOption('WinSizeX', 1)", "OM_SetOption:  Failed, invalid argument list\n", "<nil>", false},
        {"Debug_PushPrintS('TRUE', 'x\\n') Debug_Print('y\\n') Debug_PopPrint('z\\n') r = 1", "", "1", false},
        {"r = Camera_SetProperty('Boundaries', 0, 0, 1, 1)", "Camera_SetProperty:  Failed, invalid argument list\n",
         "<nil>", false},
        {"r = Camera_CallFunc('CenterOnPlayer')", "Camera_CallFunc:  Failed, invalid argument list\n", "<nil>", false},
        {"r = Camera_ForceLockTo(true)", "Camera_ForceLockTo: Failed, invalid argument list\n", "<nil>", true},
        {"r = CM_AddCamera('a', 0, 0, 1, 1)", "CM_AddCamera:  Failed, invalid argument list\n", "<nil>", false},
        {"r = select('#', EM_Exists('Player'))", "EM_Exists: Failed, invalid argument list\n", "1", true},
        {"r = EM_GetLastID()", "", "0", false},
        {"r = EM_GetDistanceBetweenEntities('a', 'b')",
         "EM_GetDistanceBetweenEntities:  Failed, invalid argument list\n - Pushing dummy value of 10000.0f\n",
         "10000", false},
        {"r = select('#', RE_GetData('a', 'N'))", "RE_GetData: Failed, rActiveObject was wrong type, or NULL.\n", "0",
         true},
        {"r = MapM_SetMusic('Theme')", "MapM_SetMusic: Failed, invalid argument list\n", "<nil>", true},
        {"r = select('#', MapM_GetWorldClip(1, 2))", "MapM_GetWorldClip: Failed, invalid argument list\n", "0", true},
        {"r = MapBGM_CreatePack('Sky')", "MapBGM_CreatePack: Failed, invalid argument list\n", "<nil>", true},
        {"r = MapBGM_SetPackProperty('Depth', 1)", "MapBGM_SetPackProperty: Failed, invalid argument list\n", "<nil>",
         true},
        {"r = TM_ExecutorSetProperty('FadeSpeeds', 1, 1)", "TM_ExecutorSetProperty: Failed, invalid argument list\n",
         "<nil>", true},
        {"r = TM_ExecTransition()", "", "<nil>", false},
        {"r = SEQ_PushEvent('a', 'Blocker')", "SEQ_PushEvent: Failed, invalid argument list\n", "<nil>", true},
        {"r = DA_SetType('Show')", "DA_SetType: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>", true},
        {"r = ME_AddLine('x = 1')", "ME_AddLine: Failed, rActiveObject was wrong type, or NULL.\n", "<nil>", true},
        {"r = Player_GetProperty('Center')", "Player_GetProperty: Failed, invalid argument list\n", "<nil>", true},
        {"r = Player_SetPosition(1, 2, 3)", "Player_SetPosition:  Failed, invalid argument lmIst\n", "<nil>", false},
        {"r = Player_AddControlLock('Cutscene')", "Player_AddControlLock: Failed, invalid argument list\n", "<nil>",
         true},
        {"r = select('#', Player_GetPosition())", "", "0", false},
        {"Player_Disable() Player_ReadUnlocks() Player_PushSelf() r = 1", "", "1", false},
        {"r = NPC_Spawn('a', 1, 2, 3, 'b', 'c')", "NPC_Spawn: Failed, invalid argument list\n", "<nil>", true},
        {"r = GoalPost_Spawn('a', 1, 2, 'b')", "GoalPost_Spawn: Failed, invalid argument list\n", "<nil>", true},
        {"TallyScreenAI_Spawn() GUISFM_SetVisible(false) r = 1", "", "1", false},
    };
    // The same loud and silenced pair as Check, written out because Check belongs to
    // ScriptFamiliesTest.
    for (const Case& c : cases)
    {
        for (bool silent : {false, true})
        {
            ASSERT_TRUE(Run("r = nil"));
            ScriptSilenceFlag = silent;
            StderrCapture err;
            EXPECT_TRUE(Run(c.code)) << c.code;
            ScriptSilenceFlag = false;
            EXPECT_EQ(err.Text(), silent && c.shared ? "" : c.message) << c.code;
            EXPECT_EQ(Text("r"), c.result) << c.code;
        }
    }
}
