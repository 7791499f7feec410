#pragma once
// Form1: the maintenance calendar tool. Its button regenerates the calendar of
// every work order listed in "OT.txt" in the data folder (one number a line,
// taken as written); GeneraCronograma regenerates the calendar of one work
// order for any holder of the form. The form has no load or unload handling.
//
// Every DELETE, UPDATE and insert stands on its own (no transaction): a
// regeneration cut short leaves what it wrote, and a later run completes it,
// since each insert is guarded by the occurrence's number.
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
    // after the server's date. A failure that is not a rejected statement is
    // reported as the routine "GeneraCronograma" and ends this work order.
    void GeneraCronograma(std::string& NroOT, bool Automatico = false);

    // The button: the batch over "OT.txt" (manual mode for every listed number
    // that is a work order). The button stays disabled while the batch runs.
    void Command1_Click();

protected:
    void design() override;

private:
    void regenera(const std::string& NroOT, bool Automatico);
};

// The shared instance of the tool, made on first use.
Form1& Form1Form();
void LiberaForm1();
