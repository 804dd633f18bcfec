// The figure tests link the figure code without the character's own sources
// on every branch; the character's re-layering is only reached from a dead
// figure in a sniper arcade level, which these tests never build. A weak
// definition, so the character's real one wins wherever it is linked.
#include "characters/PlayerCharacter.h"

__attribute__((weak)) void PlayerCharacter::initGraphicsLayer(int, bool) {}
