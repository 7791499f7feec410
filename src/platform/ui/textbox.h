#pragma once
// Text box and label.
#include "platform/ui/control.h"

class QLineEdit;
class QPlainTextEdit;

namespace ui {

// Alignment of text boxes and labels.
constexpr int vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2;

struct TextBoxState {
    std::string text;
    int selStart = 0, selLength = 0, maxLength = 0, alignment = 0;
    bool locked = false, multiLine = false;
    std::string passwordChar;
};

struct LabelState {
    std::string caption;
    int alignment = 0, backStyle = 1, borderStyle = 0;
    bool wordWrap = false;
};

class TextBox : public ControlWith<TextBox, TextBoxState> {
public:
    TextBox(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "TextBox"; }

    std::string Text() const;
    // Raises Change when the text differs, whoever sets it.
    void setText(std::string v);
    // Character positions (0-based) of the selection; SelStart is clamped to the text.
    int SelStart() const;
    int SelLength() const;
    void setSelStart(int v);   // the selection becomes empty
    void setSelLength(int v);
    std::string SelText() const;
    // 0 = no limit. Holds what the operator types, pastes or drops (of a paste
    // or a drop only what fits is kept); a text set by code, and setting the
    // limit, are never cut.
    int MaxLength() const;
    void setMaxLength(int v);
    // Read-only, still focusable.
    bool Locked() const;
    void setLocked(bool v);
    const std::string& PasswordChar() const;
    void setPasswordChar(std::string v);
    bool MultiLine() const;
    void setMultiLine(bool v);   // design time
    int Alignment() const;
    void setAlignment(int v);

    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> DblClick;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    bool handleKey(int keyCode, int shift, int keyAscii) override;
    void widgetDestroyed() override;

private:
    friend class TextBoxBridge;
    void textFromWidget(const std::string& t);
    void cutToLimit(QPlainTextEdit* pe);
    void readSelection() const;
    void writeSelection();
    bool syncing_ = false;
    // Whether the line widget holds the selection (see lineHoldsSelection).
    bool lineHoldsSelection(QLineEdit* le) const;
    mutable bool lineHolds_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class Label : public ControlWith<Label, LabelState> {
public:
    Label(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "Label"; }
    bool canHoldFocus() const override { return false; }

    std::string Caption() const;
    void setCaption(std::string v);
    int Alignment() const;
    void setAlignment(int v);
    bool WordWrap() const;
    void setWordWrap(bool v);
    // 0 transparent, 1 opaque.
    int BackStyle() const;
    void setBackStyle(int v);
    int BorderStyle() const;
    void setBorderStyle(int v);

    std::function<void()> Click;
    std::function<void()> DblClick;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
};

}  // namespace ui
