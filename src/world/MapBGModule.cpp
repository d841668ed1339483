/*
 * Owns a map's background packs, steps their crossfades each tick and draws them each frame.
 * Render places each listed, drawable pack relative to the camera view, after shifting and scaling
 * that view by gBGStaticView. It works out each pack's slide from the view's scroll fraction and
 * plans which rows of earlier packs a later pack hides, then draws each pack with its incoming
 * crossfade image over it. A forget listener, held for the module's whole life, clears every pack
 * pointer to a texture the library forgets, and Clear makes the library forget the packs before it
 * frees them.
 */
#include "world/MapBGModule.h"

#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "graphics/FillCuts.h"
#include "graphics/Projection.h"
#include "graphics/ScreenRecord.h"
#include "graphics/Texture.h"
#include "scripting/DataLibrary.h"
#include "world/Camera.h"

#include <GL/gl.h>
#include <cstdlib>
#include <initializer_list>
#include <vector>

BGStaticView gBGStaticView = {1.0f, 1.0f, 0.0f, 0.0f};

void ResetBGStaticView()
{
    gBGStaticView = BGStaticView{1.0f, 1.0f, 0.0f, 0.0f};
}

namespace
{
// Passes ResetBGStaticView to ProcessReset under these names when static objects are set up.
const ProcessReset kReset("world", "background view transform", ResetBGStaticView);
}

BGPack* CreateBGPack(float depth, const char* path, float x1, float y1, float x2, float y2)
{
    BGPack* pack = static_cast<BGPack*>(malloc(sizeof(BGPack)));
    // A new pack is active at once, but Render still skips it until it has an image.
    pack->active = 1;
    pack->depth = depth;
    pack->image = FindLibraryTexture(GetDataLibrary(), path);
    pack->x1 = x1;
    pack->y1 = y1;
    pack->x2 = x2;
    pack->y2 = y2;
    pack->repeatX = 1.0f;
    pack->repeatY = 1.0f;
    pack->forceScrollX = 0;
    pack->forceScrollY = 0;
    pack->crossfade = 0;
    pack->crossfadeCounter = 0;
    // The period starts at 1 so that Render's counter-over-period alpha never divides by zero.
    pack->crossfadePeriod = 1;
    pack->crossfadeValue = 0;
    pack->crossfadeImageCount = 0;
    pack->crossfadeImages = nullptr;
    return pack;
}

void SetPackAppearances(BGPack* pack, float repeatX, float repeatY)
{
    if (!pack || !pack->image) return;
    // Written as not-greater-than-zero so that NaN counts are refused too.
    if (!(repeatX > 0.0f) || !(repeatY > 0.0f)) return;
    if (pack->image->GetWidth() == 0 || pack->image->GetHeight() == 0) return;
    pack->repeatX = repeatX;
    pack->repeatY = repeatY;
}

void SetPackCrossfadeSlots(BGPack* pack, int n)
{
    if (!pack) return;
    free(pack->crossfadeImages);
    pack->crossfadeImages = nullptr;
    pack->crossfadeImageCount = 0;
    if (n <= 0) return;
    // A count too large to allocate leaves the pack without slots.
    pack->crossfadeImages = static_cast<Texture**>(calloc(static_cast<size_t>(n), sizeof(Texture*)));
    if (pack->crossfadeImages) pack->crossfadeImageCount = n;
}

void DeleteBGPack(void* pack)
{
    if (!pack) return;
    free(static_cast<BGPack*>(pack)->crossfadeImages);
    free(pack);
}

float PackSlide(float packLow, float packHigh, float viewLow, float viewHigh, float pictureSize, float screenSize,
                float fraction)
{
    float packSize = packHigh - packLow;
    bool inside = packLow >= viewLow && packHigh <= viewHigh;
    // For example, a pack from 0 to 1280 with a 512-wide picture, a view from 160 to 480, a 320
    // screen and a fraction of 0.25 is not inside the view and is not narrower than the screen, so
    // it slides 0.25 * (1280 - 512) = 192.
    if (inside || packSize < screenSize) return 0.0f;
    return fraction * (packSize - pictureSize);
}

float ScrollFraction(float viewLow, float boundaryHigh, float viewSize)
{
    float room = boundaryHigh - viewSize;
    // A map no wider than the view has no room to scroll through: shifted
    // by the static offset it would otherwise divide by zero.
    if (viewLow == 0.0f || room == 0.0f) return 0.0f;
    return viewLow / room;
}

MapBGModule::MapBGModule() : packs(new NamedList(true)), unlisted(new NamedList(true))
{
    AddForgetListener(Forget, this);
}

MapBGModule::~MapBGModule()
{
    RemoveForgetListener(Forget, this);
    // Clear runs while the lists still exist, so that the library forgets each pack before it is
    // freed.
    Clear();
    delete packs;
    delete unlisted;
}

