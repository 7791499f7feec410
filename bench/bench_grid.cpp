// Filling a hidden article grid the way the voucher loader does during a run
// save: lay the grid out, then per line add a row, write all its cells and make
// it the current row (which raises the cell events an editor binds on).
// Goal: 500 lines of 97 columns well under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "bench_corre.h"

namespace {

// The loader's fill of one voucher's article lines.
void fill(ui::MSFlexGrid& grid, benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    constexpr int kCols = 97;
    int bound = 0;
    grid.EnterCell = [&] { bound += grid.Col(); };
    grid.LeaveCell = [&] { bound -= 1; };
    std::string cell;
    for (auto _ : state) {
        grid.setFixedCols(0);
        grid.Clear();
        grid.setRows(2);
        grid.setCols(kCols);
        for (int c = 0; c < kCols; ++c) {
            grid.setColWidth(c, c < 16 ? 900 : 0);
            grid.setTextMatrix(0, c, "Col" + std::to_string(c));
        }
        for (int line = 0; line < lines; ++line) {
            if (line > 0) grid.setRows(grid.Rows() + 1);
            const int row = grid.Rows() - 1;
            for (int c = 0; c < kCols; ++c) {
                cell = "ART-";
                cell += std::to_string(line * kCols + c);
                grid.setTextMatrix(row, c, cell);
            }
            grid.setRow(row);
        }
        benchmark::DoNotOptimize(grid.TextMatrix(grid.Rows() - 1, kCols - 1));
    }
    benchmark::DoNotOptimize(bound);
    state.SetItemsProcessed(state.iterations() * lines * kCols);
}

// A grid with no form at all.
void fillHiddenGrid(benchmark::State& state) {
    ui::MSFlexGrid grid;
    fill(grid, state);
}

// The run form's case: the form is on screen, the grid sits on a page that is
// not, so its view exists but is hidden.
class GridForm : public ui::Form {
public:
    GridForm() : Form("frmBench") {}
    ui::MSFlexGrid MSFlexGrid2{this, "MSFlexGrid2"};
};

void fillGridOnHiddenPage(benchmark::State& state) {
    GridForm form;
    form.MSFlexGrid2.setVisible(false);
    form.Show();
    fill(form.MSFlexGrid2, state);
    form.Hide();
}

// Reading every cell back, as the stock posting reads the article grid.
void readHiddenGrid(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    constexpr int kCols = 97;
    ui::MSFlexGrid grid;
    grid.setFixedCols(0);
    grid.setCols(kCols);
    grid.setRows(lines + 1);
    for (int r = 1; r <= lines; ++r)
        for (int c = 0; c < kCols; ++c) grid.setTextMatrix(r, c, std::to_string(r + c));
    for (auto _ : state) {
        size_t total = 0;
        for (int r = 1; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c) total += grid.TextMatrix(r, c).size();
        benchmark::DoNotOptimize(total);
    }
}

}  // namespace

BENCHMARK(fillHiddenGrid)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(fillGridOnHiddenPage)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(readHiddenGrid)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchsupport::corre(argc, argv);
    return benchsupport::salida();
}
