// The floating score label of a kill ("prefabs/Level/scoreRewardBox").
#pragma once

void registerScorePrefabs();