void MapBGModule::AddPack(const char* name, BGPack* pack)
{
    if (!pack) return;
    // The name "X" marks an unlisted pack. Update and Render go through packs only.
    if (name) packs->PushBack(name, pack, DeleteBGPack);
    else unlisted->PushBack("X", pack, DeleteBGPack);
}

void MapBGModule::Clear()
{
    if (DataLibrary* library = GetDataLibrary())
    {
        for (NamedList* list : {packs, unlisted})
            for (void* pack = list->Begin(); pack; pack = list->Next()) library->ForgetObject(pack);
    }
    packs->Clear();
    unlisted->Clear();
}

bool MapBGModule::HoldsPack(const void* object) const
{
    return object && (packs->ContainsData(object) || unlisted->ContainsData(object));
}

void MapBGModule::Forget(const void* object, void* context)
{
    static_cast<MapBGModule*>(context)->DropImage(object);
}

void MapBGModule::DropImage(const void* texture)
{
    // Both lists are searched, because an unlisted pack can still hold the texture.
    for (NamedList* list : {packs, unlisted})
    {
        for (void* data = list->Begin(); data; data = list->Next())
        {
            BGPack* pack = static_cast<BGPack*>(data);
            if (pack->image == texture) pack->image = nullptr;
            for (int i = 0; i < pack->crossfadeImageCount; i++)
                if (pack->crossfadeImages[i] == texture) pack->crossfadeImages[i] = nullptr;
        }
    }
}

// Unlisted packs never step. The counter counts up once a tick, and when it reaches the period it
// goes back to 0 and the images rotate.
void MapBGModule::Update()
{
    for (void* data = packs->Begin(); data; data = packs->Next())
    {
        BGPack* pack = static_cast<BGPack*>(data);
        if (!pack->crossfade) continue;
        pack->crossfadeCounter++;
        // With a period of 3 the counter reads 1 and then 2, and the third tick resets it and
        // rotates. Render draws the incoming image at an alpha of 0, 1/3 and then 2/3.
        if (pack->crossfadeCounter < pack->crossfadePeriod) continue;
        pack->crossfadeCounter = 0;
        int count = pack->crossfadeImageCount;
        // A crossfading pack with no slots still cycles its counter but never changes its image.
        if (count <= 0 || !pack->crossfadeImages) continue;
        Texture* incoming = pack->crossfadeImages[0];
        for (int i = 0; i + 1 < count; i++) pack->crossfadeImages[i] = pack->crossfadeImages[i + 1];
        // The outgoing image goes into the last slot and the others move down one, so the table
        // cycles. A null slot can become the image, and Render then skips the pack.
        pack->crossfadeImages[count - 1] = pack->image;
        pack->image = incoming;
    }
}

namespace
{
// The picture's quad: t runs from the repeat count at the top edge to 0 at
// the bottom, and the texture's wrap mode repeats it.
void DrawRepeatedQuad(float w, float h, float repeatX, float repeatY)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, repeatY);
    glVertex2f(0, 0);
    glTexCoord2f(repeatX, repeatY);
    glVertex2f(w, 0);
    glTexCoord2f(repeatX, 0);
    glVertex2f(w, h);
    glTexCoord2f(0, 0);
    glVertex2f(0, h);
    glEnd();
}

void ObservePackImage(const Texture* image, float w, float h, float repeatX, float repeatY)
{
    float x = static_cast<float>(image->GetOffsetX()), y = static_cast<float>(image->GetOffsetY());
    ObserveQuad(*image, x, y, x + w, y + h, 0.0f, repeatX, repeatY, 0.0f);
}

void DrawPackImage(Texture* image, float w, float h, float repeatX, float repeatY)
{
    image->Bind();
    image->PushOffset();
    DrawRepeatedQuad(w, h, repeatX, repeatY);
    image->PopOffset();
}

// One pack as this frame draws it: translated to (x, y) at its depth, then
// by its slide, its quad w by h.
struct PackPlacement
{
    BGPack* pack = nullptr;
    float x = 0, y = 0, slideX = 0, slideY = 0, w = 0, h = 0;
    QuadCuts cuts;
};

// Pushes the pack's place onto the model-view stack, in white.
void PushPlacement(const PackPlacement& at)
{
    PushModelView();
    glTranslatef(at.x, at.y, at.pack->depth);
    glTranslatef(at.slideX, at.slideY, 0);
    glColor4f(1, 1, 1, 1);
}

