#include "ui/exit_screen.h"

#include "config/setup_file.h"
#include "core/startup.h"
#include "platform/display.h"
#include "platform/process.h"

void CloseUp() {
  SaveSetup();
  CloseLog();
  plat::CloseDisplay();
  plat::EndProcess(0);
}
