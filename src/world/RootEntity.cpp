/*
 * Gives every entity its default behaviour. The virtuals do nothing, answer false, or warn on
 * stderr; alongside them sit the name, the spare values, the solid-bounds box and the non-virtual
 * helpers built on those virtuals. The constructor creates a strict DataList and a heap name, and
 * the destructor frees both. AsLiveEntity and the hitbox offset helpers are free functions beside
 * the class.
 */
#include "world/RootEntity.h"

#include "core/OptionsManager.h"
#include "core/TextHelpers.h"
#include "scripting/DataList.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

RootEntity::RootEntity()
    : name(nullptr), enabled(true), spareInt(0), spareFloats{0.0f, 0.0f, 0.0f, 0.0f}, dataList(new DataList()),
      depth(-2.0f), destruct(false), spareFlag(false), noSolidArea(false), solidBoundsSet(false), solidLeft(0.0f),
      solidTop(0.0f), solidRight(0.0f), solidBottom(0.0f)
{
    // Starts with a placeholder so the entity has a name before any SetName.
    ResetString(&name, "Unnamed Entity");
    dataList->SetStrict(1);
}

RootEntity::~RootEntity()
{
    delete dataList;
    free(name);
}

void RootEntity::GetPosition(float* x, float* y, float* z)
{
    // Warns instead of failing; every output pointer that is not null receives 0.
    fprintf(stderr, "Warning:  Entity of type %i does not have a position function\n", typeCode);
    fprintf(stderr, "Id of this object is %i\n", objectId);
    if (x) *x = 0.0f;
    if (y) *y = 0.0f;
    if (z) *z = 0.0f;
}

bool RootEntity::IsSideBlocked(int)
{
    return false;
}

bool RootEntity::IsSolidAt(int, int)
{
    // Records that this default answered, which HasNoSolidArea then reports.
    noSolidArea = true;
    return false;
}

void RootEntity::SetSolidBounds(float left, float top, float right, float bottom)
{
    // Once set, the box stays in force; each later call only replaces its edges.
    solidBoundsSet = true;
    solidLeft = left;
    solidTop = top;
    solidRight = right;
    solidBottom = bottom;
}

bool RootEntity::IsCollidable()
{
    return false;
}

void RootEntity::GetHitbox(Hitbox*)
{
    fprintf(stderr, "RootEntity::GetHitbox error, no subclass has implemented this function.\n");
}

void RootEntity::SetPositionAutoCenter(float, float, float)
{
    fprintf(stderr, "RootEntity::SetPositionAutoCenter error, no subclass has implemented this function.\n");
}

bool RootEntity::IsEnemy()
{
    return false;
}

void RootEntity::ApplyPush(float, float, float)
{
}

void RootEntity::Update()
{
}

void RootEntity::EmulateInput()
{
}

void RootEntity::Render()
{
}

void RootEntity::SecondaryPass()
{
}

void RootEntity::DrawHitbox(Hitbox box)
{
    OptionsManager* options = GetOptionsManager();
    if (!options || !options->GetBool("ShowHitboxes")) return;
    // The outline starts at the current origin, so only the size matters: left 10 and right 26
    // give w = 16.
    float w = box.right - box.left;
    float h = box.bottom - box.top;
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(w, 0.0f);
    glVertex2f(w, h);
    glVertex2f(0.0f, h);
    glEnd();
    // Turns texturing back on and resets the colour to white so later textured draws are not
    // tinted red.
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void RootEntity::SetName(const char* text)
{
    ResetString(&name, text);
}

void RootEntity::SetSpareFloats(float a, float b, float c, float d)
{
    spareFloats[0] = a;
    spareFloats[1] = b;
    spareFloats[2] = c;
    spareFloats[3] = d;
}

void RootEntity::FetchPosition(float* x, float* y, float* z)
{
    // Non-virtual entry point that dispatches to the subclass's GetPosition.
    GetPosition(x, y, z);
}

void RootEntity::UpdateIfEnabled()
{
    // A disabled entity skips Update entirely, whatever its subclass does.
    if (enabled) Update();
}

bool RootEntity::IsSideBlockedByName(const char* side)
{
    if (!side) return false;
    // The index in this table is the side number IsSideBlocked takes, so "Right" asks side 2.
    static const char* const kSides[] = {"Left", "Top", "Right", "Bottom"};
    for (int i = 0; i < 4; i++)
    {
        if (strcmp(side, kSides[i]) == 0) return IsSideBlocked(i);
    }
    return false;
}

RootEntity* AsLiveEntity(void* object)
{
    // Only a registered RootObject may be cast at all; its dynamic type then
    // says whether it is an entity.
    if (!IsLiveRootObject(object)) return nullptr;
    return dynamic_cast<RootEntity*>(static_cast<RootObject*>(object));
}

void OffsetHitboxX(Hitbox* box, float dx)
{
    if (!box) return;
    box->left += dx;
    box->right += dx;
    // The anchor moves with the edges so the box keeps its shape around it.
    box->x += dx;
}

void OffsetHitboxY(Hitbox* box, float dy)
{
    if (!box) return;
    box->top += dy;
    box->bottom += dy;
    box->y += dy;
}
