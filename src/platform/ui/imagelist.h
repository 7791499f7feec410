/*
 * Declares the image list and the toolbar, each with a 1-based, keyed collection of elements that
 * the collection owns through unique_ptr. Index, Key and, for buttons, the owning toolbar are set
 * by the collection when it adds an element. Each button notifies its toolbar when something it
 * shows changes, and the toolbar takes its icons from the ImageList it points to.
 */
#pragma once
// Image list (pictures addressed 1-based, by key or by tag) and the toolbar of
// picture buttons that draws on it.
#include <memory>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

class ImageList;
class Toolbar;

// One picture; Index and Key are set by ListImages and are read-only here.
class ListImage {
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Tag() const { return tag_; }
    void setTag(std::string v) { tag_ = std::move(v); }
    // The picture file; "" when none.
    const std::string& Picture() const { return picture_; }

private:
    friend class ListImages;
    int index_ = 0;
    std::string key_, tag_, picture_;
};

class ListImages {
public:
    // -1 or 0 appends; index 1..Count+1 inserts there; a non-empty key must be unique case-blind
    // (error 35602).
    ListImage& Add(int index = -1, std::string key = {}, std::string picture = {});
    int Count() const { return int(images_.size()); }
    ListImage& operator()(int index);               // error 35600
    ListImage& operator()(const std::string& key);  // error 35601
    // Raises 35600 outside 1..Count; the later pictures move down one place.
    void Remove(int index);
    void Clear();

private:
    friend class ImageList;
    std::vector<std::unique_ptr<ListImage>> images_;
};

struct ImageListState {
    // Default picture size, 16 by 16.
    int imageWidth = 16, imageHeight = 16;
};

// Holds pictures for other controls; shows nothing itself.
class ImageList : public ControlWith<ImageList, ImageListState> {
public:
    ImageList(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "ImageList"; }
    bool canHoldFocus() const override { return false; }

    ::ui::ListImages& ListImages();
    int ImageWidth() const;
    int ImageHeight() const;
    void setImageWidth(int v);
    void setImageHeight(int v);
    // The 1-based index of the picture whose tag matches (trimmed, case-blind); 0 when none.
    int indexOfTag(const std::string& tag);

protected:
    // No widget: the list only supplies pictures to other controls.
    QWidget* createWidget(QWidget*) override { return nullptr; }

private:
    ::ui::ListImages images_;
};

// tbrCheck makes a button that stays pressed; tbrSeparator shows a separator in place of a button.
constexpr int tbrDefault = 0, tbrCheck = 1, tbrSeparator = 3;

class ToolButton {
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string v);
    const std::string& ToolTipText() const { return toolTip_; }
    void setToolTipText(std::string v);
    // 1-based picture of the toolbar's image list; 0 for none.
    int Image() const { return image_; }
    void setImage(int v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    int Style() const { return style_; }
    bool Value() const { return value_; }
    void setValue(bool v);
    const std::string& Tag() const { return tag_; }
    void setTag(std::string v) { tag_ = std::move(v); }

private:
    friend class Toolbar;
    friend class ToolButtons;
    // Set by ToolButtons::Add; while it is null, the setters notify nobody.
    Toolbar* owner_ = nullptr;
    int index_ = 0, image_ = 0, style_ = tbrDefault;
    bool enabled_ = true, visible_ = true, value_ = false;
    std::string key_, caption_, toolTip_, tag_;
};

class ToolButtons {
public:
    ToolButton& Add(int index = -1, std::string key = {}, std::string caption = {}, int style = tbrDefault,
                    int image = 0);
    int Count() const { return int(buttons_.size()); }
    ToolButton& operator()(int index);               // error 35600
    ToolButton& operator()(const std::string& key);  // error 35601
    void Clear();

private:
    friend class Toolbar;
    // Only a Toolbar creates its button list, passing itself as the owner.
    explicit ToolButtons(Toolbar* owner) : owner_(owner) {}
    Toolbar* owner_;
    std::vector<std::unique_ptr<ToolButton>> buttons_;
};

struct ToolbarState {
    // A plain pointer to a list held elsewhere; null when none.
    ImageList* imageList = nullptr;
};

class Toolbar : public ControlWith<Toolbar, ToolbarState> {
public:
    Toolbar(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "Toolbar"; }
    bool canHoldFocus() const override { return false; }

    ::ui::ToolButtons& Buttons();
    ::ui::ImageList* ImageList() const;
    void setImageList(::ui::ImageList* list);

    // Raised with the clicked button when its action triggers.
    std::function<void(ToolButton& button)> ButtonClick;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    friend class ToolButton;
    friend class ToolButtons;
    // Rebuilds the shown buttons when a widget exists; called by the buttons, the button list and
    // setImageList.
    void buttonsChanged();
    ::ui::ToolButtons buttons_;
};

}  // namespace ui
