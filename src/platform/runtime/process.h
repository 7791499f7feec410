#pragma once
// The program's place in the system: its folders, name, command line and
// environment, and the starting of other programs.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/version.h"

namespace vbrt {

// The writable data folder: $RIVE_DATA_DIR, else ~/.local/share/rive-ro-zudov;
// created when missing, readable by its owner only. A relative $RIVE_DATA_DIR
// is made absolute against the current folder the first time (the program
// asks at start-up) and written back, so the folder stays where it was.
std::string dataDir();

// Memory the program frees stays with it up to 64 MB instead of going back to
// the system at once: loading a voucher or a list frees and takes back the
// same megabytes over and over, and each page handed back costs a fault when
// it is taken again. Blocks up to 32 MB come from that memory as well (a save
// builds and frees batch texts of hundreds of kilobytes). Called once, first
// thing in the program.
void keepFreedMemory();

// An environment variable's value as its bytes (for paths); "" when unset.
std::string environVar(std::string_view name);
// An environment variable's value as a text the program keeps (a user name, a
// driver name): decoded from the system's encoding, see fromSystemText.
std::string environText(std::string_view name);

// The program's folder, where its shipped read-only files (report templates,
// help, icons) are found; no trailing separator. $RIVE_APP_DIR when set; a
// program running from its build tree finds the source tree's "share" folder;
// otherwise the folder of the executable.
std::string appPath();
void setAppPath(std::string folder);  // "" goes back to the rule above

// The executable's file name without folder and extension.
std::string appExeName();
void setAppExeName(std::string name);  // "" goes back to the real one

std::string appTitle();        // message-box titles
std::string appProductName();

// The program's arguments as one text, as typed after the program's name
// ("@server=SRV;@dbname=DB;"): the arguments joined by single blanks, decoded
// from the system's encoding (see fromSystemText) when they come from the system.
std::string commandLine();
void setCommandLine(std::string text);
void setCommandLine(int argc, const char* const* argv);  // from main: argv[1..]

// The program's temporary folder, no trailing separator: $TMPDIR when set,
// else the folder "tmp" of the data folder, made readable by its owner only.
std::string tempDir();

// A command split into the program and its arguments: blanks separate,
// double quotes group (and are dropped), "\" is an ordinary character.
std::vector<std::string> splitCommand(std::string_view command);

// Starts another program without waiting for it and returns its process
// number; 0 when it was found but could not start. A program that cannot be
// found raises 53. The command is never given to a shell interpreter: it is
// split into the program and its arguments. A program named without a folder
// is looked for in the program's folder, the current folder and the PATH; a
// trailing ".exe" is optional and names are found without regard to case.
int32_t shell(std::string_view command, bool normalFocus = true);

// Opens a file with its associated program (a path wrapped in double quotes
// is taken without them). False when nothing could be started: no opener on
// this desktop, or the opener ended with an error within two seconds (it
// found no program for the file).
bool openDocument(std::string_view path);
// Replaces the opener (tests; "" path never reaches it). nullptr restores xdg-open.
void setDocumentOpener(std::function<bool(const std::string& path)> opener);

// Lets waiting window events run; the desktop layer installs the pump.
void setDoEventsHook(std::function<void()> pump);
void doEvents();

// For loops that go row by row: lets waiting window events run only when
// kDoEventsInterval has passed since the last pump (this one's or doEvents'),
// so the window repaints and a progress bar moves at a pace a person can see
// without a pump per row. The first call after a pump is installed always pumps.
constexpr std::chrono::milliseconds kDoEventsInterval{30};
void doEventsNowAndThen();
// The clock doEventsNowAndThen reads (tests); nullptr restores the steady clock.
void setDoEventsClock(std::function<std::chrono::steady_clock::time_point()> clock);

// Ends the program at once: files are flushed, no window is asked anything.
[[noreturn]] void endProgram(int exitCode = 0);

}  // namespace vbrt
