#pragma once
// DLL_Print: the report component. The program keeps one shared object,
// gReportes(), made on first use. Start-up tells it the program's folder,
// where the report definitions are found.
#include <string>

class DLL_Print {
public:
    // The folder of the report definitions, ending in a separator as start-up
    // gives it.
    const std::string& pPathSistema() const { return pathSistema_; }
    void setPPathSistema(std::string carpeta) { pathSistema_ = std::move(carpeta); }

private:
    std::string pathSistema_;
};

// The shared report object, made on first use.
DLL_Print& gReportes();
// Releases the shared object; the next use makes a fresh one.
void LiberaGReportes();
