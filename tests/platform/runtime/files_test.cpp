#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "helpers.h"
#include "support/disk_full_link.h"
#include "support/file_size_limit.h"

using namespace vbrt;

namespace {

// The lookup masks record: 1,202 bytes shared with other programs.
FixedRecord maskRecord() {
    return FixedRecord({{"Titulo", 0, 100}, {"Tabla", 100, 100}, {"Columnas", 200, 500},
                        {"Condicion", 700, 500}, {"FinLinea", 1200, 2}},
                       1202);
}

// The seller export record: 60 bytes.
FixedRecord sellerRecord() {
    return FixedRecord({{"TC", 0, 4}, {"IdComprobante", 4, 13}, {"IdArticulo", 17, 15},
                        {"Descripcion", 32, 20}, {"Cantidad", 52, 6}, {"Fin", 58, 2}},
                       60);
}

// The error `write` raises with room for files of `room` bytes (0: no limit);
// none when it completes.
Error errorConLugar(rlim_t room, const std::function<void()>& write) {
    std::optional<testsupport::LimiteDeArchivos> lleno;
    if (room) lleno.emplace(room);
    try {
        write();
    } catch (const Error& e) {
        return e;
    }
    return Error();
}

void esDiscoLleno(const Error& error, const std::string& carpeta) {
    EXPECT_EQ(error.number, 61);
    EXPECT_NE(error.description.find("Disco lleno"), std::string::npos) << error.description;
    EXPECT_NE(error.description.find("carpeta " + carpeta), std::string::npos) << error.description;
}

}  // namespace

TEST(FixedRecord, MasksRecordsKeepTheirByteLayout) {
    TempFolder dir;
    const std::string path = dir / "consultas.vlm";
    const std::string columns = "IdArticulo, Descripción";  // 23 characters, 23 bytes on disk
    {
        RandomFile file(path, 1202);
        for (long n = 1; n <= 11; ++n) {
            FixedRecord r = maskRecord();
            r.setText("Titulo", n == 1 ? "ARTÍCULOS" : "Página " + std::to_string(n));
            r.setText("Tabla", "V_MA_ARTICULOS");
            r.setText("Columnas", columns);
            r.setText("Condicion", "");
            r.setBytes("FinLinea", "\r\n");
            file.put(n, r.bytes());
        }
        EXPECT_EQ(file.lof(), 13222);
    }
    const std::string disk = TempFolder::read(path);
    ASSERT_EQ(disk.size(), 13222u);
    EXPECT_EQ(disk.substr(0, 100), "ART\xCD" "CULOS" + std::string(91, ' '));
    EXPECT_EQ(disk.substr(100, 100), "V_MA_ARTICULOS" + std::string(86, ' '));
    EXPECT_EQ(disk.substr(200, 500), "IdArticulo, Descripci\xF3n" + std::string(477, ' '));
    EXPECT_EQ(disk.substr(700, 500), std::string(500, ' '));
    EXPECT_EQ(disk.substr(1200, 2), "\r\n");
    EXPECT_EQ(disk.substr(1202 + 0, 9), "P\xE1gina 2 ");  // record 2 starts at byte 1,202
    EXPECT_EQ(disk.substr(13220, 2), "\r\n");

    RandomFile again(path, 1202);
    FixedRecord r = maskRecord();
    r.load(again.get(2));
    EXPECT_EQ(trim(r.text("Titulo")), "Página 2");
    EXPECT_EQ(r.text("Columnas"), columns + std::string(477, ' '));  // untrimmed
    EXPECT_FALSE(again.eof());
    again.get(12);
    EXPECT_TRUE(again.eof());
}

TEST(FixedRecord, CutsAndPadsInCodePageBytes) {
    FixedRecord r = sellerRecord();
    r.setText("Descripcion", "CAÑO GALVANIZADO ½ PULGADA");
    r.setText("Cantidad", "12,5");
    r.setText("IdArticulo", "L1" + kSep255 + "S1");
    r.setBytes("Fin", "\r\n");
    const std::string& b = r.bytes();
    ASSERT_EQ(b.size(), 60u);
    EXPECT_EQ(b.substr(32, 20), "CA\xD1O GALVANIZADO \xBD P");
    EXPECT_EQ(r.text("Descripcion"), "CAÑO GALVANIZADO ½ P");
    EXPECT_EQ(b.substr(52, 6), "12,5  ");
    EXPECT_EQ(b.substr(17, 6), "L1\xFFS1 ");
    EXPECT_EQ(b.substr(58, 2), "\r\n");
    // A field never assigned holds zero bytes, which read back as NUL characters.
    EXPECT_EQ(b.substr(0, 4), std::string(4, '\0'));
    EXPECT_EQ(removeChars(r.text("TC"), std::u32string(1, U'\0')), "");
    EXPECT_EQ(errorOf([&] { r.setText("Nada", "x"); }), 5);
    EXPECT_EQ(errorOf([] { FixedRecord({{"A", 0, 10}}, 5); }), 5);
}

