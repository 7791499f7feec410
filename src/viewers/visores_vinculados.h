#pragma once
// The four linked-document viewers: modeless windows, each holding one
// browser that shows one page of the viewers' work folder.
//
//   FrmPelquinTCSTOCK        a stock voucher             new window per link
//   FrmPelquinCBTEDetalle    a voucher with its accounts new window per link
//   FrmPelquinRECIBODetalle  a receipt or payment        new window per link
//   FrmPelquinCBTECTABLE     the accounting entry        one window, refilled
//
// Mostrar loads the window, captions it, writes the style sheet and the page
// (one file per viewer kind, shared by its windows) and points the browser at
// it; the dispatcher then shows the window. A link clicked on the page goes
// to the dispatcher (despacho.h). Ctrl+Break or closing unloads the window.
#include <string>

#include "viewers/clsConsCptesVtas.h"
#include "viewers/enlaces.h"
#include "viewers/paginas_vinculadas.h"
#include "viewers/ventana_visor.h"

namespace viewers {

class VisorVinculado : public VentanaVisor {
public:
    // The last request.
    const Documento& Pedido() const { return pedido_; }
    Visor Tipo() const { return tipo_; }
    // Whether the window was closed (it is then dropped by the dispatcher).
    bool Cerrada() const { return cerrada_; }

protected:
    struct Disenio {
        const char* nombre;
        Visor tipo;
        const char* caption;   // design caption
        const char* prefijo;   // caption prefix of a request
        const char* archivo;   // page file name
        int ancho, alto;       // client area, twips
    };
    explicit VisorVinculado(const Disenio& d);
    void design() override;
    void muestra(const Documento& d);
    virtual void Generar(MarcoPagina& marco, const Documento& d) = 0;
    const clsPelq_HTM& kit() const { return kit_; }

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void MostrarHTML(const std::string& ruta);

    Disenio disenio_;
    Documento pedido_;
    bool cerrada_ = false;
    clsPelq_HTM kit_;
};

class FrmPelquinTCSTOCK : public VisorVinculado {
public:
    FrmPelquinTCSTOCK();
    void Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                 const std::string& iLetra, bool EsVenta);

protected:
    void Generar(MarcoPagina& marco, const Documento& d) override;
};

class FrmPelquinCBTEDetalle : public VisorVinculado {
public:
    FrmPelquinCBTEDetalle();
    void Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                 const std::string& iLetra, bool EsVenta, const std::string& Cuenta = "");

protected:
    void Generar(MarcoPagina& marco, const Documento& d) override;
};

class FrmPelquinRECIBODetalle : public VisorVinculado {
public:
    FrmPelquinRECIBODetalle();
    void Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                 const std::string& iLetra, bool EsVenta);

protected:
    void Generar(MarcoPagina& marco, const Documento& d) override;
};

class FrmPelquinCBTECTABLE : public VisorVinculado {
public:
    FrmPelquinCBTECTABLE();
    void Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                 const std::string& iLetra, const std::string& iCuenta = "");

protected:
    void Generar(MarcoPagina& marco, const Documento& d) override;
};

// The one accounting-entry window: created on first use, and anew after it was closed.
FrmPelquinCBTECTABLE& FrmPelquinCBTECTABLEForm();
// Whether the accounting-entry window exists and is open.
FrmPelquinCBTECTABLE* FrmPelquinCBTECTABLEAbierta();
void LiberaFrmPelquinCBTECTABLE();

}  // namespace viewers
