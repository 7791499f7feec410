#pragma once
// ClsCartel: a modeless "please wait" notice shown over the program while a
// long task runs. It never takes the focus and never waits for the operator.
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace Zentrax2 {

class ClsCartel {
public:
    ClsCartel();
    ~ClsCartel();
    ClsCartel(const ClsCartel&) = delete;
    ClsCartel& operator=(const ClsCartel&) = delete;

    // Shows the notice with a message ("Grabando Stock...."); the mode is kept
    // for callers that pass one and changes nothing.
    void Muestra(std::string_view mensaje, int modo = 0);
    // Shows or refreshes the notice: a title, a text and a progress text
    // ("3 de 10"); the notice is shown when it was not.
    void Actualiza(int modo, std::string_view titulo, std::string_view texto,
                   std::string_view progreso = {});
    // Closes the notice; harmless when none is shown.
    void Cierra();

    // What the notice shows, for the program and its tests.
    bool Visible() const;
    std::string Titulo() const;
    std::string Texto() const;
    std::string Progreso() const;

    // The notice's window when it exists (for the layer's own use).
    QWidget* ventana() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace Zentrax2
