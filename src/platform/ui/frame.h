#pragma once
// Frame and picture box: containers of other controls (setContainer); the
// picture box also draws (a progress bar, text) on a persistent surface.
#include <memory>

#include "platform/ui/control.h"

class QImage;

namespace ui {

struct FrameState {
    std::string caption;
    int borderStyle = 1;
};

class Frame : public ControlWith<Frame, FrameState> {
public:
    Frame(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "Frame"; }
    bool canHoldFocus() const override { return false; }

    std::string Caption() const;
    void setCaption(std::string v);
    int BorderStyle() const;
    void setBorderStyle(int v);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
};

// Drawing modes.
constexpr int vbCopyPen = 13, vbNotXorPen = 10;

struct PictureBoxState {
    bool autoRedraw = false;
    double scaleWidth = 0, scaleHeight = 0;  // 0: twips
    double currentX = 0, currentY = 0;
    int drawMode = vbCopyPen, borderStyle = 1;
};

class PictureBox : public ControlWith<PictureBox, PictureBoxState> {
public:
    PictureBox(Form* form, std::string name, int index = -1);
    ~PictureBox() override;
    const char* TypeName() const override { return "PictureBox"; }

    bool AutoRedraw() const;
    void setAutoRedraw(bool v);
    // The width and height of the inside in the picture's own units (twips
    // unless set: ScaleWidth = 100 makes the width 100 units).
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    double CurrentX() const;
    double CurrentY() const;
    void setCurrentX(double v);
    void setCurrentY(double v);
    int DrawMode() const;
    void setDrawMode(int v);
    int BorderStyle() const;
    void setBorderStyle(int v);

    // Clears the surface to the back colour; CurrentX and CurrentY go to 0.
    void Cls();
    // A line, or a box (optionally filled) from corner to corner, in the picture's units.
    void Line(double x1, double y1, double x2, double y2, uint32_t color, bool box = false, bool filled = false);
    // Writes the text at CurrentX, CurrentY in the fore colour; the next line starts below.
    void Print(const std::string& text);
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text) const;
    // The colour at a point of the surface (0x00BBGGRR); -1 outside it.
    int64_t Point(double x, double y) const;
    // Changes whenever anything draws on the surface or the surface is made
    // anew (a new size): while it stays the same, so does the picture. No two
    // boxes ever share one.
    uint64_t DrawingStamp() const;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    QImage& surface() const;
    double toPxX(double x) const;
    double toPxY(double y) const;
    void repaintSurface();
    void stamp() const;
    mutable std::unique_ptr<QImage> image_;
    mutable uint64_t stamp_ = 0;
};

}  // namespace ui
