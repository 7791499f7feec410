/*
 * Helpers that pass text between processes through files: a writer writes a whole file under its
 * final name, a reader waits for that name and reads it, and lists of messages travel with an end
 * marker after each, so a message may hold line breaks.
 */
#include "support/marker_files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

// Ends each box's text: a box's text may hold line breaks of its own.
constexpr const char* kFinMensaje = "\n<fin>\n";

}  // namespace

void escribeArchivo(const std::string& archivo, const std::string& texto) {
    // Written under a temporary name and then renamed, so a reader waiting for `archivo` never
    // sees it half written.
    std::ofstream(archivo + ".tmp") << texto;
    std::filesystem::rename(archivo + ".tmp", archivo);
}

bool esperaArchivo(const std::string& archivo) {
    // Polls every 2 ms, 30000 times: gives up after about a minute.
    for (int i = 0; i < 30000; ++i) {
        if (std::filesystem::exists(archivo)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::string leeArchivo(const std::string& archivo) {
    std::ifstream in(archivo);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void escribeMensajes(const std::string& archivo, const std::vector<std::string>& mensajes) {
    std::string texto;
    for (const auto& m : mensajes) texto += m + kFinMensaje;
    escribeArchivo(archivo, texto);
}

std::vector<std::string> leeMensajes(const std::string& archivo) {
    std::vector<std::string> r;
    std::string resto = leeArchivo(archivo);
    const std::string fin = kFinMensaje;
    // Text after the last end marker is dropped: "a\n<fin>\nb" gives just "a".
    for (size_t p; (p = resto.find(fin)) != std::string::npos;) {
        r.push_back(resto.substr(0, p));
        resto.erase(0, p + fin.size());
    }
    return r;
}

}  // namespace testsupport
