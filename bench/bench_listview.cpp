// Filling the run form's voucher list the way its loader does: per voucher a
// ticked row with fifteen sub-items, the list sorted by a column, first while
// the form is hidden and then while it is shown with its repaint suspended.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/listview.h"
#include "platform/ui/system.h"
#include "bench_corre.h"

namespace {

class ListForm : public ui::Form {
public:
    ListForm() : Form("frmBench") {}
    ui::ListView List{this, "ListView1"};

protected:
    void design() override {
        List.Move(0, 0, 9000, 4000);
        List.setCheckboxes(true);
        for (int c = 0; c < 16; ++c) List.ColumnHeaders().Add("Col" + std::to_string(c), c == 15 ? 0 : 900);
        List.setSortKey(2);
        List.setSorted(true);
    }
};

void fill(ListForm& f, int rows) {
    f.List.ListItems().Clear();
    for (int r = 0; r < rows; ++r) {
        auto& it = f.List.ListItems().Add();
        for (int c = 1; c < 16; ++c) it.setSubItems(c, "V" + std::to_string((r * 7919 + c * 31) % 100003));
        it.setChecked(true);
        ui::ValidateRect(f.List);
    }
    ui::InvalidateRect(f.List);
    benchmark::DoNotOptimize(f.List.ListItems()(1).Index());
}

void fillHiddenList(benchmark::State& state) {
    ListForm f;
    for (auto _ : state) fill(f, int(state.range(0)));
}
BENCHMARK(fillHiddenList)->Arg(1000)->Unit(benchmark::kMillisecond);

void fillShownList(benchmark::State& state) {
    ListForm f;
    f.Show();
    for (auto _ : state) {
        fill(f, int(state.range(0)));
        ui::doEvents();  // the one repaint after the fill
    }
}
BENCHMARK(fillShownList)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchsupport::corre(argc, argv);
    return benchsupport::salida();
}
