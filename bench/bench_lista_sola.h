#pragma once
// The baseline of the run form's list benchmarks: a bare form holding one
// check-box list view with the run form's columns, filled without the form.
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/listview.h"

namespace benchsupport {

class ListaSola : public ui::Form {
public:
    // `columnas` columns of 900 twips; `oculta`, when given, is 0 wide.
    explicit ListaSola(int columnas, int oculta = -1) : Form("frmListaSola"), columnas_(columnas), oculta_(oculta) {}
    ui::ListView List{this, "ListView1"};

protected:
    void design() override {
        List.setCheckboxes(true);
        for (int c = 0; c < columnas_; ++c) List.ColumnHeaders().Add("C" + std::to_string(c), c == oculta_ ? 0 : 900);
    }

private:
    int columnas_;
    int oculta_;
};

}  // namespace benchsupport
