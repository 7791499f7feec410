/*
 * Keeps a tree of nodes owned by the TreeView, listed in nodes_ in the order they were added and
 * linked through parent_, children_ and roots_, and shows it in a QTreeWidget. The Nodes
 * collection and the Node setters change that model, then call structureChanged, which marks the
 * whole view stale and queues one rebuild, or nodeChanged, which repaints a single item only while
 * the view is current. rebuildView recreates every item and stores each node's pointer in the item
 * so the widget's signals can write the operator's ticks, selection and expansion back onto the
 * nodes. syncing_ stops those signals from echoing the code's own updates.
 */
#include "platform/ui/treeview.h"

#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"
#include "platform/ui/application.h"

namespace ui {

namespace {
// view_ only ever holds an item made by rebuildView, so casting it back is enough.
QTreeWidgetItem* viewNode(void* p) { return static_cast<QTreeWidgetItem*>(p); }
}  // namespace

// The position is in nodes_, not in the tree: the third node added is 3 even when it is a child.
// Returns 0 with no owner.
int Node::Index() const {
    if (!owner_) return 0;
    const auto& all = owner_->nodes_;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == this) return int(i) + 1;
    return 0;
}
// While a rebuild is pending, nodeChanged skips the repaint and the rebuild picks up the new text.
void Node::setText(std::string v) {
    text_ = std::move(v);
    if (owner_) owner_->nodeChanged(*this);
}
void Node::setChecked(bool v) {
    checked_ = v;
    if (owner_) owner_->nodeChanged(*this);
}
void Node::setExpanded(bool v) {
    expanded_ = v;
    if (owner_) owner_->nodeChanged(*this);
}
bool Node::Selected() const { return owner_ && owner_->selected_ == this; }
// Unselecting a node that is not the selected one changes nothing.
void Node::setSelected(bool v) {
    if (!owner_) return;
    if (v) owner_->setSelectedItem(this);
    else if (owner_->selected_ == this) owner_->setSelectedItem(nullptr);
}
// A top-level node's siblings are its owner's roots_.
const std::vector<Node*>& Node::siblings() const { return parent_ ? parent_->children_ : owner_->roots_; }
Node* Node::Next() const {
    const auto& s = siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return it != s.end() && it + 1 != s.end() ? *(it + 1) : nullptr;
}
Node* Node::Previous() const {
    const auto& s = siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return it != s.end() && it != s.begin() ? *(it - 1) : nullptr;
}
Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Node*>(n);
}
// The ancestors' flags are set directly, without nodeChanged, so a full rebuild runs at once; only
// after it does view_ point to a live item that can be scrolled to.
void Node::EnsureVisible() {
    for (Node* p = parent_; p; p = p->parent_) p->expanded_ = true;
    if (!owner_) return;
    owner_->structureChanged();
    owner_->rebuildView();
    if (auto* tw = qobject_cast<QTreeWidget*>(owner_->existingWidget()); tw && view_) tw->scrollToItem(viewNode(view_));
}

// Uniqueness is checked only for non-empty keys, so any number of nodes may have no key. A missing
// relative raises 35601 through the key lookup. With no relative the node goes to the end of the
// top level, whatever the relationship.
Node& Nodes::Add(const std::string& relative, int relationship, std::string key, std::string text) {
    owner_->touch();
    if (!key.empty() && exists(key)) vbrt::raise(35602, "La clave no es única en la colección");
    Node* rel = relative.empty() ? nullptr : &(*this)(relative);
    auto n = std::make_unique<Node>();
    n->owner_ = owner_;
    n->key_ = std::move(key);
    n->text_ = std::move(text);
    Node& r = *n;
    std::vector<Node*>* into = &owner_->roots_;
    size_t at = into->size();
    if (rel) {
        switch (relationship) {
        case tvwChild:
            into = &rel->children_;
            at = into->size();
            r.parent_ = rel;
            break;
        // The new node becomes the relative's sibling, first or last among them.
        case tvwFirst:
        case tvwLast:
            into = rel->parent_ ? &rel->parent_->children_ : &owner_->roots_;
            r.parent_ = rel->parent_;
            at = relationship == tvwFirst ? 0 : into->size();
            break;
        case tvwNext:
        // Example: siblings [A,B,C] with B as relative; tvwNext gives at 2, so [A,B,new,C];
        // tvwPrevious gives at 1, so [A,new,B,C].
        case tvwPrevious: {
            into = rel->parent_ ? &rel->parent_->children_ : &owner_->roots_;
            r.parent_ = rel->parent_;
            auto it = std::find(into->begin(), into->end(), rel);
            at = size_t(it - into->begin()) + (relationship == tvwNext ? 1 : 0);
            break;
        }
        // Raised before anything is inserted; the unique_ptr frees the unused node.
        default: vbrt::raise(380, "El valor de la propiedad no es válido");
        }
    }
    // r stays valid after the move below because the unique_ptr keeps the node at the same
    // address.
    into->insert(into->begin() + std::ptrdiff_t(at), &r);
    // Appending to nodes_ keeps the insertion order that Index and the numeric lookup use.
    owner_->nodes_.push_back(std::move(n));
    owner_->structureChanged();
    return r;
}

