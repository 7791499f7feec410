// A viewer whose page finds no room on the disk: the operator is told of the
// full disk once, no page cut short is left in the pages folder, and the
// window shows nothing rather than a page that ends halfway.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "support/file_size_limit.h"
#include "viewers/FrmConsCpteVtasDetalle.h"
#include "viewers/visores_vinculados.h"
#include "linked_fixture.h"

namespace {

namespace fs = std::filesystem;

class PaginaSinLugar : public viewtest::Vinculados {
protected:
    ~PaginaSinLugar() override {
        if (vinculado_) ui::Unload(*vinculado_);
        viewers::LiberaFrmPelquinCBTECTABLE();
        LiberaFrmConsCpteVtasDetalle();
    }
    // The viewer loaded (its start writes files of its own), then the voucher
    // asked for once `antes` has run.
    static FrmConsCpteVtasDetalle& detalle(const std::function<void()>& antes = {}) {
        auto& f = FrmConsCpteVtasDetalleForm();
        ui::Load(f);
        if (antes) antes();
        f.Mostrar("FC", "0001", "00000004", "A", true);
        f.Show();
        return f;
    }
    std::unique_ptr<viewers::FrmPelquinCBTEDetalle> vinculado_;
};

TEST_F(PaginaSinLugar, IsToldOnceLeavesNoPageAndShowsNothing) {
    const struct {
        const char* nombre;
        const char* pagina;  // its page file
        // Asks for the page with the disk full; the window that shows it.
        std::function<viewers::VentanaVisor*(std::optional<testsupport::LimiteDeArchivos>&)> pide;
    } casos[] = {
        {"the voucher detail viewer", FrmConsCpteVtasDetalle::kArchivoPagina,
         [](auto& lleno) -> viewers::VentanaVisor* { return &detalle([&lleno] { lleno.emplace(1024); }); }},
        {"a linked viewer", "FrmPelquinCBTEDetalle.htm",
         [this](auto& lleno) -> viewers::VentanaVisor* {
             vinculado_ = std::make_unique<viewers::FrmPelquinCBTEDetalle>();
             ui::Load(*vinculado_);
             lleno.emplace(1024);
             vinculado_->Mostrar("FC", "0001", "00000004", "A", true, "");
             vinculado_->Show();
             return vinculado_.get();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        op.answer(ui::vbAbort);
        std::optional<testsupport::LimiteDeArchivos> lleno;
        viewers::VentanaVisor* v = c.pide(lleno);
        lleno.reset();
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(op.shown.size(), 1u) << "told once";
        EXPECT_NE(op.shown[0].title.find("Generar"), std::string::npos) << op.shown[0].title;
        EXPECT_NE(op.shown[0].prompt.find("Disco lleno"), std::string::npos) << op.shown[0].prompt;
        ASSERT_FALSE(v->Carpeta().empty());
        EXPECT_FALSE(fs::exists(v->Carpeta() + c.pagina)) << "no page cut short is left";
        EXPECT_FALSE(v->wbExplorer.pageFound()) << "nothing is shown";
        EXPECT_EQ(v->wbExplorer.LocationURL(), "");
        op.shown.clear();
        LiberaFrmConsCpteVtasDetalle();
    }
}

}  // namespace
