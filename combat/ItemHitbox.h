// The pick-up trigger of an item: the player's body standing in it collects
// the item.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class Item;

class ItemHitbox : public vk::Component {
public:
    vk::Ref<Item> item;

    void onTriggerStay(vk::Collider& other) override;
};
