/*
 * Runs the title screen as a chain of pages. Three splash pictures fade in and out on a counter,
 * then comes the title with a four-item main menu and an options menu, then a list of up to
 * kRowCount map buttons. Setup builds the rows and their start executors, and Open fills them from
 * the map folder once per process. UpdatePages, reached through OnEvent, advances the pages and
 * reads the menu controls. A level starts either from a row button's executors or, for a level the
 * story menu names, from namedExecutors after namedMap is pointed at it.
 */
#include "gui/GUISLevelSelect.h"

#include "audio/AudioManager.h"
#include "core/ControlManager.h"
#include "core/DebugPrint.h"
#include "core/EngineServices.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "core/Truncate.h"
#include "graphics/DisplayManager.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/Font.h"
#include "graphics/Projection.h"
#include "graphics/ScreenRecord.h"
#include "graphics/Texture.h"
#include "graphics/VeskoFileSystem.h"
#include "gui/GUIButton.h"
#include "gui/GUIExec_ShowHideObject.h"
#include "gui/GUILibraryLookup.h"
#include "gui/GUIManager.h"
#include "gui/GUITextLine.h"
#include "platform/DataFile.h"
#include "scripting/DataLibrary.h"
#include "world/RootExecutor.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

// Process-wide: only the first Open shows the screen and fills the rows.
bool GUISLevelSelect::openedBefore = false;

namespace
{
const ProcessReset kReset("gui", "level select opened", [] { GUISLevelSelect::openedBefore = false; });
}

namespace
{
const char* const kMenuFont = "Data/Graphics/MenuAlphabet.png";
const char* const kSystemFont = "Root/Fonts/All/All/SystemFont";
const char* const kMapFolder = "Data/Maps/";

// The two leading spaces leave room for the ")" cursor that DrawMenu puts at x 0.
const char* const kMainMenu[4] = {"  New Game", "  Skip Tutorial", "  Options", "  Quit"};
const char* const kOptionsMenu[4] = {"  Toggle Fullscreen", "  Music Volume", "  Sound Volume", "  Back"};

void PlaySound(const char* name)
{
    if (AudioManager* audio = GetAudioManager()) audio->PlaySound(name);
}

bool Pressed(ControlManager* controls, const char* name)
{
    return controls && controls->IsPressed(name);
}

// The fade of a page after t counted events: in from black over the first
// 15, out to black from the 46th.
float PageFadeAlpha(int t)
{
    // Worked values: t 0 gives 1, t 7 gives 0.53, t 15 to 45 give 0, t 50 gives 0.33 and t 60
    // gives 1.
    float time = static_cast<float>(t);
    if (t <= 14) return 1.0f - time / 15.0f;
    if (t > 44) return (time - 45.0f) / 15.0f;
    return 0.0f;
}
}

void FormatVolumeGauge(float volume, char* buffer)
{
    // Twelve characters plus the terminator, so buffer needs 13 bytes; slots 1 to 10 form the
    // gauge.
    strcpy(buffer, "(          )");
    // Divided in double: in float 1.0 / 0.1 rounds up to 10, which would put
    // the full volume on the closing bracket.
    int place = 1 + TruncateToInt(static_cast<double>(volume) / static_cast<double>(0.1f));
    // A volume of 0.5 gives 4.9999999, which truncates to 4, so the mark lands at index 5. Volumes
    // out of range are clamped to the first or last slot.
    if (place < 1) place = 1;
    if (place > 10) place = 10;
    buffer[place] = 'I';
}

GUISLevelSelect::GUISLevelSelect()
    : levelCount(0), rowTexts{}, rowButtons{}, rowMaps{}, rowExecutors{}, namedMap(nullptr), namedExecutors{},
      pageTimer(0), page(PAGE_ZAVET),
      titleImage(nullptr), logoImage(nullptr), cubeImage(nullptr), zavetImage(nullptr), menuFont(new Font()),
      optionsOpen(false), selection(0), itemCount(0)
{
    typeCode = kTypeCode;
    menuFont->LoadBitmapFont(kMenuFont, false);
    AddForgetListener(ForgetImage, this);
}

GUISLevelSelect::~GUISLevelSelect()
{
    RemoveForgetListener(ForgetImage, this);
    delete menuFont;
    // The buttons only borrow these; the buttons themselves go with the
    // children.
    for (int i = 0; i < kRowCount; i++)
    {
        for (RootExecutor* executor : rowExecutors[i]) delete executor;
        delete rowMaps[i];
    }
    for (RootExecutor* executor : namedExecutors) delete executor;
    delete namedMap;
}

