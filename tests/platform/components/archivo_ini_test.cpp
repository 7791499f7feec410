// Reading INI values: lookup of a bare file name, sections and keys without
// regard to case, defaults, quotes, and files in the 8-bit code page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "platform/components/archivo_ini.h"
#include "platform/runtime/process.h"

namespace {

using Zentrax2::ClsArchivoIni;

// Each test gets a fresh temporary folder as RIVE_DATA_DIR, so INI files are looked up there; the
// old value is put back afterwards.
class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Whether the variable existed is kept apart from its text, so an unset variable is unset
        // again rather than left set to an empty string.
        const char* old = std::getenv("RIVE_DATA_DIR");
        oldDataDir_ = old ? old : "";
        hadDataDir_ = old != nullptr;
        setenv("RIVE_DATA_DIR", dir_.path().toUtf8().constData(), 1);
    }
    void TearDown() override {
        if (hadDataDir_) setenv("RIVE_DATA_DIR", oldDataDir_.c_str(), 1);
        else unsetenv("RIVE_DATA_DIR");
    }
    // Writes raw bytes, so each test controls line endings, comments and encoding exactly.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir_;
    std::string oldDataDir_;
    bool hadDataDir_ = false;
};

TEST_F(IniTest, ValuesAndDefaults) {
    // The file mixes CRLF endings, ';' and '#' comment lines, a key and value padded with blanks,
    // an empty value, a quoted value, and a second section whose name differs from an earlier one
    // only in case.
    write("kr552ts.ini",
          "; suite settings\r\n"
          "[OTRA|USUARIO]\r\n"
          "FlatToolbars=5\r\n"
          "[PUESTO1|ANA]\r\n"
          "  flattoolbars = 0  \r\n"
          "Vacia=\r\n"
          "Citada=\" con blancos \"\r\n"
          "# comment=1\r\n"
          "[Puesto1|Ana]\r\n"
          "Otra=ignored\r\n");
    ClsArchivoIni ini;
    struct Case { const char* section; const char* key; const char* def; const char* value; };
    const Case cases[] = {
        {"PUESTO1|ANA", "FlatToolbars", "1", "0"},   // bare name found without regard to case
        {"puesto1|ana", "FLATTOOLBARS", "1", "0"},
        {"OTRA|USUARIO", "FlatToolbars", "1", "5"},
        {"PUESTO1|ANA", "Vacia", "1", ""},           // present but empty: not the default
        {"PUESTO1|ANA", "Citada", "", " con blancos "},
        {"PUESTO1|ANA", "comment", "d", "d"},
        {"PUESTO1|ANA", "Otra", "d", "d"},           // only the first copy of a section counts
        {"NADIE", "FlatToolbars", "1", "1"},
    };
    for (const auto& c : cases) {
        // out starts as "stale", so each check proves LeeValor overwrites it with the value found
        // or with the default.
        std::string out = "stale";
        // The file is asked for in a different case than it was written, so the bare name must be
        // found in the data folder without regard to case.
        EXPECT_EQ(ini.LeeValor("KR552ts.INI", c.section, c.key, c.def, out), c.value) << c.key;
        EXPECT_EQ(out, c.value);
    }
}

// A missing file is not an error: the default is both returned and stored, and UbicaArchivo
// reports an empty path.
TEST_F(IniTest, MissingFileGivesTheDefault) {
    ClsArchivoIni ini;
    std::string out;
    EXPECT_EQ(ini.LeeValor("nohay.ini", "S", "K", "1", out), "1");
    EXPECT_EQ(out, "1");
    EXPECT_EQ(ini.UbicaArchivo("nohay.ini"), "");
}

TEST_F(IniTest, FolderGivenWithEitherSeparator) {
    QDir(dir_.path()).mkdir("sub");
    write("sub/Conf.ini", "[s]\nk=v\n");
    ClsArchivoIni ini;
    // A Windows-style path with backslashes and an upper-case file name still reaches
    // sub/Conf.ini.
    const std::string win = (dir_.path() + "\\sub\\CONF.INI").toStdString();
    EXPECT_EQ(ini.LeeValor(win, "S", "K"), "v");
    EXPECT_EQ(ini.LeeValor((dir_.path() + "/sub/conf.ini").toStdString(), "S", "K"), "v");
}

TEST_F(IniTest, WesternCodePageAndUtf8) {
    // The first file has no byte-order mark and is read in the 8-bit code page; the second starts
    // with one and is read as UTF-8; both must give the same text.
    write("a.ini", "[S]\nNombre=Se\xF1or \xC1lvarez\n");
    write("b.ini", "\xEF\xBB\xBF[S]\nNombre=Se\xC3\xB1or\n");
    ClsArchivoIni ini;
    EXPECT_EQ(ini.LeeValor("a.ini", "S", "Nombre"), "Señor Álvarez");
    EXPECT_EQ(ini.LeeValor("b.ini", "S", "Nombre"), "Señor");
}

// A file with the same name in the data folder hides the one in the folder set by setAppPath; once
// it is removed, the next reads come from the program folder, so the location found is not kept
// between calls.
TEST_F(IniTest, DataFolderComesBeforeTheProgramFolder) {
    QTemporaryDir program;
    vbrt::setAppPath(program.path().toStdString());
    QFile prog(program.filePath("Suite.ini"));
    ASSERT_TRUE(prog.open(QIODevice::WriteOnly));
    prog.write("[S]\nK=program\nOnly=here\n");
    prog.close();
    write("SUITE.INI", "[S]\nK=data\n");
    ClsArchivoIni ini;
    EXPECT_EQ(ini.LeeValor("suite.ini", "S", "K"), "data");
    QFile::remove(dir_.filePath("SUITE.INI"));
    EXPECT_EQ(ini.LeeValor("suite.ini", "S", "Only"), "here");
    EXPECT_EQ(ini.LeeValor("suite.ini", "S", "K"), "program");
    // Clears the program folder so later tests do not search it.
    vbrt::setAppPath("");
}

}  // namespace
