/*
 * Switches off its own game object when awake runs.
 */
#include "visuals/HideOnAwake.h"

#include "platform/core/gameobject.h"

void HideOnAwake::awake() { gameObject().setActive(false); }
