#pragma once
// Moving the player one cell at a time and applying the cell he is in:
// falling, hovering, walking, hopping, fire, gems, blinking hazards, lifts.

// Frame timers and the jump latch.
extern int FallDelay;    // frames until he may drop, or rise in a lift, again
extern int HoverTimer;   // frames of hover left after a jump
extern int LeftDelay;    // frames until a held direction moves again
extern int RightDelay;
extern int JumpLatch;    // set by a jump, cleared when both jump controls are up

// Player 1's controls the game reads.
constexpr int ControlJump = 0;
constexpr int ControlLeft = 3;
constexpr int ControlRight = 5;
constexpr int ControlJump2 = 10;

// Cells that stop a move left, right or up; and cells stood on.
bool Blocks(int kind);
bool Supports(int kind);

// One frame of movement and the cell it ends in, reading player 1's
// controls.
void MovePlayer();

void ResetMovement();
