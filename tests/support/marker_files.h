#pragma once
// The files a test and the child processes it started tell each other by, in
// their shared data folder: one appears whole or not at all, the other side
// waits for it, reads it; and the message boxes a child was shown, kept one
// after the other in a file of its own.
#include <string>
#include <vector>

namespace testsupport {

// Writes the file whole: under another name first, then renamed, so whoever
// waits for it never reads it half written.
void escribeArchivo(const std::string& archivo, const std::string& texto);

// Waits for the file to appear, at most a minute (sanitized processes start
// slowly); whether it did.
bool esperaArchivo(const std::string& archivo);

// The file's text ("" when there is none).
std::string leeArchivo(const std::string& archivo);

// The boxes' texts, in order, to the file (written whole) and back.
void escribeMensajes(const std::string& archivo, const std::vector<std::string>& mensajes);
std::vector<std::string> leeMensajes(const std::string& archivo);

}  // namespace testsupport