int Nodes::Count() const {
    owner_->touch();
    return int(owner_->nodes_.size());
}
Node& Nodes::operator()(int index) {
    owner_->touch();
    // 1-based: with three nodes, 1 to 3 are valid.
    if (index < 1 || index > int(owner_->nodes_.size())) vbrt::raise(35600, "Índice fuera de los límites");
    return *owner_->nodes_[size_t(index - 1)];
}
// Returns the first match, so an empty key finds the first node added without one.
Node& Nodes::operator()(const std::string& key) {
    owner_->touch();
    for (auto& n : owner_->nodes_)
        if (n->key_ == key) return *n;
    vbrt::raise(35601, "No se encontró el elemento");
}
bool Nodes::exists(const std::string& key) const {
    for (auto& n : owner_->nodes_)
        if (n->key_ == key) return true;
    return false;
}
// A missing key raises 35601 through the lookup before anything changes.
void Nodes::Remove(const std::string& key) {
    Node& target = (*this)(key);
    // The node goes with all its descendants.
    std::vector<Node*> gone;
    std::function<void(Node*)> collect = [&](Node* n) {
        gone.push_back(n);
        for (Node* c : n->children_) collect(c);
    };
    collect(&target);
    // Only the top of the subtree is unlinked; its descendants were only reachable through it and
    // are freed with it below.
    auto& sib = target.parent_ ? target.parent_->children_ : owner_->roots_;
    std::erase(sib, &target);
    // The selection is cleared before the nodes are freed, so selected_ never points at a freed
    // node.
    if (std::find(gone.begin(), gone.end(), owner_->selected_) != gone.end()) owner_->selected_ = nullptr;
    std::erase_if(owner_->nodes_, [&](const std::unique_ptr<Node>& n) {
        return std::find(gone.begin(), gone.end(), n.get()) != gone.end();
    });
    owner_->structureChanged();
}
// The old items disappear with the rebuild that structureChanged queues.
void Nodes::Clear() {
    owner_->touch();
    owner_->nodes_.clear();
    owner_->roots_.clear();
    owner_->selected_ = nullptr;
    owner_->structureChanged();
}

// The default size is 3000 by 3000 twips, in the desktop's window colours.
TreeView::TreeView(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index), nodesApi_(this) {
    c_.width = 3000;
    c_.height = 3000;
    c_.backColor = SystemWindowBack;
    c_.foreColor = SystemWindowText;
}
TreeView::~TreeView() = default;

Nodes& TreeView::Nodes() {
    touch();
    return nodesApi_;
}
bool TreeView::Checkboxes() const { touch(); return s_.checkboxes; }
// Whether an item is checkable is set only in rebuildView, so this change needs a full rebuild.
void TreeView::setCheckboxes(bool v) {
    touch();
    s_.checkboxes = v;
    structureChanged();
}
int TreeView::LineStyle() const { touch(); return s_.lineStyle; }
// Line style and style take effect only on the next syncWidget.
void TreeView::setLineStyle(int v) { touch(); s_.lineStyle = v; }
int TreeView::Style() const { touch(); return s_.style; }
void TreeView::setStyle(int v) { touch(); s_.style = v; }
int TreeView::LabelEdit() const { touch(); return s_.labelEdit; }
void TreeView::setLabelEdit(int v) { touch(); s_.labelEdit = v; }

Node* TreeView::SelectedItem() {
    touch();
    return selected_;
}
// Both the old and the new node are repainted, so the old item loses its highlight.
void TreeView::setSelectedItem(Node* node) {
    touch();
    Node* old = selected_;
    selected_ = node;
    if (old) nodeChanged(*old);
    if (node) nodeChanged(*node);
}

// Without a widget the flag waits for syncWidget or beforeInput. The queued callback checks the
// flag again, so it does nothing when EnsureVisible or beforeInput has already rebuilt.
void TreeView::structureChanged() {
    viewDirty_ = true;
    if (!existingWidget()) return;
    rebuildLater_.ask(filterObject(), [this] {
        if (viewDirty_) rebuildView();
    });
}

// While the view is stale, items may be missing or outdated; the rebuild will apply this node's
// state.
void TreeView::nodeChanged(Node& n) {
    if (!viewDirty_) updateNode(n);
}

