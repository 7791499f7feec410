// A small form built on the layer, rendered to a picture so that layout
// breakage shows: every control must lie inside its window, and the picture
// must hold what the form says (list colour, captions).
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/runtime/process.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listview.h"
#include "platform/ui/sstab.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/system.h"
#include "platform/ui/textbox.h"
#include "platform/ui/units.h"

namespace {

// A form shaped like a run screen, with controls nested in a frame and a tab. design() places them
// in twips, and the test fills in data before showing it.
class SampleRunForm : public ui::Form {
public:
    SampleRunForm() : Form("frmSample") {}
    ui::Label LblVehicle{this, "LblVehicle"};
    ui::TextBox TxtVehicle{this, "TxtVehicle"};
    ui::Label LblDriver{this, "LblDriver"};
    ui::ComboBox CboDriver{this, "CboDriver"};
    ui::Frame FraOrder{this, "FraOrder"};
    ui::ControlArray<ui::OptionButton> OptOrden{this, "OptOrden"};
    ui::CheckBox ChkTodos{this, "ChkTodos"};
    ui::SSTab SSTab1{this, "SSTab1"};
    ui::ListView ListView1{this, "ListView1"};
    ui::Label LblKilos{this, "LblKilos"};
    ui::PictureBox PicMsg{this, "PicMsg"};
    ui::CommandButton CmdCargar{this, "CmdCargar"};
    ui::CommandButton CmdCerrar{this, "CmdCerrar"};
    ui::StatusBar StatusBar1{this, "StatusBar1"};

protected:
    void design() override {
        setCaption("Rive ro Zudov - muestra");
        Move(0, 0, 9600 + FrameWidth, 6300 + FrameHeight);  // a client area of 9600 x 6300
        LblVehicle.setCaption("Vehículo:");
        LblVehicle.Move(120, 180, 1000);
        TxtVehicle.Move(1140, 120, 1800);
        TxtVehicle.setText("AB 123 CD");
        LblDriver.setCaption("Chofer:");
        LblDriver.Move(3120, 180, 800);
        CboDriver.setStyle(ui::vbComboDropdownList);
        CboDriver.Move(3960, 120, 2400);
        FraOrder.setCaption("Orden");
        FraOrder.Move(6600, 60, 2880, 1080);
        const char* orders[] = {"Zona", "Cliente"};
        for (int i = 0; i < 2; ++i) {
            // Positions are inside the frame: the second button starts at 120 + 1380 = 1500 and
            // ends at 2760, within the frame's 2880.
            auto& o = OptOrden.add(i);
            o.setContainer(&FraOrder);
            o.setCaption(orders[i]);
            o.Move(120 + i * 1380, 420, 1260);
        }
        ChkTodos.setCaption("Marcar todos");
        ChkTodos.Move(120, 600, 1800);
        SSTab1.setTabs(2);
        SSTab1.setTabCaption(0, "Comprobantes Pendientes");
        SSTab1.setTabCaption(1, "Comprobantes Entregados");
        SSTab1.Move(120, 1200, 9360, 3300);
        // Placed on tab 0 of SSTab1, so Move is relative to the tab: 60 + 9120 = 9180 fits its
        // width of 9360, and 60 + 2700 = 2760 fits its height of 3300.
        ListView1.setContainer(&SSTab1, 0);
        ListView1.Move(60, 60, 9120, 2700);
        ListView1.setCheckboxes(true);
        // The test reads this cyan back from the rendered picture.
        ListView1.setBackColor(ui::rgb(0, 255, 255));
        ListView1.ColumnHeaders().Add("", 300);
        ListView1.ColumnHeaders().Add("Comprobante", 2200);
        ListView1.ColumnHeaders().Add("Cliente", 3000);
        ListView1.ColumnHeaders().Add("Kilos", 1200).setAlignment(ui::lvwColumnRight);
        LblKilos.setCaption("Kilos seleccionados: 1.250,50");
        LblKilos.setForeColor(ui::Red);
        LblKilos.Move(120, 4620, 3600);
        PicMsg.Move(3840, 4560, 3000, 300);
        PicMsg.setBackColor(ui::White);
        CmdCargar.setCaption("Cargar");
        CmdCargar.Move(7080, 4560, 1140);
        CmdCargar.setDefault(true);
        CmdCerrar.setCaption("Cerrar");
        CmdCerrar.Move(8340, 4560, 1140);
        CmdCerrar.setCancel(true);
        // Add(-1, key, text) appends a panel. The three widths, 3000 + 2000 + 2000 = 7000, stay
        // below the 9600 client width.
        StatusBar1.Panels().Add(-1, "MENSAJE", "Listo").setWidth(3000);
        StatusBar1.Panels().Add(-1, "SERVER", "Srv: local").setWidth(2000);
        StatusBar1.Panels().Add(-1, "USUARIO", "Uid: ana").setWidth(2000);
    }
};

TEST(SampleForm, RendersToAPictureWithEveryControlInsideItsWindow) {
    SampleRunForm f;
    for (const char* d : {"Alvarez", "Bravo"}) f.CboDriver.AddItem(d);
    f.CboDriver.setListIndex(0);
    f.OptOrden(1).setValue(true);
    const char* rows[][3] = {{"FC A 0001-00000012", "Almacén Norte", "350,00"},
                             {"FC A 0001-00000013", "Distribuidora Sur", "900,50"},
                             {"RM R 0002-00000101", "Kiosco El Sol", "0,00"}};
    for (auto& r : rows) {
        auto& it = f.ListView1.ListItems().Add();
        it.setSubItems(1, r[0]);
        it.setSubItems(2, r[1]);
        it.setSubItems(3, r[2]);
        // A row is ticked unless its kilos text starts with '0', so the first two rows are ticked
        // and "0,00" is not.
        it.setChecked(r[2][0] != '0');
    }
    f.ListView1.ListItems()(2).setSubItemForeColor(2, ui::Blue);
    f.ListView1.ListItems()(2).setBold(true);
    // With ScaleWidth 100 the box's x runs in percent: the text starts at 40 and the bar covers 0
    // to 60. It is drawn in vbNotXorPen, so it combines with the text under it.
    f.PicMsg.setScaleWidth(100);
    f.PicMsg.setDrawMode(ui::vbNotXorPen);
    f.PicMsg.setCurrentX(40);
    f.PicMsg.Print("60 %");
    f.PicMsg.Line(0, 0, 60, f.PicMsg.ScaleHeight(), ui::Blue, true, true);
    f.Show();
    ui::doEvents();

    QWidget* window = f.widget();
    const QRect inside = window->rect();
    for (ui::Control* c : f.Controls()) {
        // Controls whose widget was never created are skipped. Each other widget's rectangle is
        // mapped into window coordinates and must lie within the window's own rect.
        QWidget* w = c->existingWidget();
        if (!w) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << c->Name() << " leaves the window";
    }
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The picture's width equals the 9600-twip client area, which depends on design() adding
    // FrameWidth to the form's width.
    EXPECT_EQ(picture.width(), ui::twipsToPixels(9600));
    // The picture is saved under the data directory so a broken layout can be inspected.
    const std::string file = vbrt::dataDir() + "/sample_form.png";
    EXPECT_TRUE(picture.save(QString::fromStdString(file)));
    // The list's cyan background shows below its rows.
    QWidget* list = f.ListView1.widget();
    // The probe sits centred, 8 pixels above the list's bottom edge and below the three rows,
    // where only the background should show.
    const QPoint probe = list->mapTo(window, QPoint(list->width() / 2, list->height() - 8));
    EXPECT_EQ(picture.pixelColor(probe), QColor(0, 255, 255));
}

}  // namespace