void GUISLevelSelect::ForgetImage(const void* object, void* context)
{
    GUISLevelSelect* self = static_cast<GUISLevelSelect*>(context);
    // A forgotten page picture is nulled, so GetPageImage gives NULL and that page draws no
    // picture.
    Texture** images[] = {&self->titleImage, &self->logoImage, &self->cubeImage, &self->zavetImage};
    for (Texture** image : images)
        if (*image == object) *image = nullptr;
}

Texture* GUISLevelSelect::GetPageImage(int which) const
{
    switch (which)
    {
    case PAGE_ZAVET:
        return zavetImage;
    case PAGE_LOGO:
        return logoImage;
    case PAGE_CUBE:
        return cubeImage;
    case PAGE_TITLE:
        return titleImage;
    default:
        // Any other page, the level list included, has no picture.
        return nullptr;
    }
}

// Builds the four executors that start a map: the transition to the given map, hiding
// "LevelSelect", a music stop with a fade of 30, and the "StageSelected" sound. This object keeps
// them and the map and deletes them in its destructor.
void GUISLevelSelect::MakeStartExecutors(TransExec_AnyToMap* map, RootExecutor* executors[4])
{
    TransExec_CauseTransition* transition = new TransExec_CauseTransition();
    transition->SetNextExecutor(map);
    // The fade back in takes the transition's default speed.
    transition->SetSpeeds(1.0f / 30.0f, 0.0f);
    GUIExec_ShowHideObject* hide = new GUIExec_ShowHideObject();
    hide->SetObject("LevelSelect");
    hide->SetShow(false);
    AudioExec_StopMusic* stop = new AudioExec_StopMusic();
    stop->SetFadeTime(30);
    AudioExec_PlaySound* sound = new AudioExec_PlaySound();
    sound->SetSound("StageSelected");
    executors[0] = transition;
    executors[1] = hide;
    executors[2] = stop;
    executors[3] = sound;
}

void GUISLevelSelect::Setup()
{
    for (int i = 0; i < kRowCount; i++)
    {
        // Row i's text sits at y 45 + 7i and its button at y 10 + 7i; for row 2 these are 59 to 66
        // and 24 to 30.
        float step = 7.0f * static_cast<float>(i);
        GUITextLine* text = new GUITextLine();
        text->SetRect(10.0f, 45.0f + step, 110.0f, 52.0f + step);
        text->SetFont(kSystemFont);
        text->SetText("SampleText");
        text->SetScale(0.08f);
        AddSubObject("X", text);
        rowTexts[i] = text;

        GUIButton* button = new GUIButton();
        button->SetRect(10.0f, 10.0f + step, 110.0f, 16.0f + step);
        AddSubObject("X", button);
        rowButtons[i] = button;

        rowMaps[i] = new TransExec_AnyToMap();
        MakeStartExecutors(rowMaps[i], rowExecutors[i]);
        for (RootExecutor* executor : rowExecutors[i]) button->AddExecutor(executor, true);
    }
    // The named-level executors are made only once, even if Setup runs again.
    if (!namedMap)
    {
        namedMap = new TransExec_AnyToMap();
        MakeStartExecutors(namedMap, namedExecutors);
    }
    titleImage = FindLibraryTexture("Root/Images/GUI/All/Title");
    logoImage = FindLibraryTexture("Root/Images/GUI/All/Logo");
    cubeImage = FindLibraryTexture("Root/Images/GUI/All/VeskoCube");
    zavetImage = FindLibraryTexture("Root/Images/GUI/All/Zavet");
}

void GUISLevelSelect::Open()
{
    pageTimer = 0;
    page = PAGE_ZAVET;
    if (AudioManager* audio = GetAudioManager()) audio->PlayMusic("TitleTheme");
    // Timer, page and music are reset on every call; showing the screen and filling the rows
    // happen only the first time.
    if (openedBefore) return;
    openedBefore = true;
    SetVisible(true);
    FillRows();
}

void GUISLevelSelect::ReturnFromFailedLoad()
{
    // Story mode, or a single level, goes back to the title; otherwise the level list is shown.
    bool toList = !IsStoryMode() && levelCount > 1;
    page = toList ? PAGE_LEVELS : PAGE_TITLE;
    // The title fades in from the black the transition left.
    pageTimer = 0;
    if (AudioManager* audio = GetAudioManager()) audio->PlayMusic("TitleTheme");
    Show();
}

