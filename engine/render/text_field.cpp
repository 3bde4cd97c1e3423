#include "engine/render/text_field.h"

#include "engine/scene/director.h"

namespace ve {

TextFieldTTF::TextFieldTTF() = default;

TextFieldTTF::~TextFieldTTF() { Director::instance().imeDispatcher().detach(this); }

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, const std::string& font, float size,
                                   const Size& dimensions, TextHAlignment h) {
    auto* f = makeAutoreleased<TextFieldTTF>();
    f->placeholder_ = placeholder;
    f->initWithString(placeholder, font, size, dimensions, h, TextVAlignment::Center);
    f->refresh();
    return f;
}

bool TextFieldTTF::isAttached() const { return Director::instance().imeDispatcher().attached() == this; }

bool TextFieldTTF::attachWithIME() {
    if (isAttached()) return true;
    if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) return false;
    Director::instance().imeDispatcher().attach(this);
    return true;
}

bool TextFieldTTF::detachWithIME() {
    if (!isAttached()) return false;
    if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) return false;
    Director::instance().imeDispatcher().detach(this);
    return true;
}

void TextFieldTTF::imeDetached() {
    if (delegate_) delegate_->onTextFieldDetachWithIME(this);  // the keyboard is gone either way
}

void TextFieldTTF::onExit() {
    if (isAttached()) Director::instance().imeDispatcher().detach(this);
    Label::onExit();
}

void TextFieldTTF::setString(const std::string& text) {
    input_ = text;
    refresh();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) { placeholder_ = text; refresh(); }
void TextFieldTTF::setColorSpaceHolder(const Color3B& c) { placeholderColor_ = c; refresh(); }
void TextFieldTTF::setTextColor(const Color3B& c) { textColor_ = c; refresh(); }

size_t TextFieldTTF::getCharCount() const {
    size_t n = 0;
    for (unsigned char c : input_) n += (c & 0xC0) != 0x80;
    return n;
}

void TextFieldTTF::refresh() {
    changed();
    Label::setString(input_.empty() ? placeholder_ : input_);
    Label::setColor(input_.empty() ? placeholderColor_ : textColor_);
}

void TextFieldTTF::insertText(const std::string& utf8) {
    if (utf8.empty()) return;
    if (delegate_ && delegate_->onTextFieldInsertText(this, utf8.c_str(), static_cast<int>(utf8.size()))) return;
    size_t end = utf8.find_first_of("\r\n");
    std::string kept = utf8.substr(0, end);
    if (!kept.empty()) {
        input_ += kept;
        refresh();
    }
    if (end != std::string::npos) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (input_.empty()) return;
    size_t start = input_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(input_[start]) & 0xC0) == 0x80) --start;
    std::string deleted = input_.substr(start);
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, deleted.c_str(), static_cast<int>(deleted.size()))) return;
    input_.erase(start);
    refresh();
}

}  // namespace ve
