#pragma once
// frmReparto: the main window, where the dispatcher assembles a delivery run.
// Its load brings the program up (connection, settings, access log) and fills
// the status bar with the connection data; closing it takes the program down.
#include "platform/ui/form.h"
#include "platform/ui/statusbar.h"

class frmReparto : public ui::Form {
public:
    frmReparto();

    ui::StatusBar StatusBar1{this, "StatusBar1"};

    // Whether closing the window ends the process (the program's own window
    // does; tests keep the process).
    bool TerminaAlCerrar = true;

protected:
    void design() override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_Resize();
};

// The shared instance of the main window.
frmReparto& FrmReparto();
void LiberaFrmReparto();
