#pragma once

#include "world/RootExecutor.h"

// Shows or hides the GUI object found under a key. One of the world's
// executors, kept with the GUI it acts on.
class GUIExec_ShowHideObject : public RootExecutor
{
public:
    GUIExec_ShowHideObject();
    ~GUIExec_ShowHideObject() override;

    void Exec() override;
    void SetObject(const char* key);
    void SetShow(bool on) { show = on; }
    const char* GetObject() const { return objectKey; }
    bool GetShow() const { return show; }

private:
    char* objectKey;
    bool show;
};
