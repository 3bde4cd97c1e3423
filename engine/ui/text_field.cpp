#include "engine/ui/text_field.h"

namespace ve::ui {

namespace {
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The first n code points of s.
std::string firstCodePoints(const std::string& s, size_t n) {
    size_t i = 0, seen = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == n) break;
            ++seen;
        }
    }
    return s.substr(0, i);
}
}  // namespace

// The engine field, telling its widget what the keyboard did to it.
class TextField::Field : public TextFieldTTF {
public:
    explicit Field(TextField* owner) : owner_(owner) {}
    void insertText(const std::string& utf8) override {
        RefPtr<Widget> keep(owner_);
        std::string before = getInputText();
        bool wasAttached = isAttached();
        TextFieldTTF::insertText(utf8);
        if (getInputText() != before) owner_->report(TextFieldEventType::Inserted);
        if (wasAttached && !isAttached()) owner_->report(TextFieldEventType::Detached);
    }
    void deleteBackward() override {
        RefPtr<Widget> keep(owner_);
        std::string before = getInputText();
        TextFieldTTF::deleteBackward();
        if (getInputText() != before) owner_->report(TextFieldEventType::Deleted);
    }
    void imeDetached() override {
        TextFieldTTF::imeDetached();
        owner_->report(TextFieldEventType::Detached);
    }

private:
    TextField* owner_;
};

TextField::TextField() {
    touchEnabled_ = true;
    auto* f = new Field(this);
    field_ = RefPtr<TextFieldTTF>::adopt(f);
    field_->setDrawnBy(this);
    f->initWithString("", "Arial", 20, Size(), TextHAlignment::Left, TextVAlignment::Center);
    f->setPlaceHolder("");
    f->setAnchorPoint({0.5f, 0.5f});
    f->setDelegate(this);
    fit();
}

TextField::~TextField() {
    field_->setDelegate(nullptr);
    field_->setDrawnBy(nullptr);  // a holder of the field outlives this widget
}

TextField* TextField::create() { return makeAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& font, float size) {
    TextField* t = create();
    t->field_->setFontName(font);
    t->field_->setFontSize(size);
    t->setPlaceHolder(placeholder);
    return t;
}

std::string TextField::displayedText() const { return field_->getInputText(); }

void TextField::fit() {
    if (!explicitSize_) Node::setContentSize(field_->getContentSize());
}

void TextField::setText(const std::string& text) { field_->setString(text); fit(); }
const std::string& TextField::getText() const { return field_->getInputText(); }
void TextField::setPlaceHolder(const std::string& text) { field_->setPlaceHolder(text); fit(); }
const std::string& TextField::getPlaceHolder() const { return field_->getPlaceHolder(); }
void TextField::setPlaceHolderColor(const Color3B& c) { placeholderColor_ = c; field_->setColorSpaceHolder(c); }
void TextField::setTextColor(const Color3B& c) { textColor_ = c; field_->setTextColor(c); }
void TextField::setFontName(const std::string& font) { field_->setFontName(font); fit(); }
const std::string& TextField::getFontName() const { return field_->getFontName(); }
void TextField::setFontSize(float size) { field_->setFontSize(size); fit(); }
float TextField::getFontSize() const { return field_->getFontSize(); }
void TextField::setTextHorizontalAlignment(TextHAlignment a) { field_->setHorizontalAlignment(a); fit(); }

void TextField::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    field_->setDimensions(s);
}

bool TextField::isAttached() const { return field_->isAttached(); }

bool TextField::attachWithIME() {
    if (field_->isAttached()) return true;
    RefPtr<Widget> keep(this);
    if (!field_->attachWithIME()) return false;
    report(TextFieldEventType::Attached);
    return true;
}

bool TextField::detachWithIME() {
    RefPtr<Widget> keep(this);
    if (!field_->detachWithIME()) return false;
    report(TextFieldEventType::Detached);
    return true;
}

void TextField::report(TextFieldEventType type) {
    fit();
    if (!listener_) return;
    Listener listener = listener_;
    listener(this, type);
}

bool TextField::onTextFieldInsertText(TextFieldTTF* field, const char* text, int length) {
    if (fitting_) return false;  // the cut-down text of an insertion that passed already
    std::string t(text, static_cast<size_t>(length));
    if (filter_ && filter_(this, t)) return true;
    if (maxLength_ == 0) return false;
    size_t end = t.find_first_of("\r\n");
    std::string kept = t.substr(0, end);
    size_t have = field->getCharCount();
    if (have + codePoints(kept) <= maxLength_) return false;
    std::string part = firstCodePoints(kept, maxLength_ > have ? maxLength_ - have : 0);
    if (end != std::string::npos) part += t[end];
    if (!part.empty()) {
        fitting_ = true;
        field->TextFieldTTF::insertText(part);
        fitting_ = false;
    }
    return true;
}

void TextField::onReleased(Touch*, bool inside) {
    if (inside) attachWithIME();
}

void TextField::draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) {
    field_->setPosition(size_.width / 2, size_.height / 2);
    field_->visit(renderer, toPixels, opacity);
}

void TextField::onExit() {
    if (field_->isAttached()) detachWithIME();
    Widget::onExit();
}

void TextField::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* t = static_cast<const TextField*>(from);
    const TextFieldTTF* f = t->field_.get();
    field_->setFontName(f->getFontName());
    field_->setFontSize(f->getFontSize());
    field_->setHorizontalAlignment(f->getHorizontalAlignment());
    field_->setDimensions(f->getDimensions());
    field_->setPlaceHolder(f->getPlaceHolder());
    field_->setString(f->getInputText());
    maxLength_ = t->maxLength_;
    setTextColor(t->textColor_);
    setPlaceHolderColor(t->placeholderColor_);
    fit();
}

}  // namespace ve::ui
