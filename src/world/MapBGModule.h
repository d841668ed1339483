#pragma once

class NamedList;
class Texture;

// One background pack: a textured rectangle placed in the world, repeated
// across and down, that slides with the camera at its own rate and can
// rotate through a table of images with a crossfade. A plain heap record
// (malloc and free); the images are the DataLibrary's.
struct BGPack
{
    unsigned char active;
    float depth;
    Texture* image;
    float x1, y1, x2, y2;
    float repeatX, repeatY;
    // Stored by "ForceScroll"; drawing ignores them.
    unsigned char forceScrollX, forceScrollY;
    unsigned char crossfade;
    int crossfadeCounter;
    int crossfadePeriod;
    // Stored by "Crossfade"; nothing reads it.
    int crossfadeValue;
    int crossfadeImageCount;
    // Slot 0 is the next image to come in.
    Texture** crossfadeImages;
};

// The view transform every pack is drawn through: the camera's view is
// shifted by the offsets, then scaled. Process-wide; a map load leaves it.
struct BGStaticView
{
    float scaleX, scaleY;
    float offsetX, offsetY;
};
extern BGStaticView gBGStaticView;
// Scale 1 and 1, offset 0 and 0.
void ResetBGStaticView();

// A new pack at the given depth and area whose image is the texture at the
// library path (NULL when there is none); it repeats once each way.
BGPack* CreateBGPack(float depth, const char* path, float x1, float y1, float x2, float y2);
// The repeat counts, only for a pack with an image of non-zero size and
// counts above 0.
void SetPackAppearances(BGPack* pack, float repeatX, float repeatY);
// Replaces the crossfade table with n empty slots (none when n <= 0).
void SetPackCrossfadeSlots(BGPack* pack, int n);
// List deleter: the crossfade table, then the record.
void DeleteBGPack(void* pack);

// How far a pack slides on one axis: a pack wholly inside the view, or
// narrower than the logical screen, stays in place; any other slides by the
// view's scroll fraction across the difference between its area and its
// picture.
float PackSlide(float packLow, float packHigh, float viewLow, float viewHigh, float pictureSize, float screenSize,
                float fraction);
// Where the shifted view stands between the map's two ends: 0 at the low
// end (and for a map no larger than the view), 1 at the high end.
float ScrollFraction(float viewLow, float boundaryHigh, float viewSize);

// The background packs of the current map, in the order they were made:
// their crossfades step once a tick and they draw once a frame, behind the
// entities.
class MapBGModule
{
public:
    MapBGModule();
    ~MapBGModule();

    MapBGModule(const MapBGModule&) = delete;
    MapBGModule& operator=(const MapBGModule&) = delete;

    // Takes the pack over under the name. A pack without a name is not
    // listed (nothing updates or draws it) but is freed at the next Clear,
    // so the script that made it can still set it up.
    void AddPack(const char* name, BGPack* pack);
    // Deletes every pack; the script active object and its saved stack
    // forget them first.
    void Clear();
    // True for a pack this module holds, listed or not.
    bool HoldsPack(const void* object) const;
    NamedList* GetPacks() const { return packs; }

    void Update();
    void Render();

private:
    static void Forget(const void* object, void* context);
    void DropImage(const void* texture);

    NamedList* packs;
    NamedList* unlisted;
};
