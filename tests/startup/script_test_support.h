#pragma once
// The business database of a script-runner test: gDB() open on a fresh
// database, the operator's answers scripted, and the module's error log kept in
// the test's own folder.
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/data_fixture.h"
#include "platform/db/provider.h"
#include "startup/ModGlobal.h"

namespace scripttest {

class Base : public datatest::BaseDePrueba {
public:
    explicit Base(std::string_view filas = {}) : datatest::BaseDePrueba(filas) {
        const char* previo = std::getenv("temp");
        if (previo) tempPrevio_ = previo;
        hayTempPrevio_ = previo != nullptr;
        setenv("temp", db.folder().string().c_str(), 1);
    }
    ~Base() {
        if (hayTempPrevio_)
            setenv("temp", tempPrevio_.c_str(), 1);
        else
            unsetenv("temp");
        ModGlobal::detalle::alLeerErroresDelLote = nullptr;
        ModGlobal::gCampos.erase();
    }

    std::string logDelModulo() const { return (db.folder() / "VLERR.LOG").string(); }
    int transaccionesAbiertas() { return gDB().gCnn->provider().transactionCount(); }
    long filas(const std::string& sql) { return static_cast<long>(db.rows(sql).size()); }

private:
    std::string tempPrevio_;
    bool hayTempPrevio_ = false;
};

}  // namespace scripttest
