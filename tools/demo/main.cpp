// rive-demo-db [--if-missing | --force]
// Creates the embedded demo databases in the data folder ($RIVE_DATA_DIR).
#include <cstring>
#include <iostream>

#include "demo_database.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"

// Parses the flags, the last one winning when several are given; any other argument prints the
// usage and exits 2.
int main(int argc, char** argv) {
    demo::Mode mode = demo::Mode::Create;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--if-missing") == 0) {
            mode = demo::Mode::IfMissing;
        } else if (std::strcmp(argv[i], "--force") == 0) {
            mode = demo::Mode::Force;
        } else {
            std::cerr << "Uso: rive-demo-db [--if-missing | --force]\n"
                         "Crea las bases de datos de demostración en la carpeta de datos.\n";
            return 2;
        }
    }
    try {
        const demo::Outcome outcome = demo::createDemoDatabases(mode);
        const std::string file = ado::embeddedDatabasePath(demo::kBusinessDatabase).string();
        // Either outcome exits 0; only the message tells a new database from one left as it was.
        if (outcome == demo::Outcome::Created) {
            std::cout << "Base de datos de demostración creada: " << file << "\n";
        } else {
            std::cout << "La base de datos de demostración ya existe: " << file << "\n";
        }
        return 0;
    } catch (const vbrt::Error& e) {
        // Any vbrt::Error from building or from the path lookup ends with its description and
        // number and exit code 1.
        std::cerr << "rive-demo-db: " << e.description << " (" << e.number << ")\n";
        return 1;
    }
}
