#include "game/movement.h"

#include "audio/sfx.h"
#include "config/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/playfield.h"
#include "ui/popups.h"

int FallDelay = 0;
int HoverTimer = 0;
int LeftDelay = 0;
int RightDelay = 0;
int JumpLatch = 0;

namespace {

constexpr int StepFrames = 10;
constexpr int HoverFrames = 20;
constexpr int ProtectFrames = 120;

int Here() { return CellAt(PlayerRow, PlayerCol); }
int Below() { return CellAt(PlayerRow + 1, PlayerCol); }
int Above() { return CellAt(PlayerRow - 1, PlayerCol); }

void Hit(int effect) {
  Health--;
  HurtTimer = ProtectFrames;
  PlaySfx(effect, 1.0f, 1.0f, 0.0f);
}

}  // namespace

bool Blocks(int kind) { return kind == CellWall || kind == CellTintedWall; }
bool Supports(int kind) { return Blocks(kind) || kind == CellLift; }

void ResetMovement() { FallDelay = HoverTimer = LeftDelay = RightDelay = JumpLatch = 0; }

void MovePlayer() {
  bool left = ControlDown(ControlLeft, 1) == 1;
  bool right = ControlDown(ControlRight, 1) == 1;
  bool jump = ControlDown(ControlJump, 1) == 1 || ControlDown(ControlJump2, 1) == 1;

  // A. Falling and hovering.
  bool falling = false;
  if (FallDelay > 0) FallDelay--;
  if (HoverTimer > 0) HoverTimer--;
  if (HoverTimer > 0 && Supports(Below())) HoverTimer = 0;
  if (HoverTimer == 0) {
    falling = !Supports(Below());
    if (falling && FallDelay == 0) {
      FallDelay = StepFrames;
      PlayerRow++;
    }
  }
  // B. Left.
  if (left && LeftDelay == 0 && !Blocks(CellAt(PlayerRow, PlayerCol - 1))) {
    LeftDelay = StepFrames;
    PlayerCol--;
    if (HoverTimer > 0) HoverTimer = 0;
  }
  // C. Right, after left: holding both moves left and back in one frame.
  if (right && RightDelay == 0 && !Blocks(CellAt(PlayerRow, PlayerCol + 1))) {
    RightDelay = StepFrames;
    PlayerCol++;
    if (HoverTimer > 0) HoverTimer = 0;
  }
  // D. Jump.
  if (jump && JumpLatch == 0 && HoverTimer == 0 && !Blocks(Above()) && !falling) {
    JumpLatch = 1;
    PlayerRow--;
    HoverTimer = HoverFrames;
    PlaySfx(3, 1.0f, 1.0f, 0.0f);
  }
  // E. Repeat and latch.
  if (LeftDelay > 0) LeftDelay--;
  if (RightDelay > 0) RightDelay--;
  if (!left) LeftDelay = 0;
  if (!right) RightDelay = 0;
  if (!jump) JumpLatch = 0;
  // F. Fire; it burns out as it hurts.
  if (Here() == CellFire && HurtTimer == 0) {
    SetCell(PlayerRow, PlayerCol, CellEmpty);
    Hit(5);
  }
  // G. Gem, taken even while protected.
  if (Here() == CellGem) {
    PlaySfx(4, 1.0f, 1.0f, 0.0f);
    GemsLeft--;
    SetCell(PlayerRow, PlayerCol, CellEmpty);
    AwardPoints(10, CellX(PlayerCol) + static_cast<int>(64 * CellScaleX), CellY(PlayerRow) - 20, 255, 255, 0);
  }
  // H. The blinking hazard lit now.
  if (Here() == LitHazardKind(PhaseCounter) && HurtTimer == 0) Hit(6);
  // I. Lift: the first rise two frames after it takes hold, then every 10.
  if (Here() == CellLift && FallDelay == 0 && !Blocks(Above())) FallDelay = StepFrames;
  if (Here() == CellLift && FallDelay == 8 && !Blocks(Above())) {
    PlayerRow--;
    PlaySfx(9, 22050.0f / (1000 * PlayerRow + 16000), 0.8f, 0.0f);
  }
}
