#pragma once
// Form1: the maintenance calendar tool. Its button regenerates the calendar of
// every work order listed in "OT.txt" in the data folder (one number a line,
// taken as written); GeneraCronograma regenerates the calendar of one work
// order for any holder of the form. The form has no load or unload handling.
//
// One work order's regeneration (its DELETE, UPDATE and guarded inserts) is
// one transaction: a statement the database rejects rolls the whole of it
// back, and the operator is told that the order's calendar was left as it was.
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/form.h"

class Form1 : public ui::Form {
public:
    Form1();

    ui::CommandButton Command1{this, "Command1"};

    // Nothing sets or reads it; kept for the holders of the form.
    bool Aceptar = false;

    // Regenerates the calendar of the work order NroOT (its number as stored in
    // IdComprobante of V_MV_CRONOGRAMA; not changed). Manual mode first removes
    // the occurrences still at '0' and gives the kept ones the plan's current
    // step; automatic mode only adds the missing occurrences up to one year
    // after the server's date. A rejected statement is shown with the note that
    // nothing was written; any other failure is reported as the routine
    // "GeneraCronograma"; either ends this work order with nothing written.
    void GeneraCronograma(std::string& NroOT, bool Automatico = false);

    // The button: the batch over "OT.txt" (manual mode for every listed number
    // that is a work order). The button stays disabled while the batch runs.
    void Command1_Click();

protected:
    void design() override;

private:
    void regenera(const std::string& NroOT, bool Automatico);
    // Runs the regeneration's batch (a text that opens its transaction) and
    // settles it; a rejection is shown and leaves the calendar as it was.
    void escribe(const std::string& NroOT, const std::string& lote);
};

// The shared instance of the tool, made on first use.
Form1& Form1Form();
void LiberaForm1();
