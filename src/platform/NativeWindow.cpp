/*
 * Names the product and offers a window lookup that finds nothing.
 */
#include "platform/NativeWindow.h"

const char kProductCodeName[] = "PelluMarrowqst";

void* FindNativeWindow(const char*)
{
    return nullptr;
}