void GUISLevelSelect::FillRows()
{
    VeskoFileSystem listing;
    listing.Scan(kMapFolder);
    // Entry 0 is the folder's parent.
    int next = 1;
    for (int n = 0; n < kRowCount; n++)
    {
        // A row missing any of its parts is skipped and takes no file.
        if (!rowTexts[n] || !rowButtons[n] || !rowMaps[n]) continue;
        for (;;)
        {
            FileSystemEntry* entry = listing.GetEntry(next++);
            // Once GetEntry gives NULL, the row is blanked, its map cleared and its button hidden.
            if (!entry)
            {
                rowTexts[n]->SetText(" ");
                rowMaps[n]->SetMap(nullptr);
                rowButtons[n]->Hide();
                break;
            }
            // A folder or a pipe named like a map is no map.
            if (!IsRegularFile(entry->path)) continue;
            char* name = ExtractFileName(entry->path);
            size_t length = strlen(name);
            // A three-letter extension and its dot are cut, so "Forest.vlf" becomes "Forest".
            if (length >= 4 && name[length - 4] == '.') name[length - 4] = '\0';
            // TallyScreen lies in the map folder but is never listed.
            if (strcmp(name, "TallyScreen") == 0)
            {
                free(name);
                continue;
            }
            rowButtons[n]->Show();
            rowTexts[n]->SetText(name);
            rowMaps[n]->SetMap(name);
            // levelCount counts the filled rows and is not reset here.
            levelCount++;
            free(name);
            break;
        }
    }
}

void GUISLevelSelect::ResetMenu()
{
    optionsOpen = false;
    selection = 0;
    itemCount = 4;
}

void GUISLevelSelect::OpenOptions()
{
    optionsOpen = true;
    selection = 0;
    itemCount = 4;
}

bool GUISLevelSelect::HandleEvent(int event, int x, int y)
{
    // The rows are asked only on the level list; the pages (OnEvent) count
    // every other event.
    return RouteEvent(event, x, y, page == PAGE_LEVELS, true);
}

bool GUISLevelSelect::OnEvent(int event, int x, int y)
{
    return UpdatePages(event, x, y);
}

bool GUISLevelSelect::UpdatePages(int event, int, int)
{
    // Mouse buttons count like ticks, so a click shortens a splash page.
    if (page <= PAGE_CUBE)
    {
        pageTimer++;
        // A splash page lasts kPageTicks + 1 events; reaching the title opens the main menu at its
        // first item.
        if (pageTimer > kPageTicks)
        {
            pageTimer = 0;
            page++;
            if (page == PAGE_TITLE) ResetMenu();
        }
    }
    else if (page == PAGE_TITLE)
    {
        // The menu ignores input for the first kFadeTicks events on the title.
        if (pageTimer < kFadeTicks) pageTimer++;
        else UpdateMenuControls(event);
    }
    else if (page == PAGE_LEVELS && levelCount == 1 && rowButtons[0])
    {
        // One level needs no choosing. Its executors hide the screen, which
        // ends the events here.
        rowButtons[0]->RunExecutors();
    }
    // False for every page.
    return false;
}

void GUISLevelSelect::StartNamedLevel(const char* name, const char* choice)
{
    for (int i = 0; i < kRowCount; i++)
    {
        const char* text = rowTexts[i] ? rowTexts[i]->GetText() : nullptr;
        // Row texts match ignoring case, and a matching row starts without the file check below.
        if (text && strcasecmp(text, name) == 0)
        {
            if (rowButtons[i]) rowButtons[i]->RunExecutors();
            return;
        }
    }
    // The list keeps the first 20 maps only: one more that sorts before this
    // one (a new level, an editor's backup) pushes it out, and the story
    // would not start at all.
    std::string path = std::string(kMapFolder) + name + ".vlf";
    DataFileError error;
    if (!CheckDataFile(path.c_str(), &error))
    {
        // For example: "Error, Data/Maps/Tutorial.vlf not found, cannot start New Game."
        if (error.missing) fprintf(stderr, "Error, %s not found, cannot start %s.\n", path.c_str(), choice);
        else
            fprintf(stderr, "Error, %s could not be read (%s), cannot start %s.\n", path.c_str(), error.reason,
                    choice);
        return;
    }
    if (!namedMap) return;
    namedMap->SetMap(name);
    // The same four executors a row button holds, run here in array order.
    for (RootExecutor* executor : namedExecutors) executor->Exec();
}

