// The input system's default pointer sink: forwards to the current UiSystem
// (none: the events are dropped), mapping the editing keys a text field
// understands, and asks for text entry while a field has focus.
#pragma once

#include "platform/input/pointer_sink.h"

namespace vk {

class UiPointerBridge final : public PointerSink {
public:
    void pointerDown(int id, Vec2 position) override;
    void pointerMove(int id, Vec2 position) override;
    void pointerUp(int id, Vec2 position) override;
    void pointerCancel(int id) override;
    void textInput(std::string_view text) override;
    void keyPressed(KeyCode key) override;
    bool wantsText() const override;
};

}  // namespace vk
