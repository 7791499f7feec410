/*
 * The Frame shows a QGroupBox whose title and flat look follow its caption and border style. The
 * PictureBox keeps an off-screen RGB32 image sized from the control's twips width and height, and
 * the image is made anew, filled with the back colour, whenever that size changes. Cls, Line and
 * Print paint into that image, take a fresh stamp and ask the Surface widget to repaint, while the
 * Surface only copies the image to the screen. Coordinates in the picture's own units are scaled
 * to pixels through ScaleWidth and ScaleHeight. The Surface holds a raw pointer to the image,
 * which is re-pointed whenever the image is replaced.
 */
#include "platform/ui/frame.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/ui/font_measures.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"

namespace ui {

// --- frame -------------------------------------------------------------------------

Frame::Frame(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    // Sizes are in twips, like every width and height kept in c_.
    c_.width = 2000;
    c_.height = 1500;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
    c_.tabStop = false;
}

std::string Frame::Caption() const { touch(); return s_.caption; }
void Frame::setCaption(std::string v) {
    touch();
    s_.caption = std::move(v);
    // Before the widget exists the setter only stores the value, and syncWidget applies it once
    // the widget is made.
    if (existingWidget()) syncWidget();
}
int Frame::BorderStyle() const { touch(); return s_.borderStyle; }
void Frame::setBorderStyle(int v) {
    touch();
    s_.borderStyle = v;
    if (existingWidget()) syncWidget();
}

QWidget* Frame::createWidget(QWidget* parent) { return new QGroupBox(parent); }

void Frame::syncWidget() {
    Control::syncWidget();
    // createWidget made a QGroupBox, so this cast yields that box.
    auto* g = qobject_cast<QGroupBox*>(existingWidget());
    applyColors(g, true);
    g->setTitle(qs(s_.caption));
    // A border style of 0 gives a flat box, and any other value gives the framed one.
    g->setFlat(s_.borderStyle == 0);
}

// --- picture box -------------------------------------------------------------------

namespace {
class Surface : public QWidget {
public:
    // The image covers the whole box (both take their size from the control's),
    // so nothing beneath it is painted first: a progress bar redrawn at every
    // step repaints only itself, not the list it lies over.
    Surface(QWidget* parent, const QImage* image) : QWidget(parent), image_(image) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setImage(const QImage* i) { image_ = i; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // image_ is null once the picture box is gone, and then nothing is drawn.
        if (image_) p.drawImage(0, 0, *image_);
    }

private:
    const QImage* image_;
};
}  // namespace

PictureBox::PictureBox(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.width = 1215;
    c_.height = 1215;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
}

PictureBox::~PictureBox() {
    // image_ is destroyed with the box while its widget may still get paint events, so the pointer
    // is cleared and paintEvent then draws nothing.
    if (auto* s = dynamic_cast<Surface*>(existingWidget())) s->setImage(nullptr);
}

QImage& PictureBox::surface() const {
    // Each side is at least one pixel, so a control sized zero still gets a 1x1 image.
    const QSize size(std::max(1, twipsToPixels(c_.width)), std::max(1, twipsToPixels(c_.height)));
    // A change of size throws away everything drawn so far, and the new image starts plain in the
    // back colour.
    if (!image_ || image_->size() != size) {
        image_ = std::make_unique<QImage>(size, QImage::Format_RGB32);
        // System colours resolve to the application palette's window colour.
        image_->fill(isSystemColor(c_.backColor) ? QApplication::palette().color(QPalette::Window) : qcolor(c_.backColor));
        // The widget keeps a raw pointer, so it must be pointed at each new image.
        if (auto* s = dynamic_cast<Surface*>(existingWidget())) s->setImage(image_.get());
        stamp();
    }
    return *image_;
}

void PictureBox::stamp() const {
    // One counter serves every PictureBox, so stamps never repeat across boxes. If box A takes 5,
    // box B's next drawing takes 6.
    static uint64_t last = 0;  // the user-interface thread's
    stamp_ = ++last;
}

uint64_t PictureBox::DrawingStamp() const {
    touch();
    surface();  // a new size makes a new surface, with its own stamp
    return stamp_;
}

// Zero or a negative scale means twips, so the control's own width is returned.
double PictureBox::ScaleWidth() const { touch(); return s_.scaleWidth > 0 ? s_.scaleWidth : c_.width; }
double PictureBox::ScaleHeight() const { touch(); return s_.scaleHeight > 0 ? s_.scaleHeight : c_.height; }
void PictureBox::setScaleWidth(double v) { touch(); s_.scaleWidth = v; }
void PictureBox::setScaleHeight(double v) { touch(); s_.scaleHeight = v; }
// If the surface is 81 pixels wide and ScaleWidth is 100, x = 50 maps to 40.5 pixels.
double PictureBox::toPxX(double x) const { return x * surface().width() / ScaleWidth(); }
double PictureBox::toPxY(double y) const { return y * surface().height() / ScaleHeight(); }

bool PictureBox::AutoRedraw() const { touch(); return s_.autoRedraw; }
void PictureBox::setAutoRedraw(bool v) { touch(); s_.autoRedraw = v; }
double PictureBox::CurrentX() const { touch(); return s_.currentX; }
double PictureBox::CurrentY() const { touch(); return s_.currentY; }
void PictureBox::setCurrentX(double v) { touch(); s_.currentX = v; }
void PictureBox::setCurrentY(double v) { touch(); s_.currentY = v; }
int PictureBox::DrawMode() const { touch(); return s_.drawMode; }
void PictureBox::setDrawMode(int v) { touch(); s_.drawMode = v; }
int PictureBox::BorderStyle() const { touch(); return s_.borderStyle; }
void PictureBox::setBorderStyle(int v) { touch(); s_.borderStyle = v; }

void PictureBox::Cls() {
    touch();
    // surface() is taken first so a pending resize happens before the fill, not after.
    QImage& img = surface();
    img.fill(isSystemColor(c_.backColor) ? QApplication::palette().color(QPalette::Window) : qcolor(c_.backColor));
    stamp();
    s_.currentX = s_.currentY = 0;
    repaintSurface();
}

namespace {
void setMode(QPainter& p, int drawMode) {
    // Not-XOR pen: the result is the inverse of pen XOR screen, so drawing over
    // text shows it in the complementary colour.
    if (drawMode == vbNotXorPen) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}
}  // namespace

void PictureBox::Line(double x1, double y1, double x2, double y2, uint32_t color, bool box, bool filled) {
    touch();
    QImage& img = surface();
    {
        QPainter p(&img);
        setMode(p, s_.drawMode);
        const QColor col = qcolor(color);
        const QPointF a(toPxX(x1), toPxY(y1)), b(toPxX(x2), toPxY(y2));
        // normalized() lets the two corners come in any order.
        if (box && filled) p.fillRect(QRectF(a, b).normalized(), col);
        else if (box) {
            p.setPen(col);
            p.drawRect(QRectF(a, b).normalized());
        } else {
            p.setPen(col);
            p.drawLine(a, b);
        }
    }
    stamp();
    // The end point becomes the current position for the next drawing call.
    s_.currentX = x2;
    s_.currentY = y2;
    repaintSurface();
}

void PictureBox::Print(const std::string& text) {
    touch();
    QImage& img = surface();
    const QFont font = existingWidget() ? existingWidget()->font() : QApplication::font();
    {
        QPainter p(&img);
        p.setFont(font);
        setMode(p, s_.drawMode);
        // A system fore colour is drawn in black instead of being looked up in the palette.
        p.setPen(isSystemColor(c_.foreColor) ? QColor(Qt::black) : qcolor(c_.foreColor));
        const QFontMetricsF fm(font);
        // drawText places the baseline at the point, so adding the ascent puts the top of the text
        // at CurrentY.
        p.drawText(QPointF(toPxX(s_.currentX), toPxY(s_.currentY) + fm.ascent()), qs(text));
    }
    stamp();
    s_.currentX = 0;
    // CurrentY moves down by one text height in picture units and CurrentX returns to the left
    // edge.
    s_.currentY += TextHeight(text);
    repaintSurface();
}

double PictureBox::TextWidth(const std::string& text) const {
    touch();
    // A progress bar measures its caption at every step: the measures are kept
    // per font and text.
    const QFont& font = existingWidget() ? existingWidget()->font() : QApplication::font();
    // The pixel advance goes back to picture units as pixels * ScaleWidth / surface width.
    return detail::textAdvance(font, text) * ScaleWidth() / surface().width();
}

// The height depends only on the font, so the text is not used.
double PictureBox::TextHeight(const std::string&) const {
    touch();
    const QFont& font = existingWidget() ? existingWidget()->font() : QApplication::font();
    return detail::fontHeight(font) * ScaleHeight() / surface().height();
}

int64_t PictureBox::Point(double x, double y) const {
    touch();
    const QImage& img = surface();
    // The conversion truncates toward zero, so y = -0.5 pixels still maps to row 0 and is treated
    // as inside.
    const int px = int(toPxX(x)), py = int(toPxY(y));
    if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) return -1;
    // A point inside the surface gives that pixel's colour in the 0x00BBGGRR form.
    return fromQColor(img.pixelColor(px, py));
}

void PictureBox::repaintSurface() {
    if (QWidget* w = existingWidget()) w->update();
}

// The image is made before the widget, so the widget has something to paint from its first event.
QWidget* PictureBox::createWidget(QWidget* parent) { return new Surface(parent, &surface()); }

void PictureBox::syncWidget() {
    Control::syncWidget();
    // createWidget only ever makes a Surface, which this static_cast relies on.
    auto* s = static_cast<Surface*>(existingWidget());
    s->setImage(&surface());
    s->update();
}

}  // namespace ui
