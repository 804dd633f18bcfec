// Items are picked up with the items work; until then they only lie there.
#include "combat/Item.h"

void Item::setup() {}
