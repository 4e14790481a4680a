#pragma once
// Waiting outside a frame loop without freezing the window: events keep
// being taken, the processor is given away, and closing the window (or
// Alt+F4) still leaves through the closing screen.

// One short wait of about ms milliseconds.
void IdleStep(int ms);
// Waits ms milliseconds in short steps.
void IdleWait(int ms);
