#include "combat/Bullet.h"  // first and alone: the header must compile by itself
