#pragma once

#include "core/Hitbox.h"
#include "world/RootEntity.h"

class Texture;

// The letter the player throws: it flies level through walls, hits the
// first enemy its box touches and goes once it hits or has left the view by
// more than 100 pixels.
class MailBullet : public RootEntity
{
public:
    static const char* const kImagePath;

    MailBullet();
    ~MailBullet() override;

    void Update() override;
    void Render() override;

    // The box's left and top edges go there, its size kept.
    void SetPosition(float x, float y);
    // Only vx is applied.
    void SetVelocity(float x, float y);

    const Hitbox& GetBox() const { return box; }
    float GetVX() const { return vx; }
    float GetVY() const { return vy; }
    Texture* GetImage() const { return image; }

private:
    // The image is borrowed from the DataLibrary; a script that destroys it
    // leaves the letter without one.
    static void ForgetImage(const void* object, void* context);

    float drawOffsetX;
    float drawOffsetY;
    Hitbox box;
    float vx;
    float vy;
    Texture* image;
};
