#pragma once
// Input-method text fields: a label that takes typed text while it has the keyboard.
//
// attachWithIME opens the keyboard for this field (taking it from any other field),
// detachWithIME closes it. Every insertion is first offered to the delegate, which may
// refuse it (the insertion filter). A line end ("\r" or "\n") in accepted text ends
// the input: the text before it is kept and the keyboard closes. An empty field shows
// its placeholder in the placeholder colour.
#include <string>

#include "engine/input/keys.h"
#include "engine/render/label.h"

namespace ve {

class TextFieldTTF;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Each returns true to refuse.
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* field) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* field) { return false; }
    virtual bool onTextFieldInsertText(TextFieldTTF* field, const char* text, int length) { return false; }
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* field, const char* deleted, int length) { return false; }
};

class TextFieldTTF : public Label, public ImeDelegate {
public:
    TextFieldTTF();
    ~TextFieldTTF() override;
    static TextFieldTTF* create(const std::string& placeholder, const std::string& font, float size,
                                const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::Left);
    const char* typeName() const override { return "TextFieldTTF"; }
    std::string displayedText() const override { return input_; }

    bool attachWithIME();
    bool detachWithIME();
    bool isAttached() const;

    // The typed text (the label shows the placeholder while it is empty).
    void setString(const std::string& text) override;
    const std::string& getInputText() const { return input_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setColorSpaceHolder(const Color3B& c);
    void setTextColor(const Color3B& c);
    // Characters (code points) in the typed text.
    size_t getCharCount() const;

    void setDelegate(TextFieldDelegate* d) { delegate_ = d; }
    TextFieldDelegate* getDelegate() const { return delegate_; }

    // From the input method.
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void imeDetached() override;

    void onExit() override;

private:
    void refresh();
    std::string input_;
    std::string placeholder_;
    Color3B placeholderColor_{127, 127, 127};
    Color3B textColor_{255, 255, 255};
    TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace ve
