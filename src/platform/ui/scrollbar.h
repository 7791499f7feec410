#pragma once
// Horizontal and vertical scroll bars. Values are 16-bit, as the forms expect.
#include "platform/ui/control.h"

namespace ui {

struct ScrollBarState {
    int min = 0, max = 32767, value = 0, smallChange = 1, largeChange = 1;
};

class ScrollBar : public ControlWith<ScrollBar, ScrollBarState> {
public:
    ScrollBar(Form* form, std::string name, int index, bool horizontal);
    const char* TypeName() const override { return horizontal_ ? "HScrollBar" : "VScrollBar"; }

    int Min() const;
    int Max() const;
    void setMin(int v);  // -32768 … 32767, else error 380
    void setMax(int v);
    int Value() const;
    // Between Min and Max (error 380 outside); raises Change when it differs.
    void setValue(int v);
    int SmallChange() const;
    int LargeChange() const;
    void setSmallChange(int v);
    void setLargeChange(int v);

    std::function<void()> Change;
    std::function<void()> Scroll;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    bool horizontal_;
    bool syncing_ = false;
};

class HScrollBar : public ScrollBar {
public:
    HScrollBar(Form* form, std::string name, int index = -1) : ScrollBar(form, std::move(name), index, true) {}
};

class VScrollBar : public ScrollBar {
public:
    VScrollBar(Form* form, std::string name, int index = -1) : ScrollBar(form, std::move(name), index, false) {}
};

}  // namespace ui
