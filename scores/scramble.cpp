#include "scores/scramble.h"

void BuildDefaultKey() {}