void GUISLevelSelect::UpdateMenuControls(int event)
{
    // Only ticks read the controls.
    if (event != GUI_EVENT_TICK) return;
    ControlManager* controls = GetControlManager();

    if (Pressed(controls, "Up"))
    {
        // Up and Down stop at the ends instead of wrapping, but the sound plays even there.
        if (selection > 0) selection--;
        PlaySound("MenuToggle");
    }
    else if (Pressed(controls, "Down"))
    {
        if (selection < itemCount - 1) selection++;
        PlaySound("MenuToggle");
    }

    // Left and Right change a volume by 0.1 only on options rows 1 and 2; "MenuChange" plays on
    // any row.
    if (optionsOpen)
    {
        float step = 0.0f;
        if (Pressed(controls, "Left")) step = -0.1f;
        else if (Pressed(controls, "Right")) step = 0.1f;
        if (step != 0.0f)
        {
            AudioManager* audio = GetAudioManager();
            if (audio && selection == 1) audio->AdjustMusicVolume(step);
            if (audio && selection == 2) audio->AdjustSoundVolume(step);
            PlaySound("MenuChange");
        }
    }

    // Jump acts on the selection as already moved by this tick's Up or Down.
    if (Pressed(controls, "Jump"))
    {
        bool story = IsStoryMode();
        if (!optionsOpen)
        {
            switch (selection)
            {
            case 0:
            case 1:
                PlaySound("MenuSelect");
                if (story)
                {
                    if (selection == 0) StartNamedLevel("Tutorial", "New Game");
                    else StartNamedLevel("StageSelect", "Skip Tutorial");
                }
                else
                {
                    // Outside story mode, New Game and Skip Tutorial both lead to the level list.
                    pageTimer = 0;
                    page = PAGE_LEVELS;
                }
                break;
            case 2:
                OpenOptions();
                PlaySound("MenuSelect");
                break;
            case 3:
                RequestQuit();
                PlaySound("MenuSelect");
                break;
            default:
                break;
            }
        }
        else if (selection == 0)
        {
            // In the options, Jump acts only on Toggle Fullscreen and Back; the volume rows ignore
            // it.
            if (DisplayManager* display = GetDisplayManager()) display->ToggleFullscreen();
            PlaySound("MenuSelect");
        }
        else if (selection == 3)
        {
            ResetMenu();
            PlaySound("MenuSelect");
        }
    }

    if (Pressed(controls, "Shoot"))
    {
        // Shoot leaves the options; on the main menu it only plays the cancel sound.
        if (optionsOpen) ResetMenu();
        PlaySound("MenuCancel");
    }
}

void GUISLevelSelect::DrawMenu()
{
    const char* const* rows = optionsOpen ? kOptionsMenu : kMainMenu;
    for (int i = 0; i < 4; i++) menuFont->DrawTextAt(0.0f, 128.0f + 8.0f * static_cast<float>(i), rows[i]);
    if (optionsOpen)
    {
        // Twelve characters and the terminator, as FormatVolumeGauge writes them.
        char gauge[13];
        FormatVolumeGauge(AudioManager::musicVolume, gauge);
        // The gauges sit at x 70 on the Music and Sound rows, y 136 and 144.
        menuFont->DrawTextAt(70.0f, 136.0f, gauge);
        FormatVolumeGauge(AudioManager::soundVolume, gauge);
        menuFont->DrawTextAt(70.0f, 144.0f, gauge);
    }
    menuFont->DrawTextAt(2.0f, 128.0f + 8.0f * static_cast<float>(selection), ")");
    menuFont->DrawTextAt(1.0f, 172.0f, "Arrows to move, z/jump to select.");
}

void GUISLevelSelect::DrawFade()
{
    float alpha = PageFadeAlpha(pageTimer);
    // From pageTimer 15 to 45 nothing is drawn.
    if (alpha <= 0.0f) return;
    ScreenRecord* screen = GetScreenRecord();
    // Covers the whole output size, as ScreenRecord reports it.
    DrawRectFilled(0.0f, 0.0f, static_cast<float>(screen->outputWidth), static_cast<float>(screen->outputHeight), 0.0f, 0.0f,
                   0.0f, alpha);
}

void GUISLevelSelect::DrawContents()
{
    if (page == PAGE_LEVELS)
    {
        // The level list draws only its children, with no picture and no fade.
        GUIBaseObject::DrawContents();
        return;
    }
    // The pages are pictures of 960 by 720, the menu and the fade are drawn
    // on the logical screen.
    PushOrthoProjection(960, 720);
    if (Texture* image = GetPageImage(page)) image->DrawAt(0, 0);
    PopProjection();
    PushLogicalProjection();
    if (page == PAGE_TITLE)
    {
        DrawMenu();
        PopProjection();
        // On the title the fade is drawn after the menu, so it darkens the menu as well.
        DrawFade();
        return;
    }
    DrawFade();
    PopProjection();
}

GUISLevelSelect* GetLevelSelect()
{
    GUIManager* gui = GetGUIManager();
    return gui ? dynamic_cast<GUISLevelSelect*>(gui->FindObject("LevelSelect")) : nullptr;
}

void ReturnToLevelSelectAfterFailedLoad()
{
    // Does nothing when there is no level select object.
    if (GUISLevelSelect* select = GetLevelSelect()) select->ReturnFromFailedLoad();
}