void TreeView::updateNode(Node& n) {
    auto* tw = qobject_cast<QTreeWidget*>(existingWidget());
    if (!tw || !n.view_) return;
    // Makes the itemChanged and currentItemChanged handlers ignore the changes made here.
    syncing_ = true;
    auto* item = viewNode(n.view_);
    item->setText(0, qs(n.text_));
    if (s_.checkboxes) item->setCheckState(0, n.checked_ ? Qt::Checked : Qt::Unchecked);
    item->setExpanded(n.expanded_);
    if (selected_ == &n) tw->setCurrentItem(item);
    item->setSelected(selected_ == &n);
    syncing_ = false;
}

// The flag is cleared first. Every view_ is reset before tw->clear() deletes the items, so no node
// keeps a deleted item. The items are built depth-first from the roots, and then updateNode sets
// each one's text, tick, expansion and selection, raising syncing_ itself.
void TreeView::rebuildView() {
    auto* tw = qobject_cast<QTreeWidget*>(existingWidget());
    if (!tw) return;
    viewDirty_ = false;
    syncing_ = true;
    for (auto& n : nodes_) n->view_ = nullptr;
    tw->clear();
    std::function<void(Node*, QTreeWidgetItem*)> add = [&](Node* n, QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tw);
        item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(n)));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (s_.checkboxes) flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        n->view_ = item;
        for (Node* c : n->children_) add(c, item);
    };
    for (Node* r : roots_) add(r, nullptr);
    syncing_ = false;
    for (auto& n : nodes_) updateNode(*n);
}

QWidget* TreeView::createWidget(QWidget* parent) {
    auto* tw = new QTreeWidget(parent);
    tw->setHeaderHidden(true);
    tw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Reads back the node pointer that rebuildView stored; nullptr for a null item.
    auto nodeOf = [](QTreeWidgetItem* item) -> Node* {
        return item ? reinterpret_cast<Node*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
    };
    // itemChanged also fires for text changes, so NodeCheck is raised only when the tick really
    // differs from checked_, after checked_ is updated.
    QObject::connect(tw, &QTreeWidget::itemChanged, filterObject(), [this, nodeOf](QTreeWidgetItem* item, int) {
        if (syncing_ || !s_.checkboxes) return;
        Node* n = nodeOf(item);
        const bool ticked = item->checkState(0) == Qt::Checked;
        if (!n || n->checked_ == ticked) return;
        n->checked_ = ticked;
        runHandler([&] {
            if (NodeCheck) NodeCheck(*n);
        });
    });
    // The operator's choice sets selected_ without a repaint, since the widget already shows it.
    QObject::connect(tw, &QTreeWidget::currentItemChanged, filterObject(), [this, nodeOf](QTreeWidgetItem* item) {
        if (!syncing_) selected_ = nodeOf(item);
    });
    // Expansion by the operator is kept on the node so a rebuild restores it.
    QObject::connect(tw, &QTreeWidget::itemExpanded, filterObject(), [nodeOf](QTreeWidgetItem* item) {
        if (Node* n = nodeOf(item)) n->expanded_ = true;
    });
    QObject::connect(tw, &QTreeWidget::itemCollapsed, filterObject(), [nodeOf](QTreeWidgetItem* item) {
        if (Node* n = nodeOf(item)) n->expanded_ = false;
    });
    QObject::connect(tw, &QTreeWidget::itemClicked, filterObject(), [this, nodeOf](QTreeWidgetItem* item) {
        runHandler([&] {
            if (Node* n = nodeOf(item); n && NodeClick) NodeClick(*n);
        });
    });
    QObject::connect(tw, &QTreeWidget::itemDoubleClicked, filterObject(), [this] {
        runHandler([this] {
            if (DblClick) DblClick();
        });
    });
    return tw;
}

// Mouse events on a QTreeWidget land on its viewport.
QWidget* TreeView::mouseWidget() const {
    auto* tw = qobject_cast<QTreeWidget*>(existingWidget());
    return tw ? tw->viewport() : nullptr;
}

void TreeView::syncWidget() {
    Control::syncWidget();
    auto* tw = qobject_cast<QTreeWidget*>(existingWidget());
    applyColors(tw, false);
    // With the default style of 7 the root decorations are always shown.
    tw->setRootIsDecorated(s_.lineStyle == 1 || s_.style >= 6);
    rebuildView();
}

// All nodes are dropped without queuing a rebuild.
void TreeView::restoreDesign() {
    ControlWith::restoreDesign();
    nodes_.clear();
    roots_.clear();
    selected_ = nullptr;
}

// The queued rebuild is dropped and view_ is cleared, so updateNode finds no item to touch.
void TreeView::widgetDestroyed() {
    rebuildLater_.dropped();
    for (auto& n : nodes_) n->view_ = nullptr;
}

// A pending rebuild runs before input, so the operator acts on the current tree.
void TreeView::beforeInput() {
    if (viewDirty_) rebuildView();
}

}  // namespace ui
