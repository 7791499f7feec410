// The modeless wait notice: shows without waiting, updates, closes harmlessly.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/components/cartel.h"

namespace {

TEST(ClsCartel, ShowUpdateClose) {
    Zentrax2::ClsCartel cartel;
    cartel.Cierra();  // nothing shown yet: harmless
    EXPECT_FALSE(cartel.Visible());

    cartel.Muestra("Grabando Stock....", 0);
    EXPECT_TRUE(cartel.Visible());
    EXPECT_EQ(cartel.Titulo(), "Grabando Stock....");
    ASSERT_NE(cartel.ventana(), nullptr);
    EXPECT_FALSE(cartel.ventana()->isModal());

    cartel.Actualiza(0, "Grabando Stock...", "A1  Artículo uno", "3 de 10");
    EXPECT_TRUE(cartel.Visible());
    EXPECT_EQ(cartel.Texto(), "A1  Artículo uno");
    EXPECT_EQ(cartel.Progreso(), "3 de 10");

    cartel.Cierra();
    EXPECT_FALSE(cartel.Visible());
    cartel.Cierra();
    EXPECT_FALSE(cartel.Visible());

    cartel.Actualiza(0, "t", "x", "1 de 1");  // an update alone shows it again
    EXPECT_TRUE(cartel.Visible());
}

}  // namespace
