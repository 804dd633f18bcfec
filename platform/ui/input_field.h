// InputField: a one-line text box. A click focuses it (the UI system keeps
// one focused field); while focused it takes typed text and editing keys.
// Enter, focus moving elsewhere or a click outside ends the edit and calls
// the end-edit listeners with the text; Escape restores the text the edit
// began with and ends it too. Control characters are never entered, and the
// text never holds more than characterLimit code points (0: no limit).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/event.h"
#include "platform/ui/selectable.h"

namespace vk::ui {

class Graphic;
class Text;

class InputField final : public Selectable, public IPointerClickHandler {
public:
    int characterLimit = 0;
    // Shows the text; the field writes into it.
    Ref<Text> textComponent;
    // Shown while the text is empty and the field not focused.
    Ref<Graphic> placeholder;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; raises onValueChanged when it changes.
    void setText(std::string_view text);

    bool isFocused() const;
    void activateInputField();
    void deactivateInputField();

    void start() override;
    void onDisable() override;
    void onPointerClick(const PointerEventData& event) override;

    // Called by the UI system for the focused field.
    void typed(std::string_view utf8);
    void backspace();
    void beginEdit();
    // Escape: back to the text the edit began with.
    void cancelEdit();
    void endEdit();

private:
    void refresh();
    std::string text_;
    std::string original_;
};

}  // namespace vk::ui
