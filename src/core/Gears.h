#pragma once

struct LoopState;

// A gear is three handlers held in the engine record. The event handler of
// every gear is GameGear_HandleEvent.
void GameGear_HandleEvent(LoopState* state);
void GameGear_Timer(LoopState* state);
void GameGear_Render(LoopState* state);
void GameGear_Install();

void LevelSelectGear_HandleEvent(LoopState* state);
void LevelSelectGear_Timer(LoopState* state);
void LevelSelectGear_Render(LoopState* state);
void LevelSelectGear_Install();

void TitleGear_HandleEvent(LoopState* state);
void TitleGear_Timer(LoopState* state);
void TitleGear_Render(LoopState* state);
void TitleGear_Install();

void UpdateFPSCounter(LoopState* state);
