#include "core/startup.h"

int main() {
  RunProgram();
  return 0;
}
