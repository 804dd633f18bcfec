// Small helpers the HUD's sources share: show or hide a referenced widget,
// and bring it in front of its siblings. A missing reference does nothing,
// as every HUD part is optional on a template.
#pragma once

#include "platform/core/gameobject.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace ui {

template <class T>
void show(const vk::Ref<T>& ref, bool on) {
    if (T* t = ref.get()) t->gameObject().setActive(on);
}

inline void show(const vk::Ref<vk::GameObject>& ref, bool on) {
    if (vk::GameObject* g = ref.get()) g->setActive(on);
}

template <class T>
void toFront(const vk::Ref<T>& ref) {
    if (T* t = ref.get()) t->transform().setAsLastSibling();
}

inline void toFront(const vk::Ref<vk::GameObject>& ref) {
    if (vk::GameObject* g = ref.get()) g->transform().setAsLastSibling();
}

}  // namespace ui
