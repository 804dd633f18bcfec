/*
 * Types into an input field through queued text and keys and checks its text, its focus and the
 * callbacks it fires. The fixture builds the field with a label and a placeholder and collects
 * both callbacks in vectors. Text and keys reach the field only when a frame dispatches them, and
 * only while it has focus, so tests call focus() first and run a frame before checking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui_test_scene.h"

namespace {

using namespace vk;
using namespace vk::ui;
using vk::ui::Image;

class UiInputField : public ui_test::UiScene {
protected:
    UiInputField() {
        GameObject& c = canvas();
        Image* box = image(c, {200, 100}, {200, 30}, "Field");
        field = box->gameObject().addComponent<InputField>();
        label = rect(box->gameObject(), {100, 15}, {190, 30}, "Text").addComponent<Text>();
        placeholder = rect(box->gameObject(), {100, 15}, {190, 30}, "Placeholder").addComponent<Text>();
        placeholder->text = "Enter name...";
        field->textComponent = label;
        field->placeholder = placeholder;
        field->onEndEdit.add([this](const std::string& s) { ended.push_back(s); });
        field->onValueChanged.add([this](const std::string& s) { changed.push_back(s); });
        frame();
    }

    // Clicks the middle of the box. This runs a whole frame, so anything queued earlier is
    // dispatched in it too.
    void focus() { click({200, 100}); }

    InputField* field;
    Text* label;
    Text* placeholder;
    std::vector<std::string> ended, changed;
};

TEST_F(UiInputField, ClickTypeEnterEndsTheEdit) {
    EXPECT_TRUE(placeholder->enabled());
    ui.textInput("ignored");  // nothing is focused yet
    frame();
    EXPECT_EQ(field->text(), "");

    focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(placeholder->enabled());
    ui.textInput("Sgt ");
    // The accented letter takes two bytes. The two backspaces must remove x and then that whole
    // letter, leaving "Sgt R" for "ay" to complete; removing single bytes would leave half a
    // character behind.
    ui.textInput("R\xc3\xa9x");
    ui.keyPressed(Key::Backspace);
    ui.keyPressed(Key::Backspace);
    ui.textInput("ay");
    EXPECT_TRUE(ended.empty());
    frame();
    EXPECT_EQ(field->text(), "Sgt Ray");
    EXPECT_EQ(label->text, "Sgt Ray");
    EXPECT_TRUE(ended.empty());

    ui.keyPressed(Key::Enter);
    frame();
    EXPECT_EQ(ended, (std::vector<std::string>{"Sgt Ray"}));
    EXPECT_FALSE(field->isFocused());
    // The field has lost focus but holds text, so the placeholder stays hidden.
    EXPECT_FALSE(placeholder->enabled());
    ui.textInput("more");
    frame();
    EXPECT_EQ(field->text(), "Sgt Ray");
}

TEST_F(UiInputField, ClickElsewhereEndsTheEditAndEscapeRestores) {
    field->setText("old");
    // Drops anything setText reported, so that changed holds only the edits made below.
    changed.clear();
    focus();
    ui.textInput("er");
    // The text is queued ahead of this click and both go out in one frame, so "er" arrives before
    // the focus is lost.
    click({600, 500});  // empty screen
    EXPECT_EQ(ended, (std::vector<std::string>{"older"}));
    EXPECT_FALSE(field->isFocused());

    focus();
    ui.textInput("!!!");
    ui.keyPressed(Key::Escape);
    frame();
    // Escape goes back to the text this edit began with, "older", not to the earlier "old".
    EXPECT_EQ(field->text(), "older");
    EXPECT_EQ(ended, (std::vector<std::string>{"older", "older"}));
    // One textInput call gives one change however many characters it carries, and the restore by
    // Escape counts as a change as well.
    EXPECT_EQ(changed, (std::vector<std::string>{"older", "older!!!", "older"}));
}

TEST_F(UiInputField, LimitAndControlCharacters) {
    struct Case {
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means no limit. Newline, tab, return and 0x7f are dropped from typed text,
    // while tags pass through unchanged. The literal is split after \x7f because the hex escape
    // would otherwise swallow the d.
    const Case cases[] = {
        {0, "abc", "abc"},
        {3, "abcdef", "abc"},
        {3, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9"},  // code points, not bytes
        {0, "a\nb\tc\x7f" "d\r", "abcd"},
        {0, "<color=red>x</color>", "<color=red>x</color>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        field->characterLimit = k.limit;
        field->setText("");
        focus();
        ui.textInput(k.typed);
        // Ends this row's edit, so ended.back() belongs to it and the next focus() starts a new
        // one.
        ui.keyPressed(Key::Enter);
        frame();
        EXPECT_EQ(field->text(), k.expected);
        EXPECT_EQ(ended.back(), k.expected);
    }
    EXPECT_FALSE(label->richText) << "typed tags are shown as typed";
    field->characterLimit = 2;
    // The limit also cuts text set from code, not just typed text.
    field->setText("long text");
    EXPECT_EQ(field->text(), "lo");
}

TEST_F(UiInputField, DisablingTheFieldEndsTheEditAndNotInteractableTakesNoFocus) {
    focus();
    ui.textInput("x");
    frame();
    // The edit ends inside this call: the callback and the loss of focus are checked with no frame
    // in between.
    field->gameObject().setActive(false);
    EXPECT_EQ(ended, (std::vector<std::string>{"x"}));
    EXPECT_EQ(ui.focused(), nullptr);

    field->gameObject().setActive(true);
    field->interactable = false;
    focus();
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