TEST(RandomFile, RecordNumbersAndEnds) {
    TempFolder dir;
    const std::string path = dir / "detalle.txt";
    RandomFile f(path, 60);
    EXPECT_EQ(f.lof(), 0);
    EXPECT_EQ(errorOf([&] { f.put(0, "x"); }), 63);
    EXPECT_EQ(errorOf([&] { f.get(-1); }), 63);
    EXPECT_EQ(errorOf([&] { f.put(1, std::string(61, 'x')); }), 59);
    f.put(3, "abc");  // past the end: records 1 and 2 are a gap of zero bytes
    EXPECT_EQ(f.lof(), 180);
    EXPECT_EQ(f.get(1), std::string(60, '\0'));
    EXPECT_EQ(f.get(3), "abc" + std::string(57, ' '));
    EXPECT_FALSE(f.eof());
    f.put(1, std::string(60, 'z'));
    EXPECT_EQ(f.get(1), std::string(60, 'z'));
    EXPECT_EQ(f.lof(), 180);
    f.close();
    f.close();
    EXPECT_EQ(errorOf([&] { f.get(1); }), 52);
    EXPECT_EQ(errorOf([&] { f.lof(); }), 52);
}

TEST(RandomFile, AppendingAfterAPartialTailOverwritesIt) {
    TempFolder dir;
    const std::string path = dir.write("masks.vlm", std::string(1300, 'x'));
    RandomFile f(path, 1202);
    const long next = static_cast<long>(f.lof() / 1202) + 1;
    EXPECT_EQ(next, 2);
    f.put(next, std::string(1202, 'y'));
    EXPECT_EQ(f.lof(), 2404);
    EXPECT_EQ(f.get(2), std::string(1202, 'y'));
}

TEST(TextFile, WritesCodePageWithCrLf) {
    TempFolder dir;
    const std::string path = dir / "page.htm";
    {
        TextFile f = TextFile::openOutput(path);
        f.print("página");
        f.print("line 1\r");  // a text ending in CR gives CR CR LF
        f.write("no end");
        f.print("");
        f.print("€ → ÿ");
    }
    EXPECT_EQ(TempFolder::read(path), "p\xE1gina\r\nline 1\r\r\nno end\r\n\x80 ? \xFF\r\n");
    {
        TextFile f = TextFile::openOutput(path);  // empties the existing file
        f.print("x");
    }
    EXPECT_EQ(TempFolder::read(path), "x\r\n");
    {
        TextFile f = TextFile::openAppend(path);
        f.print("y");
        TextFile g = TextFile::openAppend(dir / "new.log");  // created when missing
        g.print("z");
    }
    EXPECT_EQ(TempFolder::read(path), "x\r\ny\r\n");
    EXPECT_EQ(TempFolder::read(dir / "new.log"), "z\r\n");
}