// The rows each pack shows in. The packs are drawn first in the frame, onto
// a depth buffer just cleared: a pack whose depth passes wherever those
// before it drew replaces them wherever its texels are opaque, so they
// leave those rows out.
void PlanPackCuts(std::vector<PackPlacement>* placed)
{
    // Each pack's cuts are planned under its own placement, and the model-view is popped again so
    // that every pack plans from the same base.
    for (PackPlacement& at : *placed)
    {
        Texture* image = at.pack->image;
        PushPlacement(at);
        float x = static_cast<float>(image->GetOffsetX()), y = static_cast<float>(image->GetOffsetY());
        at.cuts.Plan(*image, x, y, x + at.w, y + at.h, 0.0f, at.pack->repeatX, at.pack->repeatY, 0.0f);
        PopModelView();
    }
    // A later pack hides its rows from earlier packs only when its cuts cover every earlier pack's
    // cuts. One failed check leaves all the earlier packs whole.
    for (size_t j = 1; j < placed->size(); j++)
    {
        const QuadCuts& cover = (*placed)[j].cuts;
        bool passes = true;
        for (size_t i = 0; i < j && passes; i++) passes = cover.Covers((*placed)[i].cuts);
        if (!passes) continue;
        for (size_t i = 0; i < j; i++) cover.HideUnder(&(*placed)[i].cuts);
    }
}
}

void MapBGModule::Render()
{
    // Every return below pops this print.
    DebugPushPrint(false, "[BG Module] Begin Render.\n");
    Camera* camera = GetActiveCamera();
    if (!camera)
    {
        DebugPopPrint("[BG Module] Complete Render.\n");
        return;
    }
    float maxX = 0.0f, maxY = 0.0f;
    camera->GetBoundaries(nullptr, nullptr, &maxX, &maxY);
    Hitbox view = camera->GetViewHitbox();
    PushModelView();

    float w = view.right - view.left;
    float h = view.bottom - view.top;
    // For example, a view left of 100 with an offset of 20 and a scale of 0.5 gives a left of 60.
    float left = (view.left + gBGStaticView.offsetX) * gBGStaticView.scaleX;
    float top = (view.top + gBGStaticView.offsetY) * gBGStaticView.scaleY;
    float right = left + w;
    float bottom = top + h;
    float fx = ScrollFraction(left, maxX, w);
    float fy = ScrollFraction(top, maxY, h);
    ScreenRecord* screen = GetScreenRecord();
    float screenW = static_cast<float>(screen->logicalWidth);
    float screenH = static_cast<float>(screen->logicalHeight);

    glEnable(GL_TEXTURE_2D);
    // Where each pack is drawn, first for all of them, so that a pack whose
    // rows a later pack covers with opaque texels leaves them out.
    std::vector<PackPlacement> placed;
    for (void* data = packs->Begin(); data; data = packs->Next())
    {
        BGPack* pack = static_cast<BGPack*>(data);
        Texture* image = pack->image;
        // Inactive packs and packs with no image are skipped. The NaN-proof repeat test also skips
        // counts that are not positive.
        if (!pack->active || !image || !(pack->repeatX > 0.0f) || !(pack->repeatY > 0.0f)) continue;
        PackPlacement at;
        at.pack = pack;
        at.x = pack->x1 - left;
        at.y = pack->y1 - top;
        at.slideX = PackSlide(pack->x1, pack->x2, left, right, image->GetFullWidth() * pack->repeatX, screenW, fx);
        at.slideY = PackSlide(pack->y1, pack->y2, top, bottom, image->GetFullHeight() * pack->repeatY, screenH, fy);
        at.w = image->GetWidth() * pack->repeatX;
        at.h = image->GetHeight() * pack->repeatY;
        placed.push_back(at);
    }
    PlanPackCuts(&placed);

    for (PackPlacement& at : placed)
    {
        BGPack* pack = at.pack;
        PushPlacement(at);
        ObservePackImage(pack->image, at.w, at.h, pack->repeatX, pack->repeatY);
        at.cuts.Draw([&] { DrawPackImage(pack->image, at.w, at.h, pack->repeatX, pack->repeatY); });
        // The incoming image is drawn over the whole quad, without cuts, at an alpha that grows
        // with the counter.
        if (pack->crossfade && pack->crossfadeImageCount >= 1 && pack->crossfadeImages && pack->crossfadeImages[0])
        {
            glColor4f(1, 1, 1, static_cast<float>(pack->crossfadeCounter) / static_cast<float>(pack->crossfadePeriod));
            ObservePackImage(pack->crossfadeImages[0], at.w, at.h, pack->repeatX, pack->repeatY);
            DrawPackImage(pack->crossfadeImages[0], at.w, at.h, pack->repeatX, pack->repeatY);
        }
        PopModelView();
    }

    // Balances the PushModelView above, after every pack has popped its own placement.
    PopModelView();
    DebugPopPrint("[BG Module] Complete Render.\n");
}
