/*
 * An executor that looks its stored key up among the GUI manager's objects and sets that object's
 * visibility to the stored flag; the key is a private copy freed on destruction.
 */
#include "gui/GUIExec_ShowHideObject.h"

#include "core/TextHelpers.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"

#include <cstdio>
#include <cstdlib>

GUIExec_ShowHideObject::GUIExec_ShowHideObject() : objectKey(nullptr), show(true)
{
}

GUIExec_ShowHideObject::~GUIExec_ShowHideObject()
{
    free(objectKey);
}

void GUIExec_ShowHideObject::SetObject(const char* key)
{
    ResetString(&objectKey, key);
}

void GUIExec_ShowHideObject::Exec()
{
    GUIManager* gui = GetGUIManager();
    // When there is no manager or no object under the key, nothing changes.
    if (GUIBaseObject* object = gui ? gui->FindObject(objectKey) : nullptr) object->SetVisible(show);
    fprintf(stderr, "Showed %s\n", objectKey ? objectKey : "(null)");
}
