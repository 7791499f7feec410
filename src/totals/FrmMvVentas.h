#pragma once
// FrmMvVentas: the sales form as the totals dialog knows it, a form without
// controls whose one operation takes note of a card surcharge (and does
// nothing with it). Its single instance is made on first use.
#include "platform/runtime/numbers.h"
#include "platform/ui/form.h"

class FrmMvVentas : public ui::Form {
public:
    FrmMvVentas() : Form("FrmMvVentas") {}
    void AgregoRegargo(const vbrt::Currency& cualquierimporte);
};

FrmMvVentas& gFrmMvVentas();
