#pragma once
// Tab control: its pages are containers (setContainer(&tab, page)). Tabs are
// 0-based. Controls on a page that is not selected stay logically visible.
#include <vector>

#include "platform/ui/control.h"

namespace ui {

struct TabInfo {
    std::string caption;
    bool enabled = true, visible = true;
};

struct SSTabState {
    std::vector<TabInfo> tabs = std::vector<TabInfo>(3);
    int tab = 0;
};

class SSTab : public ControlWith<SSTab, SSTabState> {
public:
    SSTab(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "SSTab"; }

    int Tabs() const;
    void setTabs(int count);  // design time
    // The selected tab; setting another raises Click with the previous one.
    // Hidden or disabled tabs can be selected by code.
    int Tab() const;
    void setTab(int i);  // error 380 outside the tabs
    std::string TabCaption(int i) const;
    void setTabCaption(int i, std::string v);
    bool TabEnabled(int i) const;
    void setTabEnabled(int i, bool v);
    bool TabVisible(int i) const;
    void setTabVisible(int i, bool v);

    std::function<void(int previousTab)> Click;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    QWidget* containerWidget(int page) override;

private:
    void check(int i) const;
    bool syncing_ = false;
};

}  // namespace ui
