// A ZIP archive built in memory (see paquete_zip.h).
#include "platform/reports/paquete_zip.h"

#include <zlib.h>

#include <algorithm>
#include <ctime>

#include "platform/runtime/errors.h"

namespace reportes {
namespace {

void agrega16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void agrega32(std::string& s, uint32_t v) {
    agrega16(s, v & 0xFFFF);
    agrega16(s, v >> 16);
}

// The parts' time stamp: now, in the archive's (MS-DOS) form.
void fechaHora(uint16_t& hora, uint16_t& fecha) {
    const std::time_t ahora = std::time(nullptr);
    std::tm t{};
    localtime_r(&ahora, &t);
    hora = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    fecha = static_cast<uint16_t>(((std::max(t.tm_year, 80) - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

// The content deflated with no zlib header, as the archive keeps it.
std::string comprime(std::string_view contenido) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        vbrt::raise(vbrt::err::OutOfMemory, "No se pudo comprimir la planilla");
    std::string out(deflateBound(&z, static_cast<uLong>(contenido.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(contenido.data()));
    z.avail_in = static_cast<uInt>(contenido.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END) vbrt::raise(vbrt::err::OutOfMemory, "No se pudo comprimir la planilla");
    return out;
}

}  // namespace

void PaqueteZip::agrega(std::string_view nombre, std::string_view contenido) {
    const std::string datos = comprime(contenido);
    const auto crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(contenido.data()), static_cast<uInt>(contenido.size())));
    uint16_t hora = 0, fecha = 0;
    fechaHora(hora, fecha);
    const auto desde = static_cast<uint32_t>(partes_.size());
    // What the local header and the directory entry say alike: version 2.0,
    // no flags, deflated, the time, the CRC and both sizes, the name's length.
    std::string comun;
    agrega16(comun, 20);
    agrega16(comun, 0);
    agrega16(comun, 8);
    agrega16(comun, hora);
    agrega16(comun, fecha);
    agrega32(comun, crc);
    agrega32(comun, static_cast<uint32_t>(datos.size()));
    agrega32(comun, static_cast<uint32_t>(contenido.size()));
    agrega16(comun, static_cast<uint32_t>(nombre.size()));
    agrega16(comun, 0);  // no extra field

    agrega32(partes_, 0x04034b50);
    partes_ += comun;
    partes_ += nombre;
    partes_ += datos;

    agrega32(directorio_, 0x02014b50);
    agrega16(directorio_, 20);  // made by: version 2.0
    directorio_ += comun;
    agrega16(directorio_, 0);  // no comment
    agrega16(directorio_, 0);  // disk 0
    agrega16(directorio_, 0);  // internal attributes
    agrega32(directorio_, 0);  // external attributes
    agrega32(directorio_, desde);
    directorio_ += nombre;
    ++cuantas_;
}

std::string PaqueteZip::cierra() const {
    std::string out = partes_ + directorio_;
    agrega32(out, 0x06054b50);
    agrega16(out, 0);  // this disk
    agrega16(out, 0);  // the directory's disk
    agrega16(out, cuantas_);
    agrega16(out, cuantas_);
    agrega32(out, static_cast<uint32_t>(directorio_.size()));
    agrega32(out, static_cast<uint32_t>(partes_.size()));
    agrega16(out, 0);  // no comment
    return out;
}

}  // namespace reportes
