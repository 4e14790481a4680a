#pragma once
// F11: the frame on screen saved as a PNG file beside the game folder.
#include <string>

// The file name for a title, date and time: the characters a file system or
// a shell might choke on are taken out, then ".png" is added.
std::string ScreenshotName(const std::string& title, const std::string& date, const std::string& time);

// Grabs the back buffer as the loop drew it, shows "Saving Screenshot" over
// it while the file is written into the parent of the game folder, logs the
// outcome and posts the notice "Saved Screenshot" either way.
void TakeScreenshot();
