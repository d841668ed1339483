/*
 * Gives a renderable zero depth and no drawing by default, and compares two list nodes by the
 * depths of the renderables they hold, with near-equal depths as ties.
 */
#include "gui/IRenderable.h"

#include "core/NamedList.h"

#include <cmath>

IRenderable::IRenderable() = default;

IRenderable::~IRenderable() = default;

float IRenderable::GetDepth()
{
    return 0.0f;
}

void IRenderable::Render(void*)
{
}

void IRenderable::AddToRenderList(NamedList* list)
{
    if (list) list->PushBack("X", this, nullptr);
}

void IRenderable::ReservedHook()
{
}

int CompareRenderDepth(const NamedListNode* a, const NamedListNode* b)
{
    float depthA = static_cast<IRenderable*>(a->data)->GetDepth();
    float depthB = static_cast<IRenderable*>(b->data)->GetDepth();
    // Depths 2.0 and 3.0 give -1, so the shallower node sorts first.
    if (std::fabs(depthA - depthB) <= 1e-7f) return 0;
    return depthA > depthB ? 1 : -1;
}