TEST(Files, AWriteThatFindsNoRoomIsToldAsAFullDiskNamingTheFolder) {
    TempFolder dir;
    const std::string path = dir / "pagina.htm";
    const std::string linea(60, 'x');
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        // What the buffer still holds when the file is closed.
        {"a page closed", [&] {
             TextFile f = TextFile::openOutput(path);
             for (int i = 0; i < 40; ++i) f.print(linea);
             f.close();
         }},
        {"a long page", [&] {
             TextFile f = TextFile::openOutput(path);
             for (int i = 0; i < 400; ++i) f.print(linea);
         }},
        {"a record", [&] {
             RandomFile f(path, 1202);
             f.put(1, linea);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        esDiscoLleno(errorConLugar(1024, c.write), dir.path());
    }
}

// A file written whole: all of it when it fits; with no room for it (the
// disk full, or a file as large as it may grow), the full disk told naming
// the folder and no file left, not even the one that was there.
TEST(Files, AWholeFileIsWrittenWholeOrNotAtAll) {
    TempFolder dir;
    const std::string path = dir / "lista.pdf";
    const std::string bytes(5000, 'x');
    const struct {
        const char* what;
        bool before;    // a file of that name was there
        rlim_t room;    // 0: no limit
    } cases[] = {
        {"room for it", false, 0},
        {"room for it over an earlier file", true, 0},
        {"no room", false, 1024},
        {"no room over an earlier file", true, 1024},
        {"room for all but its last bytes", false, 4999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.before) writeWholeFile(path, "anterior");
        const Error error = errorConLugar(c.room, [&] { writeWholeFile(path, bytes); });
        if (c.room == 0) {
            EXPECT_EQ(error.number, 0);
            EXPECT_EQ(TempFolder::read(path), bytes);
            continue;
        }
        esDiscoLleno(error, dir.path());
        EXPECT_FALSE(std::filesystem::exists(path)) << "a file cut short is not left";
    }
}

// The writes of a file, each as the program makes it.
struct Escritura {
    const char* what;
    std::function<void(const std::string& path)> write;
};

const std::vector<Escritura>& escrituras() {
    static const std::string linea(60, 'x');
    static const std::vector<Escritura> e = {
        {"a whole file", [](const std::string& path) { writeWholeFile(path, std::string(5000, 'x')); }},
        // What the buffer still holds when the file is closed.
        {"a page closed",
         [](const std::string& path) {
             TextFile f = TextFile::openOutput(path);
             for (int i = 0; i < 40; ++i) f.print(linea);
             f.close();
         }},
        {"a long page",
         [](const std::string& path) {
             TextFile f = TextFile::openOutput(path);
             for (int i = 0; i < 400; ++i) f.print(linea);
             f.close();
         }},
        {"a line added",
         [](const std::string& path) {
             TextFile f = TextFile::openAppend(path);
             f.print(linea);
             f.close();
         }},
        {"a record",
         [](const std::string& path) {
             RandomFile f(path, 1202);
             f.put(1, linea);
         }},
    };
    return e;
}

// A file closes as `cierra` closes it while the object lives.
class CierreCambiado {
public:
    explicit CierreCambiado(std::function<int(std::FILE*)> cierra) { detail::closeWrittenFile = std::move(cierra); }
    ~CierreCambiado() { detail::closeWrittenFile = nullptr; }
    CierreCambiado(const CierreCambiado&) = delete;
    CierreCambiado& operator=(const CierreCambiado&) = delete;
};

// A close that reports the failure `e` alone, the file's data handed over.
std::function<int(std::FILE*)> fallaAlCerrar(int e) {
    return [e](std::FILE* f) {
        std::fclose(f);
        errno = e;
        return EOF;
    };
}

// A close that reports success but leaves the file a byte short, as a share
// that lost the end of it would.
int cierraCorto(std::FILE* f) {
    struct stat st {};
    if (std::fflush(f) != 0 || ::fstat(::fileno(f), &st) != 0 || st.st_size == 0 ||
        ::ftruncate(::fileno(f), st.st_size - 1) != 0) {
        ADD_FAILURE() << "the file was not cut short";
    }
    return std::fclose(f);
}

// A disk with no room left as the system tells it (ENOSPC, not the EFBIG of
// a limit on file sizes): every write is told as a full disk naming the
// folder, even when the close then fails for another cause (the first
// failure is the file's), and a file written whole leaves no name behind.
TEST(Files, AFullDiskAsTheSystemTellsItIsToldAsAFullDisk) {
    TempFolder dir;
    const std::string path = dir / "lista.pdf";
    const struct {
        const char* what;
        int e;  // the close's own failure; 0: as the system closes it
    } cierres[] = {{"closed as the system closes it", 0}, {"its close failing with an input-output error", EIO}};
    for (const auto& cierre : cierres) {
        for (const auto& c : escrituras()) {
            SCOPED_TRACE(std::string(c.what) + ", " + cierre.what);
            std::filesystem::remove(path);
            ASSERT_TRUE(testsupport::enlazaAlDiscoLleno(path)) << "no /dev/full";
            std::optional<CierreCambiado> cambiado;
            if (cierre.e) cambiado.emplace(fallaAlCerrar(cierre.e));
            esDiscoLleno(errorConLugar(0, [&] { c.write(path); }), dir.path());
            if (std::string(c.what) == "a whole file") {
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << "the name is left";
            }
        }
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A write whose failure only the close reports (a share, a quota): it is told
// as any failed write, a quota as a full disk; a file written whole is
// removed, even the one that was there before, and so is one found short
// after a close that reported success. Files read are closed as ever.
TEST(Files, AFailureOnlyTheCloseReportsIsToldAndTheWholeFileRemoved) {
    TempFolder dir;
    const std::string path = dir / "lista.pdf";
    const struct {
        const char* what;
        std::function<int(std::FILE*)> cierra;
        int number;
        bool soloEntero;  // only a file written whole is known short
    } fallas[] = {
        {"an input-output error", fallaAlCerrar(EIO), 75, false},
        {"past a quota", fallaAlCerrar(EDQUOT), 61, false},
        {"a byte short with no failure told", cierraCorto, 75, true},
    };
    for (const auto& falla : fallas) {
        for (const auto& c : escrituras()) {
            if (std::string(c.what) == "a record") continue;  // each record is flushed on its own
            if (falla.soloEntero && std::string(c.what) != "a whole file") continue;
            SCOPED_TRACE(std::string(falla.what) + ", " + c.what);
            std::filesystem::remove(path);
            writeWholeFile(path, "anterior");
            Error error;
            {
                CierreCambiado cierre(falla.cierra);
                error = errorConLugar(0, [&] { c.write(path); });
            }
            EXPECT_EQ(error.number, falla.number) << error.description;
            if (falla.number == 61) esDiscoLleno(error, dir.path());
            if (std::string(c.what) == "a whole file") {
                EXPECT_FALSE(std::filesystem::exists(path)) << "a file its close failed is not left";
            }
        }
    }
    writeWholeFile(path, "anterior\r\n");
    {
        CierreCambiado cierre(fallaAlCerrar(EIO));
        TextFile f = TextFile::openInput(path);
        EXPECT_EQ(f.lineInput(), "anterior");
        f.close();
    }
}

TEST(TextFile, LineInputAcceptsEveryLineEnd) {
    struct Case { std::string bytes; std::vector<std::string> lines; };
    const std::vector<Case> cases = {
        {"a\r\nb\rc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"\r\n\r\n", {"", ""}},
        {"\r\r\n", {"", ""}},
        {"  x  \t\r\n\xF1", {"  x  \t", "ñ"}},
        {"", {}},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        TextFile f = TextFile::openInput(dir.write("in.txt", c.bytes));
        std::vector<std::string> lines;
        while (!f.eof()) lines.push_back(f.lineInput());
        EXPECT_EQ(lines, c.lines) << c.bytes;
        EXPECT_EQ(errorOf([&] { f.lineInput(); }), 62);
    }
}

TEST(TextFile, FieldsRoundTrip) {
    TempFolder dir;
    const std::string path = dir / "CONSULTASLEN.vlm";
    {
        TextFile f = TextFile::openOutput(path);
        f.writeFields({"V_MA_ARTICULOS", "1200|850,5|"});
        f.writeFields(std::vector<std::string>{"Año \"2024\"", ""});
    }
    EXPECT_EQ(TempFolder::read(path),
              "\"V_MA_ARTICULOS\",\"1200|850,5|\"\r\n\"A\xF1o \"\"2024\"\"\",\"\"\r\n");
    TextFile f = TextFile::openInput(path);
    EXPECT_EQ(f.inputFields(), (std::vector<std::string>{"V_MA_ARTICULOS", "1200|850,5|"}));
    EXPECT_EQ(f.inputFields(), (std::vector<std::string>{"Año \"2024\"", ""}));
    f.close();
    TextFile g = TextFile::openInput(dir.write("plain.txt", " 12 , \"a,b\" ,x\r\n"));
    EXPECT_EQ(g.inputFields(), (std::vector<std::string>{"12", "a,b", "x"}));
}

TEST(TextFile, Errors) {
    TempFolder dir;
    EXPECT_EQ(errorOf([&] { TextFile::openInput(dir / "missing.txt"); }), 53);
    EXPECT_EQ(errorOf([&] { TextFile::openInput(dir / "no/such/folder.txt"); }), 76);
    EXPECT_EQ(errorOf([&] { TextFile::openOutput(dir / "no/such/folder.txt"); }), 76);
    EXPECT_EQ(errorOf([&] { TextFile::openOutput(dir.path()); }), 75);
    TextFile out = TextFile::openOutput(dir / "a.txt");
    EXPECT_EQ(errorOf([&] { out.lineInput(); }), 54);
    out.close();
    out.close();  // closing twice does nothing
    EXPECT_EQ(errorOf([&] { out.print("x"); }), 52);
    TextFile in = TextFile::openInput(dir / "a.txt");
    EXPECT_EQ(errorOf([&] { in.print("x"); }), 54);
    TextFile moved = std::move(in);
    EXPECT_TRUE(moved.eof());
}

TEST(Paths, NamesAreFoundWithoutRegardToCase) {
    TempFolder dir;
    dir.write("Data/Consultas.VLM", "m");
    const std::string real = dir / "Data/Consultas.VLM";
    struct Case { std::string given, expected; };
    const std::vector<Case> cases = {
        {dir / "Data/Consultas.VLM", real},
        {dir / "data/consultas.vlm", real},
        {dir.path() + "\\DATA\\CONSULTAS.vlm", real},
        {dir / "DATA//consultas.VLM", real},
        {dir / "data/CONSULTASLEN.AUX", dir / "Data/CONSULTASLEN.AUX"},  // missing: kept as given
        {dir / "nothere/x.txt", dir / "nothere/x.txt"},
        {dir / "data/", dir / "Data/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(resolvePath(c.given), c.expected) << c.given;

    dir.write("Data/consultas.vlm", "exact");  // an exact match wins over another case
    EXPECT_EQ(resolvePath(dir / "Data/consultas.vlm"), dir / "Data/consultas.vlm");
    EXPECT_EQ(resolvePath(dir / "Data/CONSULTAS.VLM"), real);  // the first in name order
}

TEST(Paths, ExistenceDeleteRenameLength) {
    TempFolder dir;
    dir.write("VLERR.LOG", "12345");
    EXPECT_TRUE(fileExists(dir / "vlerr.log"));
    EXPECT_TRUE(canOpenForInput(dir / "VLERR.log"));
    EXPECT_FALSE(fileExists(dir.path()));  // a folder is no file
    EXPECT_FALSE(canOpenForInput(dir.path()));
    EXPECT_FALSE(fileExists(dir / "other.log"));
    EXPECT_EQ(fileLength(dir / "Vlerr.Log"), 5);
    EXPECT_EQ(errorOf([&] { fileLength(dir / "other.log"); }), 53);

    renameFile(dir / "vlerr.log", dir / "CONSULTASLEN.vlm");
    EXPECT_FALSE(fileExists(dir / "VLERR.LOG"));
    EXPECT_EQ(TempFolder::read(dir / "CONSULTASLEN.vlm"), "12345");
    dir.write("b.txt", "b");
    EXPECT_EQ(errorOf([&] { renameFile(dir / "b.txt", dir / "consultaslen.VLM"); }), 58);
    EXPECT_EQ(errorOf([&] { renameFile(dir / "none.txt", dir / "c.txt"); }), 53);
    EXPECT_EQ(errorOf([&] { renameFile(dir / "b.txt", dir / "no/c.txt"); }), 76);

    renameFile(dir / "b.txt", dir.path() + "\\B.TXT");  // only the case of the name changes
    EXPECT_EQ(TempFolder::read(dir / "B.TXT"), "b");
    EXPECT_FALSE(std::filesystem::exists(dir / "b.txt"));
    renameFile(dir / "B.TXT", dir / "B.TXT");  // onto itself: nothing happens
    killFile(dir / "b.txt");
    EXPECT_FALSE(fileExists(dir / "b.txt"));
    EXPECT_EQ(errorOf([&] { killFile(dir / "b.txt"); }), 53);
    EXPECT_EQ(errorOf([&] { killFile(dir / "no/b.txt"); }), 76);
    EXPECT_EQ(errorOf([&] { killFile(dir.path()); }), 53);
}

TEST(Paths, UnreadableFileCannotBeOpenedForInput) {
    using std::filesystem::perms;
    TempFolder dir;
    const std::string p = dir.write("secret.txt", "x");
    std::filesystem::permissions(p, perms::none);
    // Any user finds the file in its folder; none may read it.
    std::filesystem::permissions(dir.path(), perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
                                 std::filesystem::perm_options::add);
    // The superuser reads every file: the checks run on a thread of their own
    // whose files are asked for as another user (which drops the superuser's
    // right to read them; the rest of the program keeps its own).
    std::thread([&] {
        const bool superusuario = ::geteuid() == 0;
        if (superusuario) ::setfsuid(65534);
        EXPECT_TRUE(fileExists(p));
        EXPECT_FALSE(canOpenForInput(p));
        EXPECT_EQ(errorOf([&] { TextFile::openInput(p); }), 75);
        if (superusuario) ::setfsuid(0);
    }).join();
}

TEST(Paths, DataFolderFilesIgnoreCase) {
    TempFolder dir;
    const std::string saved = environVar("RIVE_DATA_DIR");
    ::setenv("RIVE_DATA_DIR", dir.path().c_str(), 1);
    dir.write("consultas.vlm", "x");
    EXPECT_EQ(dataFile("CONSULTAS.VLM"), dir / "consultas.vlm");
    EXPECT_EQ(dataFile("VLERR.LOG"), dir / "VLERR.LOG");
    if (saved.empty()) ::unsetenv("RIVE_DATA_DIR");
    else ::setenv("RIVE_DATA_DIR", saved.c_str(), 1);
}
