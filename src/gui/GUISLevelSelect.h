#pragma once

#include "gui/GUIBaseObject.h"

class Font;
class GUIButton;
class GUITextLine;
class RootExecutor;
class Texture;
class TransExec_AnyToMap;

// The screen the level-select gear runs: three splash pages, each faded in
// and out, the title page with its keyboard menu and the options menu, and
// a mouse-driven list of up to 20 levels made from the map files on disk.
class GUISLevelSelect : public GUIBaseObject
{
public:
    static const int kRowCount = 20;
    static const int kPageTicks = 60;
    static const int kFadeTicks = 15;
    enum Page
    {
        PAGE_ZAVET = 0,
        PAGE_LOGO = 1,
        PAGE_CUBE = 2,
        PAGE_TITLE = 3,
        PAGE_LEVELS = 4,
    };

    // Loads the menu font "Data/Graphics/MenuAlphabet.png".
    GUISLevelSelect();
    // Frees the rows' executors along with the rows.
    ~GUISLevelSelect() override;

    bool HandleEvent(int event, int x, int y) override;
    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;

    // Once, at start-up: the 20 rows with their executors, then the pages'
    // pictures.
    void Setup();
    // Back to the first splash page with the title music; the first Open of
    // the process also shows the screen and fills the rows from the maps.
    void Open();
    void ResetMenu();
    void OpenOptions();
    // A level chosen here did not load: the screen shows again with the
    // title music, on the level list, or on the title in story mode and when
    // the list holds one level (which it would start again at once).
    void ReturnFromFailedLoad();

    // Counts the event on the current page and moves between pages; on the
    // title page the menu takes the ticks. Always 0.
    bool UpdatePages(int event, int x, int y);
    void UpdateMenuControls(int event);

    int GetPage() const { return page; }
    int GetPageTimer() const { return pageTimer; }
    int GetSelection() const { return selection; }
    int GetItemCount() const { return itemCount; }
    bool IsOptionsOpen() const { return optionsOpen; }
    int GetLevelCount() const { return levelCount; }
    GUITextLine* GetRowText(int i) const { return (i >= 0 && i < kRowCount) ? rowTexts[i] : nullptr; }
    GUIButton* GetRowButton(int i) const { return (i >= 0 && i < kRowCount) ? rowButtons[i] : nullptr; }
    TransExec_AnyToMap* GetRowMap(int i) const { return (i >= 0 && i < kRowCount) ? rowMaps[i] : nullptr; }
    Texture* GetPageImage(int page) const;
    Font* GetMenuFont() const { return menuFont; }

    // Set by the first Open of the process.
    static bool openedBefore;

private:
    static void ForgetImage(const void* object, void* context);
    // The four executors a row's button runs, in order, around the map
    // executor that follows the transition.
    static void MakeStartExecutors(TransExec_AnyToMap* map, RootExecutor* executors[4]);
    void FillRows();
    // In story mode: the first row whose text is name (any case) starts its
    // level. A map that has no row (the list is full before it) starts by
    // name the same way, when its file is there; choice is the menu row's
    // text for the message when it is not.
    void StartNamedLevel(const char* name, const char* choice);
    void DrawMenu();
    void DrawFade();

    int levelCount;
    GUITextLine* rowTexts[kRowCount];
    GUIButton* rowButtons[kRowCount];
    TransExec_AnyToMap* rowMaps[kRowCount];
    // The four executors each row's button borrows, in the order attached.
    RootExecutor* rowExecutors[kRowCount][4];
    // The same for a level the title menu starts by name.
    TransExec_AnyToMap* namedMap;
    RootExecutor* namedExecutors[4];
    int pageTimer;
    int page;
    Texture* titleImage;
    Texture* logoImage;
    Texture* cubeImage;
    Texture* zavetImage;
    Font* menuFont;
    bool optionsOpen;
    int selection;
    int itemCount;
};

// The GUI object "LevelSelect", or NULL when there is none (or it is not the
// level select).
GUISLevelSelect* GetLevelSelect();

// The gauge of a volume from 0 to 1: "(", ten places and ")", with an "I" at
// place 1 + the whole tenths of the volume, kept within the ten places.
// buffer holds at least 13 bytes.
void FormatVolumeGauge(float volume, char* buffer);
