#pragma once
// Tree view: nodes keyed by text, added relative to another node. Nodes are
// kept in the order they were added; Nodes(i) is 1-based in that order.
#include <memory>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

class TreeView;

constexpr int tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4;

class Node {
public:
    int Index() const;
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void setText(std::string v);
    const std::string& Tag() const { return tag_; }
    void setTag(std::string v) { tag_ = std::move(v); }
    bool Checked() const { return checked_; }
    void setChecked(bool v);  // no NodeCheck event
    bool Expanded() const { return expanded_; }
    void setExpanded(bool v);
    bool Selected() const;
    void setSelected(bool v);
    // Neighbours; nullptr where there is none.
    Node* Parent() const { return parent_; }
    Node* Child() const { return children_.empty() ? nullptr : children_.front(); }
    Node* Next() const;
    Node* Previous() const;
    Node* Root() const;
    int Children() const { return int(children_.size()); }
    // Expands the ancestors and scrolls the node into view.
    void EnsureVisible();

private:
    friend class TreeView;
    friend class Nodes;
    const std::vector<Node*>& siblings() const;
    TreeView* owner_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::string key_, text_, tag_;
    bool checked_ = false, expanded_ = false;
    void* view_ = nullptr;
};

class Nodes {
public:
    // Adds a node relative to the node keyed `relative` ("" = at the top level).
    // Error 35602 for a repeated key, 35601 when the relative node is missing.
    Node& Add(const std::string& relative = {}, int relationship = tvwLast, std::string key = {},
              std::string text = {});
    int Count() const;
    Node& operator()(int index);               // error 35600
    Node& operator()(const std::string& key);  // error 35601
    bool exists(const std::string& key) const;
    void Remove(const std::string& key);
    void Clear();

private:
    friend class TreeView;
    explicit Nodes(TreeView* owner) : owner_(owner) {}
    TreeView* owner_;
};

struct TreeViewState {
    bool checkboxes = false;
    int lineStyle = 0, style = 7, labelEdit = 1;
};

class TreeView : public ControlWith<TreeView, TreeViewState> {
public:
    TreeView(Form* form, std::string name, int index = -1);
    ~TreeView() override;
    const char* TypeName() const override { return "TreeView"; }

    ::ui::Nodes& Nodes();
    bool Checkboxes() const;
    void setCheckboxes(bool v);
    int LineStyle() const;
    void setLineStyle(int v);
    int Style() const;
    void setStyle(int v);
    int LabelEdit() const;
    void setLabelEdit(int v);
    Node* SelectedItem();
    void setSelectedItem(Node* node);

    // The operator ticked or unticked a node (its new state is already set).
    std::function<void(Node& node)> NodeCheck;
    std::function<void(Node& node)> NodeClick;
    std::function<void()> DblClick;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    QWidget* mouseWidget() const override;
    void restoreDesign() override;
    void widgetDestroyed() override;
    void beforeInput() override;

private:
    friend class Node;
    friend class ::ui::Nodes;
    void structureChanged();
    void nodeChanged(Node& n);
    void rebuildView();
    void updateNode(Node& n);
    ::ui::Nodes nodesApi_;
    std::vector<std::unique_ptr<Node>> nodes_;  // insertion order
    std::vector<Node*> roots_;
    Node* selected_ = nullptr;
    bool viewDirty_ = false, syncing_ = false;
    RebuildLater rebuildLater_;
};

}  // namespace ui
