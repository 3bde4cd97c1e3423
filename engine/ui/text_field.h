#pragma once
// Text fields: the engine's input-method field as a widget. A tap opens the keyboard
// (attachWithIME); the Return key, detachWithIME or another field taking the keyboard
// closes it. The listener hears Attached (0), Detached (1), Inserted (2, after the
// text changed) and Deleted (3). Every insertion first passes the insertion filter,
// then the maximum length: text beyond it is cut off (a line end still closes the
// keyboard). An empty field shows its placeholder.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/text_field.h"
#include "engine/ui/widget.h"

namespace ve::ui {

enum class TextFieldEventType { Attached = 0, Detached = 1, Inserted = 2, Deleted = 3 };

class TextField : public Widget, private TextFieldDelegate {
public:
    using Listener = std::function<void(TextField* sender, TextFieldEventType type)>;
    // Answers true to refuse an insertion.
    using InsertionFilter = std::function<bool(TextField* sender, const std::string& text)>;

    TextField();
    ~TextField() override;
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& font, float size);
    const char* typeName() const override { return "TextField"; }
    std::string displayedText() const override;

    void setText(const std::string& text);
    void setString(const std::string& text) { setText(text); }
    const std::string& getText() const;
    const std::string& getString() const { return getText(); }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const;
    void setPlaceHolderColor(const Color3B& c);
    void setTextColor(const Color3B& c);
    void setFontName(const std::string& font);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextHorizontalAlignment(TextHAlignment a);
    // Characters (code points); 0 means no limit.
    void setMaxLength(size_t n) { maxLength_ = n; }
    size_t getMaxLength() const { return maxLength_; }
    void setContentSize(const Size& s) override;

    bool attachWithIME();
    bool detachWithIME();
    bool isAttached() const;

    void addEventListener(Listener listener) { listener_ = std::move(listener); }
    void setInsertionFilter(InsertionFilter filter) { filter_ = std::move(filter); }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;
    void onExit() override;

protected:
    class Field;
    friend class Field;
    Widget* createCloneInstance() const override { return TextField::create(); }
    void copyProperties(const Widget* from) override;
    void onReleased(Touch* touch, bool inside) override;
    void report(TextFieldEventType type);
    void fit();
    bool onTextFieldInsertText(TextFieldTTF* field, const char* text, int length) override;

    RefPtr<TextFieldTTF> field_;
    size_t maxLength_ = 0;
    Color3B textColor_{255, 255, 255};
    Color3B placeholderColor_{127, 127, 127};
    bool fitting_ = false;
    Listener listener_;
    InsertionFilter filter_;
};

}  // namespace ve::ui
