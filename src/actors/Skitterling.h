#pragma once

#include "actors/RootEnemy.h"
#include "graphics/Color.h"

class Texture;

// A small enemy that either hovers in place, bobbing, in one of eight
// random colour schemes, or, made while the bat switch is on, circles its
// spawn spot as a bat.
class Skitterling : public RootEnemy
{
public:
    static const int kVariants = 8;
    static const int kSwapColors = 3;

    // Process-wide: Skitterlings made while it is on are bats.
    static bool batFlag;

    Skitterling();

    void Update() override;
    void Render() override;
    void SetPosition(float x, float y) override;
    void OnStomped() override;

    // Fills the colour table once; nothing after the first call.
    static void InitPaletteTable();
    static bool IsPaletteTableReady() { return paletteTableReady; }
    // The colours a variant puts in place of the three source colours.
    static Color GetPaletteColor(int variant, int k);
    static Color GetSourceColor(int k);
    // Back to before InitPaletteTable, for a fresh process state.
    static void ResetProcessValues();

    bool IsBat() const { return isBat; }
    // -1 draws its own colours; 0 to 7 a row of the table.
    int GetColorVariant() const { return colorVariant; }
    void SetColorVariant(int variant) { colorVariant = variant; }
    int GetTickCounter() const { return tickCounter; }
    void SetTickCounter(int ticks) { tickCounter = ticks; }
    float GetSpotX() const { return spotX; }
    float GetSpotY() const { return spotY; }

private:
    void RenderHovering(Texture* frame);
    void RenderBat(Texture* frame);

    bool isBat;
    float spotX;
    float spotY;
    int colorVariant;
    int tickCounter;
    Texture* frames[6];
    float fallSpeed;

    static bool paletteTableReady;
    static Color paletteTable[kVariants][kSwapColors];
};
