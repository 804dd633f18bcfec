// Reward boxes float up with the score work; until then one shows nothing.
#include "ui/ScoreRewardBox.h"

void ScoreRewardBox::awake() {}
void ScoreRewardBox::update() {}
void ScoreRewardBox::init(float /*score*/, float /*multiplier*/) {}
