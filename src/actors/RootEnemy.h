#pragma once

#include "actors/LibraryBorrows.h"
#include "core/Hitbox.h"
#include "world/RootEntity.h"

class Texture;

// Base of every enemy class. The player and the letter deal with any enemy
// only through the seven operations below, GetTop and IsHitBy, never by its
// class.
class RootEnemy : public RootEntity
{
public:
    RootEnemy();
    ~RootEnemy() override;

    bool IsEnemy() override;

    // The operations every enemy class answers, in the order the classes
    // know them by (after RootEntity's).
    virtual bool IsBouncy();
    // The box misses the active camera's view grown by 100 pixels a side.
    virtual bool IsOutsideView();
    // The box's left and top edges go there, its size kept; the anchor is
    // the box centre.
    virtual void SetPosition(float x, float y);
    // Not defeated, the player box overlaps and its bottom lies in the stomp
    // window: from the top edge down by the falling speed, at least 5 pixels.
    virtual bool IsStompedBy(Hitbox player, float vx, float vy);
    // Not defeated, and the player box overlaps the box less its harmless
    // upper 5 pixels.
    virtual bool TouchesPlayer(Hitbox player);
    virtual void OnStomped();
    virtual void OnShot();

    float GetTop() const { return box.top; }
    // A letter's box hits an enemy that is not defeated and overlaps it.
    bool IsHitBy(Hitbox other) const;
    // Drops the box a pixel at a time until the row under it is solid, so it
    // stands on the first solid row below where it was placed.
    void SnapToGround();
    // Every class's Render calls it after its picture, inside its translation.
    void PostRender();

    const Hitbox& GetBox() const { return box; }
    bool IsDefeated() const { return defeated; }
    float GetDrawOffsetX() const { return drawOffsetX; }
    float GetDrawOffsetY() const { return drawOffsetY; }

protected:
    // Steps the small enemies share.
    // Sets the destruct flag once the box has left the view grown by 100
    // pixels; true when it did, and the update ends there.
    bool DestructIfOutsideView();
    // A beaten enemy rises, then falls ever faster through the scenery.
    void FallDefeated(float* fallSpeed);
    // A stomp or a letter beats it once: it starts its fall and gives the
    // player one combo point.
    void Defeat(float* fallSpeed);
    // Translated to the box's corner at the enemy's depth: the frame (when
    // there is one) at the draw offset, mirrored by flags, then PostRender.
    void DrawFrame(Texture* frame, int flags);
    // Mirror flags of a frame: upside down while defeated.
    int DefeatedFlags() const { return defeated ? 2 : 0; }

    // The two tests with the window and the harmless band as parameters:
    // the bosses that stand taller use 10 where the others use 5.
    bool InStompWindow(Hitbox player, float vy, float window) const;
    bool TouchesBelow(Hitbox player, float harmless) const;

    bool defeated;
    int health;
    float drawOffsetX;
    float drawOffsetY;
    Hitbox box;
    // The enemy's pictures, borrowed from the DataLibrary.
    LibraryBorrows pictures;
};
