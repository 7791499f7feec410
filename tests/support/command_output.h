#pragma once
// What a command of the system (pdftotext, cp) writes to its standard
// output, read whole: the tests read back the files the program wrote as a
// reader of them would. Empty when the command cannot start.
#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

inline std::string salidaDe(const std::string& orden) {
    std::string out;
    FILE* p = popen(orden.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

}  // namespace testsupport
