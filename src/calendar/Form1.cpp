// The tool's window and its button: the batch over the work-order list file.
#include "calendar/Form1.h"

#include <memory>
#include <optional>

#include "data/DB_Dll.h"
#include "platform/db/recordset.h"
#include "platform/runtime/files.h"
#include "platform/runtime/variant.h"
#include "startup/ModGlobal_startup.h"

namespace {

// The list of work orders to regenerate, in the data folder (found case-blind).
constexpr const char* kArchivoOT = "OT.txt";

std::string literal(const std::string& texto) { return vbrt::cstr(gDB().SQLValue(texto)); }

}  // namespace

Form1::Form1() : Form("Form1") {
    Command1.Click = [this] { Command1_Click(); };
}

void Form1::design() {
    setCaption("Form1");
    setWidth(4800);
    setHeight(3600);
    Command1.setCaption("Command1");
    Command1.Move(1680, 1320, 1215, 495);
}

void Form1::Command1_Click() {
    // A click while a batch runs (events are let run during it) starts nothing.
    if (!Command1.Enabled()) return;
    Command1.setEnabled(false);
    struct Reactiva {
        ui::CommandButton& boton;
        ~Reactiva() { boton.setEnabled(true); }
    } reactiva{Command1};

    std::string conexion;
    ModGlobal::InicializaSistema(false, "", conexion, 3);

    std::optional<vbrt::TextFile> archivo;
    while (!archivo) {
        try {
            archivo.emplace(vbrt::TextFile::openInput(vbrt::dataFile(kArchivoOT)));
        } catch (const vbrt::Error& e) {
            // The operator may put the file in place and retry; any other answer ends the batch.
            if (gDB().TratamientoErrores(e, 18, std::string("Command1_Click")) != 4) return;
        }
    }

    ado::RecordsetPtr rs;
    while (!archivo->eof()) {
        std::string linea = archivo->lineInput();
        try {
            gDB().AbrirRecordset("SELECT * FROM V_MV_CPTE WHERE TC='OT' AND IDCOMPROBANTE=" + literal(linea), rs);
            if (!rs->Eof()) GeneraCronograma(linea, false);
        } catch (const vbrt::Error& e) {
            // The list goes on with the next number.
            gDB().TratamientoErrores(e, 18, std::string("Command1_Click"));
        }
    }
    archivo->close();
}

namespace {
std::unique_ptr<Form1>& instancia() {
    static std::unique_ptr<Form1> form;
    return form;
}
}  // namespace

Form1& Form1Form() {
    auto& form = instancia();
    if (!form) form = std::make_unique<Form1>();
    return *form;
}

void LiberaForm1() { instancia().reset(); }
