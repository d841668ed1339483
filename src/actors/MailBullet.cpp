/*
 * Moves the thrown letter each update by vx along x and tests it against every entity that is an
 * enemy. The first enemy whose IsHitBy accepts the box ends the loop: the letter marks itself for
 * destruction, calls the enemy's OnShot and plays the hit sound. Afterwards the letter also marks
 * itself once its box no longer overlaps the camera view grown by 100 on every side. The image is
 * borrowed from the library and cleared by the forget listener, and Render skips drawing without
 * it.
 */
#include "actors/MailBullet.h"

#include "actors/RootEnemy.h"
#include "audio/AudioManager.h"
#include "core/Geometry.h"
#include "core/NamedList.h"
#include "graphics/Texture.h"
#include "scripting/DataLibrary.h"
#include "world/Camera.h"
#include "world/EntityManager.h"

#include <GL/gl.h>
#include <climits>

const char* const MailBullet::kImagePath = "Root/Images/Envelope/All/Letter";

namespace
{
const float kLetterDepth = -0.51f;
const float kViewMargin = 100.0f;
}

MailBullet::MailBullet()
    : drawOffsetX(0.0f), drawOffsetY(-5.0f), box(), vx(0.0f), vy(0.0f),
      image(FindLibraryTexture(GetDataLibrary(), kImagePath))
{
    depth = kLetterDepth;
    box.right = 8.0f;
    box.bottom = 10.0f;
    AddForgetListener(ForgetImage, this);
}

MailBullet::~MailBullet()
{
    RemoveForgetListener(ForgetImage, this);
}

void MailBullet::ForgetImage(const void* object, void* context)
{
    MailBullet* letter = static_cast<MailBullet*>(context);
    if (letter->image == object) letter->image = nullptr;
}

void MailBullet::SetPosition(float x, float y)
{
    // Keeps the 8 by 10 size set in the constructor while moving the top-left corner.
    float width = box.right - box.left;
    float height = box.bottom - box.top;
    box.left = x;
    box.top = y;
    box.right = x + width;
    box.bottom = y + height;
}

void MailBullet::SetVelocity(float x, float y)
{
    vx = x;
    vy = y;
}

void MailBullet::Update()
{
    // Only x changes and no terrain is tested, which is why the letter passes through walls.
    OffsetHitboxX(&box, vx);

    if (EntityManager* entities = GetEntityManager())
    {
        // A copy of the list: the enemy's reaction may add or remove entities.
        NamedList* all = entities->GetEntitiesInTypeRange(INT_MIN, INT_MAX);
        for (void* data = all->Begin(); data; data = all->Next())
        {
            RootEntity* entity = static_cast<RootEntity*>(data);
            // IsEnemy filters before the cast, so only entities reporting themselves as enemies
            // are tested.
            RootEnemy* enemy = entity->IsEnemy() ? dynamic_cast<RootEnemy*>(entity) : nullptr;
            if (!enemy || !enemy->IsHitBy(box)) continue;
            // Iteration ends before the enemy reacts, and break means a letter hits only one
            // enemy.
            all->EndIteration();
            SetDestruct(true);
            enemy->OnShot();
            if (AudioManager* audio = GetAudioManager())
            {
                audio->SetSoundFrequencyScale("PelluStomp", 1.0f);
                audio->PlaySound("PelluStomp");
            }
            break;
        }
        // The list returned by the entity manager is freed here, whether or not anything was hit.
        delete all;
    }

    if (Camera* camera = GetActiveCamera())
    {
        Hitbox view = camera->GetViewHitbox();
        view.left -= kViewMargin;
        view.top -= kViewMargin;
        view.right += kViewMargin;
        view.bottom += kViewMargin;
        // For example, a view of 0 to 320 across keeps the letter while its box overlaps -100 to
        // 420.
        if (!HitboxesOverlap(box, view)) SetDestruct(true);
    }
}

void MailBullet::Render()
{
    if (!image) return;
    glTranslatef(box.left, box.top, depth);
    image->DrawFlipped(static_cast<int>(drawOffsetX), static_cast<int>(drawOffsetY), 0);
    glTranslatef(-box.left, -box.top, -depth);
}
