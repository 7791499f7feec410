/*
 * Declares a status bar whose panels live in a 1-based collection that can also be searched by
 * key. Every Panel setter except setTag reports back to the owning StatusBar so that its view is
 * rebuilt. The bar also keeps its panels as design records, which saveDesign fills and
 * restoreDesign replays.
 */
#pragma once
// Status bar with panels (1-based, also by key). It sits along the bottom of
// its form.
#include <memory>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

class StatusBar;

// In the view, sbrTime and sbrDate replace a panel's text with the current time or date.
constexpr int sbrText = 0, sbrTime = 5, sbrDate = 6;

class Panel {
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void setText(std::string v);
    const std::string& ToolTipText() const { return toolTip_; }
    void setToolTipText(std::string v);
    int Width() const { return width_; }
    void setWidth(int twips);
    int Style() const { return style_; }
    void setStyle(int v);
    const std::string& Tag() const { return tag_; }
    void setTag(std::string v) { tag_ = std::move(v); }

private:
    friend class StatusBar;
    friend class Panels;
    StatusBar* owner_ = nullptr;
    // width_ is in twips; 1440 is the default for a new panel.
    int index_ = 0, width_ = 1440, style_ = sbrText;
    std::string key_, text_, toolTip_, tag_;
};

class Panels {
public:
    // Appends when index is -1 or 0; raises 35600 outside 1..Count+1 and 35602 for a non-empty key
    // already used, ignoring case.
    Panel& Add(int index = -1, std::string key = {}, std::string text = {}, int style = sbrText);
    int Count() const;
    Panel& operator()(int index);               // error 35600 outside 1..Count
    Panel& operator()(const std::string& key);  // error 35601 when missing
    void Remove(int index);
    void Clear();

private:
    friend class StatusBar;
    // Only StatusBar constructs a Panels, passing itself as the owner that each added Panel
    // reports to.
    explicit Panels(StatusBar* owner) : owner_(owner) {}
    StatusBar* owner_;
    // Holding each Panel by unique_ptr keeps its address fixed, so references returned by Add or
    // operator() survive inserts and removals of other panels.
    std::vector<std::unique_ptr<Panel>> panels_;
};

struct StatusBarState {
    std::string simpleText;
    int style = 0;  // 0 panels, 1 simple text
};

class StatusBar : public ControlWith<StatusBar, StatusBarState> {
public:
    StatusBar(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "StatusBar"; }
    bool canHoldFocus() const override { return false; }

    ::ui::Panels& Panels();
    const std::string& SimpleText() const;
    void setSimpleText(std::string v);
    int Style() const;
    void setStyle(int v);

    std::function<void(Panel& panel)> PanelClick;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    void saveDesign() override;
    void restoreDesign() override;

private:
    friend class Panel;
    friend class ::ui::Panels;
    void panelsChanged();
    ::ui::Panels panels_;
    struct PanelDesign {
        std::string key, text, toolTip;
        int width, style;
    };
    std::vector<PanelDesign> design_panels_;
};

}  // namespace ui
