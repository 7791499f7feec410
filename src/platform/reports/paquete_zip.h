#pragma once
// A ZIP archive built in memory, as a spreadsheet's package is: each part
// deflated with its CRC-32, then the central directory and its end record.
// Nothing is written to a file here: the caller writes the archive's bytes in
// one checked write, so no temporary file of a library can be cut unseen.
// Parts are named in ASCII; an archive stays under 4 GiB (no ZIP64).
#include <cstdint>
#include <string>
#include <string_view>

namespace reportes {

class PaqueteZip {
public:
    // Adds a part; its name is the path inside the archive ("xl/styles.xml").
    void agrega(std::string_view nombre, std::string_view contenido);
    // The archive's bytes: the parts in the order added, then their directory.
    std::string cierra() const;

private:
    std::string partes_;      // local headers and compressed data
    std::string directorio_;  // central directory entries
    uint16_t cuantas_ = 0;
};

}  // namespace reportes
