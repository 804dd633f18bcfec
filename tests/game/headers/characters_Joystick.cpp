#include "characters/Joystick.h"  // first and alone: the header must compile by itself
